// The event shop: the daily ads-for-apples quota and its two files, the popup of the latest live
// event with its tile, and the links the lobby reaches it through.
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "appcore/Core/FileSaveUtil.h"
#include "engine/render/SdlPainter.h"
#include "engine/runtime/HostOptions.h"
#include "engine/runtime/Script.h"
#include "engine/ui/Canvas.h"

#include "screens/Shop/ShopExtensionDataHelper.h"
#include "screens/Shop/ShopLinks.h"
#include "screens/Shop/ShopManager.h"
#include "screens/Shop/UI/ShopView.h"
#include "screens/UI/MiddleView.h"
#include "tests/season_event/SeasonEventFixture.h"

namespace {

using Ashgrove::Shop::AdsAppleProductInst;
using Ashgrove::Shop::ShopExtensionDataHelper;
using Ashgrove::Shop::ShopManager;
using Ashgrove::Shop::UI::ChristmasShopView;
using Ashgrove::Shop::UI::CurrencyProductItemView;
using Ashgrove::Shop::UI::ShopView;
using Ashgrove::Shop::UI::SnackShopView;
using engine::DateTime;
using season_event_test::ECurrencyType;
using season_event_test::SeasonEventManager;

// Drives the shop through its global manager under a simulated clock, and reads the outcome back
// from the popup's first tile, the apple balance, the two stored quota files and the log. Tests
// that depend on the day set the clock before they first use the shop, because the quota compares
// that day with the stored one. Time moves only when a helper runs frames or seconds, so a test
// can look at the state between a request and its answer. The manager, the sheet helper and the
// event manager outlive a single object of the fixture, so they are reset between tests and
// wherever a test changes date or data.
const DateTime kSnackDay(2026, 12, 25, 12, 0, 0);  // both events live; Snack is the latest

class EventShopTest : public season_event_test::SeasonEventTest {
protected:
    // The base fixture comes first because the shop steps build on it. The visit count is a static
    // and would otherwise carry over from an earlier test in the same process.
    void SetUp() override {
        SeasonEventTest::SetUp();
        ShopManager::ResetForTests();
        LoadShopSheet();
        Rewarded("earned");
        Ashgrove::UserData::Shop_Visit_Count = 0;
    }
    // Runs in the reverse order of SetUp: the manager is reset while the base fixture is still up.
    void TearDown() override {
        ShopManager::ResetForTests();
        SeasonEventTest::TearDown();
    }
    static void LoadShopSheet() {
        // The helper is reset after the parse, so that its next use starts from the rows just
        // loaded.
        Korvane::Statics::DataBase::Parse<Korvane::Statics::ShopExtensionData>(Sheet("ShopExtensionData_1").dump());
        ShopExtensionDataHelper::ResetForTests();
    }

    static ShopView* View() { return ShopManager::Instance().View(); }
    // Null when there is no popup, when the popup is not the Snack one, or when its apple group
    // has no items. With the Christmas popup open this is therefore null as well.
    static CurrencyProductItemView* Tile() {
        auto* snack = dynamic_cast<SnackShopView*>(View());
        auto* group = snack ? snack->_appleGroupView.get() : nullptr;
        return group && !group->_itemViewList.empty() ? group->_itemViewList[0].get() : nullptr;
    }
    // The placeholder text turns a missing tile into a readable mismatch instead of a null
    // dereference.
    static std::string TileCount() {
        CurrencyProductItemView* tile = Tile();
        return tile && tile->TMP_AdsCount ? tile->TMP_AdsCount->text() : "<no tile>";
    }
    // Needs a tile: Tile() is not checked here, so a test must assert it first. The result starts
    // as false for an empty image list, since a tile without button images must not pass as grey,
    // and a single coloured or null image makes it false.
    static bool TileGrey() {
        CurrencyProductItemView* tile = Tile();
        bool grey = !tile->_buyWithAdsBtnImages.empty();
        for (const auto& image : tile->_buyWithAdsBtnImages) grey = grey && image && image->grayscale();
        return grey;
    }
    // Opens the shop and runs its opening transition.
    void Open(ShopManager::Callback onHide = nullptr, bool atCurrency = false) {
        ShopManager::Instance().Show(std::move(onHide), atCurrency);
        // Long enough for the opening transition, which the scroll test below sees finished after
        // 0.3 s.
        Seconds(0.5);
    }
    void Close() {
        ShopManager::Instance().Hide();
        Seconds(0.5);
    }
    void WatchOnTile() {
        CurrencyProductItemView* tile = Tile();
        ASSERT_NE(tile, nullptr);
        // Calls the handler directly and does not look at interactable(), which is what lets a
        // test press the button of a spent tile.
        tile->OnButtonEvent(tile->BTN_TryBuyWithAds.get());
        // The video answers in a later frame, not inside the press, so the frames must run before
        // a result is checked.
        Frame(3);
    }
    // A capture of the screen (kept in $ASHGROVE_KEEP_SHOTS when set) over a dark backdrop.
    void Shot(const std::string& name, const std::string& steps = "seconds 0.5\n") {
        // Built at the first capture of a test and reused by later ones. The anchored position
        // 450, 800 is the middle of its 900 x 1600 size.
        if (!backdrop) {
            backdrop = engine::GameObject::CreateWith<engine::RectTransform>("Backdrop");
            backdrop->AddComponent<engine::Canvas>();
            auto* rt = backdrop->GetComponent<engine::RectTransform>();
            rt->SetAnchoredPosition({450, 800});
            rt->SetSizeDelta({900, 1600});
            backdrop->AddComponent<engine::Image>()->SetColor(engine::Color(0.17f, 0.23f, 0.33f, 1));
        }
        engine::HostOptions opts;
        // The steps run before the capture, in the same script, so they decide which moment of a
        // transition or scroll is seen.
        ASSERT_EQ(engine::Script::Run(steps + "screenshot shots/" + name + ".png\n", opts, name), 0);
        engine::PixelBuffer px;
        ASSERT_TRUE(engine::DecodeImageFile((dir / "shots" / (name + ".png")).string(), px, nullptr));
        EXPECT_EQ(px.width, 900);
        // Overwriting is needed because copy_file reports an existing target as an error, which
        // would fail every second run into the same folder.
        if (const char* keep = std::getenv("ASHGROVE_KEEP_SHOTS"))
            std::filesystem::copy_file(dir / "shots" / (name + ".png"), std::filesystem::path(keep) / (name + ".png"),
                                       std::filesystem::copy_options::overwrite_existing);
    }
    std::string CountFile() const { return Decoded(AdsAppleProductInst::SAVE_FILE_NAME_COUNT); }
    std::string DateFile() const { return Decoded(AdsAppleProductInst::SAVE_FILE_NAME_DATE); }

    engine::GameObject* backdrop = nullptr;
};

TEST_F(EventShopTest, TheFirstRunRefillsTheQuotaAndWritesBothFiles) {
    At(kSnackDay);
    // Asking for the quota is enough to refill it and write the files; the popup is not opened
    // here.
    auto& quota = ShopManager::Instance().Quota();
    EXPECT_EQ(quota.LeftCount(), 3);
    EXPECT_EQ(quota.MaxCount(), 3);
    EXPECT_EQ(CountFile(), "3");
    // The stored value is the start of the day, not the noon at which the quota was read. This
    // makes any later hour of 25 December count as the same day.
    EXPECT_EQ(DateFile(), "2026/12/25 00:00:00");
    EXPECT_EQ(Count(engine::LogType::Error), 0u);
}

TEST_F(EventShopTest, ThreeEarnedVideosSpendTheDayAndTheNextDayRefills) {
    At(kSnackDay);
    // Installed before the registration below, which expects to be told the current count, 3,
    // straight away.
    Ashgrove::Shop::InstallShopLinks();
    std::vector<int> told;
    Ashgrove::UI::LobbyLinks::RegistOnChangeRVCount([&told](int left) { told.push_back(left); });
    // A balance other than zero shows that the reward is added and not set: 4 + 3 * 10 = 34.
    SetBalance(ECurrencyType::Apple, 4);

    Open();
    ASSERT_NE(Tile(), nullptr);
    EXPECT_EQ(TileCount(), "3/3");
    EXPECT_TRUE(Tile()->BTN_TryBuyWithAds->interactable());
    EXPECT_FALSE(Tile()->BTN_TryBuy->gameObject()->activeSelf());
    for (int i = 0; i < 3; ++i) WatchOnTile();

    EXPECT_EQ(Balance(ECurrencyType::Apple), 4 + 3 * 10);
    EXPECT_EQ(TileCount(), "0/3");
    EXPECT_FALSE(Tile()->BTN_TryBuyWithAds->interactable());
    EXPECT_TRUE(TileGrey());
    EXPECT_FALSE(Tile()->IsLocked());
    EXPECT_EQ(CountFile(), "0");
    // The registration hears the count at once, each request the count before the answer, each
    // earned video the count after it.
    EXPECT_EQ(told, (std::vector<int>{3, 3, 2, 2, 1, 1, 0}));

    // A spent day answers at once and credits nothing.
    WatchOnTile();
    EXPECT_EQ(Balance(ECurrencyType::Apple), 34);

    Close();
    engine::Clock::Advance(12 * 3600.0);  // past local midnight
    // The refill is seen on reopening: the clock passed midnight while the popup was closed, and
    // the same popup must show the new count.
    Open();
    EXPECT_EQ(TileCount(), "3/3");
    EXPECT_TRUE(Tile()->BTN_TryBuyWithAds->interactable());
    EXPECT_FALSE(TileGrey());
    EXPECT_EQ(DateFile(), "2026/12/26 00:00:00");
    EXPECT_EQ(Ashgrove::UserData::Shop_Visit_Count, 2);
}

TEST_F(EventShopTest, AVideoNotEarnedOrAskedForWhilePendingSpendsNothing) {
    At(kSnackDay);
    // The video ends without a reward, so the count stays at 3 and the tile must be unlocked for
    // another try.
    Rewarded("closed");
    Open();
    WatchOnTile();
    EXPECT_EQ(TileCount(), "3/3");
    EXPECT_EQ(Balance(ECurrencyType::Apple), 0);
    EXPECT_FALSE(Tile()->IsLocked());

    Rewarded("earned");
    auto& quota = ShopManager::Instance().Quota();
    std::vector<bool> answers;
    quota.TryGetApple([&](bool earned) { answers.push_back(earned); });
    // No frame runs between the two requests, so the first is still pending and this one is
    // refused inside the call. That is why the answers arrive as false, then true.
    quota.TryGetApple([&](bool earned) { answers.push_back(earned); });
    EXPECT_EQ(answers, std::vector<bool>{false});  // the second, at once
    EXPECT_TRUE(Ashgrove::RVRewardManager::IsShowing);  // the lobby's other video buttons hold back
    Frame(3);
    EXPECT_EQ(answers, (std::vector<bool>{false, true}));
    EXPECT_EQ(quota.LeftCount(), 2);
    EXPECT_EQ(Balance(ECurrencyType::Apple), 10);
    EXPECT_FALSE(Ashgrove::RVRewardManager::IsShowing);

    // A video another lobby screen asked for holds the offer back.
    Ashgrove::RVRewardManager::IsShowing = true;
    // Taken before the refused request, to show that the refusal happens without the ad layer
    // being asked.
    const int requests = Korvane::Tidewell::Ads::AdsHelper::RequestCount();
    quota.TryGetApple([&](bool earned) { answers.push_back(earned); });
    EXPECT_EQ(answers, (std::vector<bool>{false, true, false}));
    EXPECT_EQ(Korvane::Tidewell::Ads::AdsHelper::RequestCount(), requests);
    EXPECT_EQ(quota.LeftCount(), 2);
}

TEST_F(EventShopTest, TheStoredDayDecidesTheRefill) {
    struct Case {
        const char* name;
        // Null means that the count file is not written at all.
        const char* count;
        const char* date;
        DateTime now;
        int left;
        const char* dateAfter;
        bool error;
    };
    const Case cases[] = {
        {"same day", "1", "2026/12/25 00:00:00", DateTime(2026, 12, 25, 23, 59, 59), 1, "2026/12/25 00:00:00", false},
        {"next day", "1", "2026/12/25 00:00:00", DateTime(2026, 12, 26, 0, 0, 0), 3, "2026/12/26 00:00:00", false},
        // The clock set back: the stored day is still to come, so nothing refills before it is over.
        {"clock set back", "1", "2026/12/25 00:00:00", DateTime(2026, 12, 23, 9, 0, 0), 1, "2026/12/25 00:00:00",
         false},
        {"no count file", nullptr, "2026/12/25 00:00:00", DateTime(2026, 12, 25, 9, 0, 0), 0, "2026/12/25 00:00:00",
         false},
        {"damaged count", "lots", "2026/12/25 00:00:00", DateTime(2026, 12, 25, 9, 0, 0), 0, "2026/12/25 00:00:00",
         true},
        {"damaged date", "0", "yesterday", DateTime(2026, 12, 25, 9, 0, 0), 3, "2026/12/25 00:00:00", true},
    };
    // The date file decides first. A stored day before today refills to 3, and so does an
    // unreadable one; otherwise the count file stands, and a missing or unreadable count is read
    // as 0. So "lots" on the same day leaves 0, while "yesterday" as a date gives 3 although the
    // count says 0.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The manager goes before the files, so that the next Quota() is built from the files of
        // this case and keeps nothing from the previous one.
        ShopManager::ResetForTests();
        // Emptied for each case, because the error count below must cover this case alone.
        lines.clear();
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        if (c.count) WriteEncoded(AdsAppleProductInst::SAVE_FILE_NAME_COUNT, c.count);
        WriteEncoded(AdsAppleProductInst::SAVE_FILE_NAME_DATE, c.date);
        At(c.now);
        EXPECT_EQ(ShopManager::Instance().Quota().LeftCount(), c.left);
        EXPECT_EQ(DateFile(), c.dateAfter);
        EXPECT_EQ(Count(engine::LogType::Error), c.error ? 1u : 0u);
        if (c.error) {
            // The unreadable file is kept beside the fresh one.
            bool kept = false;
            for (const auto& name : Listing()) kept = kept || name.ends_with(".bad");
            EXPECT_TRUE(kept);
        }
    }
}

TEST_F(EventShopTest, OpeningWhileShownAnswersAtOnceAndTheFirstCallerHearsTheClose) {
    At(kSnackDay);
    std::vector<bool> popups;
    Ashgrove::PopupHelper::AddListner([&](bool on) { popups.push_back(on); });
    int first = 0, second = 0;
    Open([&] { ++first; });
    ASSERT_TRUE(View()->IsShown());
    // The refused call runs its own callback before it returns, so its caller is not left waiting.
    // The callback of the first call stays registered for the real close.
    ShopManager::Instance().Show([&] { ++second; });
    EXPECT_EQ(second, 1);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(Count(engine::LogType::Error, "[Korvane.ShopManager.Show] 이미 상점이 보여지고 있습니다."), 1u);

    // The close button locks the popup: a second press does not run the close twice.
    View()->OnButtonEvent(View()->BTN_Close.get());
    // Pressed again before any time has run, while the closing is still under way.
    View()->OnButtonEvent(View()->BTN_Close.get());
    Seconds(0.5);
    EXPECT_EQ(first, 1);
    EXPECT_FALSE(View()->gameObject()->activeSelf());
    EXPECT_FALSE(ShopManager::Instance().IsShown());
    // Asserted first because back() on an empty vector is undefined.
    ASSERT_FALSE(popups.empty());
    EXPECT_FALSE(popups.back());
    // The refused second Show does not count as a visit.
    EXPECT_EQ(Ashgrove::UserData::Shop_Visit_Count, 1);

    // The popup is built once and opens again.
    ShopView* built = View();
    Open([&] { ++first; });
    // Closing only deactivates the popup, so the pointer taken before reopening remains valid.
    EXPECT_EQ(View(), built);
    EXPECT_TRUE(View()->IsShown());
}

TEST_F(EventShopTest, EachEventHasItsOwnPopupAndNoLiveEventOpensNothing) {
    // 18 December: only the Christmas event is live.
    Open();
    EXPECT_NE(dynamic_cast<ChristmasShopView*>(View()), nullptr);
    Close();
    ShopManager::ResetForTests();

    // The event manager is reset along with the date, so that the live events are worked out anew
    // for June.
    SeasonEventManager::ResetForTests();
    At(DateTime(2026, 6, 1, 12, 0, 0));
    int hidden = 0;
    // Called directly and not through Open, to show that the callback runs within the call when
    // there is nothing to open.
    ShopManager::Instance().Show([&] { ++hidden; });
    EXPECT_EQ(hidden, 1);
    EXPECT_EQ(View(), nullptr);
    EXPECT_FALSE(ShopManager::Instance().IsShown());
    EXPECT_TRUE(Logged("[Korvane.ShopManager.CreateView] 아무런 이벤트가 진행되고 있지 않습니다."));
}

TEST_F(EventShopTest, OpeningAtTheCurrencySectionScrollsThereWithinTheScrollTime) {
    At(kSnackDay);
    // Not opened through Open, because its half second would already run into the scroll. The
    // position is checked before any time passes.
    ShopManager::Instance().Show(nullptr, true);
    engine::ScrollRect* scroll = View()->SR_Contents.get();
    ASSERT_NE(scroll, nullptr);
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1.0f, 1e-3);  // the list starts at its top
    Seconds(0.3);  // the opening transition
    ASSERT_TRUE(View()->IsShown());
    EXPECT_TRUE(View()->IsScrolling());
    Seconds(ShopView::kScrollDuration);
    EXPECT_FALSE(View()->IsScrolling());
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), View()->_eventCurrencyScrollNormalPos, 1e-3);
    Close();

    // At the lower end already, and opened without asking for the section: no scroll.
    for (bool atCurrency : {true, false}) {
        // The first pass leaves the list where the earlier scroll ended, so asking for the section
        // has nowhere to go. The second puts it back at the top, where a scroll would be visible,
        // but does not ask for one.
        if (!atCurrency) scroll->SetVerticalNormalizedPosition(1.0f);
        ShopManager::Instance().Show(nullptr, atCurrency);
        Seconds(0.3);
        EXPECT_FALSE(View()->IsScrolling()) << atCurrency;
        Close();
    }
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1.0f, 1e-3);
}

TEST_F(EventShopTest, ShowcaseOfBothShopsAndASpentTile) {
    At(kSnackDay);
    Open();
    WatchOnTile();
    Shot("event_shop_snack");
    WatchOnTile();
    // The third video of the day, with the one before the first capture: 3 - 1 - 2 = 0 uses left.
    WatchOnTile();
    Shot("event_shop_snack_spent", "seconds 0.1\n");
    EXPECT_EQ(TileCount(), "0/3");
    Close();

    ShopManager::ResetForTests();
    SeasonEventManager::ResetForTests();
    // The date file holds 25 December, and the clock now goes back to the 18th. With that file in
    // place the stored day would still be to come and the spent count of 0 would stay; without it
    // the quota refills.
    std::filesystem::remove(In(Korvane::Core::FileSaveUtil::StoredName(AdsAppleProductInst::SAVE_FILE_NAME_DATE, true)));
    At(DateTime(2026, 12, 18, 12, 0, 0));
    ShopManager::Instance().Show(nullptr, true);
    // The 0.8 s follow a Show that has run no time yet, so they take in the opening transition as
    // well as the scroll after it.
    Shot("event_shop_christmas", "seconds 0.8\n");
    EXPECT_EQ(Count(engine::LogType::Error), 0u);
}

TEST_F(EventShopTest, TheSheetsValuesAndAMissingRow) {
    auto sheet = Sheet("ShopExtensionData_1");
    SetKey(sheet, "apple_ad_product_limit", "many");
    SetKey(sheet, "apple_ad_product_amount", nullptr);
    // Cleared first, so that the amount row loaded in SetUp cannot answer for the one missing
    // here.
    Korvane::Statics::DataBase::Clear();
    Korvane::Statics::DataBase::Parse<Korvane::Statics::ShopExtensionData>(sheet.dump());
    ShopExtensionDataHelper::ResetForTests();
    auto& helper = ShopExtensionDataHelper::Instance();
    EXPECT_EQ(helper.LimitCountForAdsAppleProduct(), 0);
    // A missing row gives INT_MIN and unreadable text gives 0, so a caller can tell the two apart.
    // Code that only wants a usable amount has to test for above zero.
    EXPECT_EQ(helper.AmountOfAdsAppleProduct(), INT_MIN);
    EXPECT_EQ(helper.HourOfResetTimeForAdsAppleProduct(), 0);
    EXPECT_TRUE(Logged("[Korvane.ShopExtensionDataHelper.ValueToInt] 키에 해당하는 값을 찾을 수 없습니다. key: "
                       "apple_ad_product_amount"));
}

TEST_F(EventShopTest, AnAmountMissingOrNotAWholeNumberAboveZeroOffersNothing) {
    // The helper reads these as INT_MIN, 0 and -5. All three are below one, and they must lead to
    // the same refusal.
    for (const char* amount : {static_cast<const char*>(nullptr), "lots", "-5"}) {
        SCOPED_TRACE(amount ? amount : "<missing>");
        auto sheet = Sheet("ShopExtensionData_1");
        SetKey(sheet, "apple_ad_product_amount", amount);
        // Everything built from the SetUp data is replaced before the clock is set: the sheet,
        // then the helper, the shop and the events. A manager kept from before could still hold
        // the valid amount.
        LoadStatics();  // starts the data afresh
        Korvane::Statics::DataBase::Parse<Korvane::Statics::ShopExtensionData>(sheet.dump());
        ShopExtensionDataHelper::ResetForTests();
        ShopManager::ResetForTests();
        SeasonEventManager::ResetForTests();
        At(kSnackDay);
        SetBalance(ECurrencyType::Apple, 7);
        Open();
        ASSERT_NE(Tile(), nullptr);
        EXPECT_FALSE(Tile()->BTN_TryBuyWithAds->interactable());
        EXPECT_TRUE(TileGrey());

        std::vector<bool> answers;
        ShopManager::Instance().Quota().TryGetApple([&](bool earned) { answers.push_back(earned); });
        // Gives a late answer or credit the time to appear, so that the single false and the
        // unchanged balance mean something.
        Frame(3);
        EXPECT_EQ(answers, std::vector<bool>{false});
        EXPECT_TRUE(Logged("[Korvane.AdsAppleProductInst.TryGetApple] no apple amount to pay; nothing is offered"));
        EXPECT_EQ(Balance(ECurrencyType::Apple), 7);
        // A refusal for want of an amount costs no use: the quota was filled to 3 and stays there.
        EXPECT_EQ(ShopManager::Instance().Quota().LeftCount(), 3);
        Close();
    }
}

TEST_F(EventShopTest, TheFirstLobbyOfARunShowsTheShopDotWhileUsesAreLeft) {
    At(kSnackDay);
    Ashgrove::Shop::InstallShopLinks();
    Ashgrove::UserData::Onboarding_Done = true;
    // The lobby's first refresh comes before its middle bar exists.
    ShopManager::Instance().RefreshOnChangeRVCount();
    // Asked for only after the refresh has gone by, so the dot has to be right without another
    // refresh from the test. No video has been watched, so uses are left and the dot must be on.
    Ashgrove::UI::MiddleView* mid = Ashgrove::UI::MiddleView::Instance();
    ASSERT_NE(mid, nullptr);
    EXPECT_TRUE(mid->GO_ShopReddot->activeSelf());
}

}  // namespace
