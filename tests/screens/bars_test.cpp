// The top and middle bars, the currency counters' number format and the boost values they show.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "appcore/BuildTools/BuildSetting.h"
#include "engine/core/Clock.h"
#include "screens/Currency/CurrencyText.h"
#include "screens/UI/MiddleView.h"
#include "screens/UI/TopView.h"
#include "tests/screens/BarsFixture.h"
#include "tests/toolkit/LogCapture.h"

using Ashgrove::CurrencyValueText;
using Ashgrove::RVRewardManager;
using Ashgrove::UserData;
using Ashgrove::UI::LobbyLinks;
using Ashgrove::UI::MiddleView;
using Ashgrove::UI::TopView;
using Korvane::Core::User;
using Korvane::Tidewell::Ads::AdsHelper;
using Korvane::Tidewell::Ads::ERewardedPlacement;

namespace {

using BarsTest = bars_test::BarsTest;

// Checks the bars from the outside: the tests set static values and LobbyLinks hooks, call the
// views' own methods or press their buttons, then read widget texts and active flags. TopView and
// MiddleView are reached through Instance(), so hooks and resource paths are set before the first
// call. Answers that arrive later, such as a video's result or the regeneration timer's text, are
// checked after Frame(). The two Active overloads count an empty reference as not active, so a
// missing widget fails an EXPECT_TRUE instead of crashing, but it satisfies an EXPECT_FALSE.
bool Active(const engine::Ref<engine::GameObject>& go) { return go && go->activeSelf(); }
bool Active(const engine::Ref<engine::Button>& b) { return b && b->gameObject()->activeSelf(); }

// The rows pin down where digits are dropped. 99999 has one decimal and is rounded, 99.999 to
// 100.0K, while 999999 has none and is cut to 999K instead of becoming 1000K. There is no unit
// above M, so the largest int reads 2147M, and a small negative number keeps its sign.
TEST(CurrencyTextTest, ShortFormats) {
    struct Case {
        int value;
        const char* text;
    } cases[] = {{0, "0"},           {999, "999"},        {1000, "1.00K"},        {1234, "1.23K"},
                 {12345, "12.3K"},   {99999, "100.0K"},   {123456, "123K"},       {999999, "999K"},
                 {1000000, "1.00M"}, {1234567, "1.23M"},  {12345678, "12.3M"},    {123456789, "123M"},
                 {-5, "-5"},         {2147483647, "2147M"}};
    for (const auto& c : cases) EXPECT_EQ(CurrencyValueText(c.value), c.text) << c.value;
}

TEST_F(BarsTest, BoostValuesFollowTheModeAndTheUpgrades) {
    // The rows fit 1500 plus a third of 1500 for each upgrade of any kind, with a coin lost where
    // the count is not a multiple of three: one gives 1999, two give 2499, three give 3000 and
    // nine give 6000.
    struct Coin {
        int l, s, i, coins;
    } coins[] = {{0, 0, 0, 1500}, {1, 0, 0, 1999}, {2, 0, 0, 2499}, {1, 2, 0, 3000}, {3, 3, 3, 6000}};
    for (const auto& c : coins) EXPECT_EQ(RVRewardManager::CoinBoostFor(c.l, c.s, c.i), c.coins) << c.l << c.s << c.i;

    // The last row holds text that is not a number, for the Snack case at the end of these Init
    // calls.
    SetRemoteConfig(R"({"id": 1, "key": "L_B_MAGNET", "value": "15"}, {"id": 2, "key": "L_B_SPEED", "value": "1.5"},
                       {"id": 3, "key": "L_B_LEVEL", "value": "3"}, {"id": 4, "key": "EVENT_SPEED", "value": "fast"})");
    UserData::LevelUpgradeCount = 1;
    RVRewardManager::Init(Ashgrove::EGameMode::Main);
    EXPECT_FLOAT_EQ(RVRewardManager::MagnetSec, 15);
    EXPECT_FLOAT_EQ(RVRewardManager::BonusSpeed, 1.5f);
    EXPECT_EQ(RVRewardManager::BonusLevel, 3);
    EXPECT_EQ(RVRewardManager::BonusCoin, 1999);
    // The count changes between the two Init calls so that recomputed coins, 2499 instead of 1999,
    // can be told from kept ones.
    UserData::LevelUpgradeCount = 2;
    RVRewardManager::Init(Ashgrove::EGameMode::Unknown);  // keeps the three, recomputes the coins
    EXPECT_FLOAT_EQ(RVRewardManager::MagnetSec, 15);
    EXPECT_EQ(RVRewardManager::BonusCoin, 2499);
    RVRewardManager::Init(Ashgrove::EGameMode::Snack);  // missing or unparsable: 0
    EXPECT_FLOAT_EQ(RVRewardManager::MagnetSec, 0);
    EXPECT_FLOAT_EQ(RVRewardManager::BonusSpeed, 0);
    EXPECT_EQ(RVRewardManager::BonusLevel, 0);

    User::SetCoin(10);
    // Adds the current BonusCoin to the balance: 10 + 2499 = 2509.
    RVRewardManager::GetCoin();
    EXPECT_EQ(User::Coin(), 2509);
    // Dropping the user record and loading it again means the amount below has to come from disk,
    // not from memory.
    User::Release();
    User::Init();
    EXPECT_EQ(User::Coin(), 2509);  // saved at once
}

TEST_F(BarsTest, MissingTemplatesGiveNoBar) {
    engine::Paths::SetResourcePath(data_.string());  // a folder without templates
    // The capture must exist before the first Instance() call, since the messages it looks for are
    // logged during that call.
    toolkit_test::LogCapture log;
    EXPECT_EQ(TopView::Instance(), nullptr);
    EXPECT_EQ(MiddleView::Instance(), nullptr);
    EXPECT_TRUE(log.Contains("TopView UI/TopView에 프리팹이 없습니다.")) << testing::PrintToString(log.Texts());
    EXPECT_TRUE(log.Contains("MiddleView UI/MiddleView에 프리팹이 없습니다."));
}

// A popup helper of the lobby: the last opened or closed popup decides.
struct FakePopups {
    // A token is the listener's position plus one. Removal empties the slot instead of erasing it,
    // so the tokens handed out earlier stay right and a test can see that a listener has gone.
    std::vector<std::function<void(bool)>> listeners;
    // Both hooks keep a pointer to this object, so it must stay in place for as long as a bar may
    // call them.
    void Install() {
        LobbyLinks::AddPopupListener = [this](std::function<void(bool)> l) {
            listeners.push_back(std::move(l));
            return static_cast<int>(listeners.size());
        };
        LobbyLinks::RemovePopupListener = [this](int token) { listeners[static_cast<size_t>(token - 1)] = nullptr; };
    }
    void Tell(bool open) {
        // A listener must not register another one during this loop, as growing the vector would
        // invalidate the iteration.
        for (auto& l : listeners)
            if (l) l(open);
    }
};

TEST_F(BarsTest, TopBarShowsHidesAndFollowsPopups) {
    FakePopups popups;
    popups.Install();
    bool eventLive = true;
    LobbyLinks::IsAnyEventOnLive = [&] { return eventLive; };
    int apples = 7;
    LobbyLinks::GetCurrencyValue = [&](auto) { return apples; };
    // A constant answer, so the timer text does not depend on how long the test runs.
    LobbyLinks::SecondsLeftToRegen = [](auto) { return std::optional<float>(125.9f); };

    TopView* top = TopView::Instance();
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(TopView::Instance(), top);
    // Still one listener after two Instance() calls: the second returned the same bar and did not
    // register again.
    EXPECT_EQ(popups.listeners.size(), 1u);
    auto shortcut = [](auto& hud) { return hud->_shortcutButton->gameObject()->activeSelf(); };

    // Before the onboarding is done no apple counter, even with a live event.
    top->Show();
    EXPECT_TRUE(top->gameObject()->activeSelf());
    EXPECT_TRUE(Active(top->BTN_GameSetting));
    EXPECT_FALSE(top->_appleHud->gameObject()->activeSelf());
    UserData::Onboarding_Done = true;
    // The onboarding flag alone does not bring up the apple counter; the bar is shown again to
    // take it into account.
    top->Show();
    ASSERT_TRUE(top->_appleHud->gameObject()->activeSelf());
    EXPECT_EQ(top->_appleHud->_valueTMP->text(), "7");
    EXPECT_TRUE(top->_appleHud->IsOnUpdateAppleRegenTimer());
    // The timer text is read after a frame has run. 125.9 seconds are 2 minutes and 5 seconds,
    // with the fraction dropped.
    Frame();
    EXPECT_EQ(top->_appleHud->_timeLeftToRegen->text(), "02:05");

    popups.Tell(true);
    EXPECT_FALSE(Active(top->BTN_GameSetting));
    EXPECT_FALSE(shortcut(top->_coinHud));
    EXPECT_FALSE(shortcut(top->_appleHud));
    popups.Tell(false);
    EXPECT_TRUE(Active(top->BTN_GameSetting));
    EXPECT_TRUE(shortcut(top->_coinHud));
    EXPECT_TRUE(shortcut(top->_appleHud));

    // The result form: coins and gems without buttons, no apples even during the event.
    top->OnEndView();
    EXPECT_TRUE(top->gameObject()->activeSelf());
    EXPECT_FALSE(top->_appleHud->gameObject()->activeSelf());
    EXPECT_TRUE(top->_coinHud->gameObject()->activeSelf());
    EXPECT_TRUE(top->_jamHud->gameObject()->activeSelf());
    EXPECT_FALSE(Active(top->BTN_GameSetting));
    EXPECT_FALSE(shortcut(top->_coinHud));
    popups.Tell(false);  // a popup closing over the result form shows the buttons again
    EXPECT_TRUE(Active(top->BTN_GameSetting));

    top->OnStart();
    EXPECT_FALSE(top->gameObject()->activeSelf());

    // The bar survives a scene load; destroying it removes its popup listener.
    engine::SceneManager::LoadSceneNow(1);
    EXPECT_EQ(TopView::Instance(), top);
    // Destroyed at once rather than at the end of a frame, so the emptied slot can be checked on
    // the next line and the bar lets go while `popups` still exists.
    engine::Object::DestroyImmediate(top->gameObject());
    EXPECT_EQ(popups.listeners[0], nullptr);
}

TEST_F(BarsTest, CountersShowTheirAmounts) {
    // A development build, through the data folder's local settings.
    std::ofstream(data_ / "settings.json") << R"({"_dev": true})";
    // The stream above is a temporary that closes at the end of its statement, so the file is
    // complete before the build settings are released.
    Korvane::BuildTools::BuildSetting::Release();
    User::SetCoin(12345);
    UserData::SetJamCoin(1000);
    TopView* top = TopView::Instance();
    ASSERT_NE(top, nullptr);
    top->Show();
    EXPECT_EQ(top->_coinHud->_valueTMP->text(), "12.3K");
    EXPECT_EQ(top->_jamHud->_valueTMP->text(), "1.00K");
    bool shopOpened = false;
    // The flag turns true only if the press reaches this hook and passes true as its second
    // argument.
    LobbyLinks::ShowShop = [&](auto, bool currency) { shopOpened = currency; };
    top->_coinHud->_shortcutButton->Press();
    EXPECT_TRUE(shopOpened);
    // Developer builds: the cheat adds 10,000 coins.
    ASSERT_TRUE(top->_coinHud->_cheatButton->gameObject()->activeSelf());
    top->_coinHud->_cheatButton->Press();
    EXPECT_EQ(User::Coin(), 22345);
    // The text is checked only after 40 frames, which leaves the counter time to arrive at 22345,
    // shown as 22.3K.
    Frame(40);
    EXPECT_EQ(top->_coinHud->_valueTMP->text(), "22.3K");

    // Without a regeneration state the apple counter's Init changes nothing.
    top->_appleHud->gameObject()->SetActive(true);
    // The shortcut is hidden first as a marker: if Init went on to set up the counter, a button
    // shown again would give it away.
    top->_appleHud->ActiveShortcut(false);
    top->_appleHud->Init();
    EXPECT_FALSE(top->_appleHud->_shortcutButton->gameObject()->activeSelf());
}

TEST(MiddleViewTextTest, LeftTimeBadge) {
    struct Case {
        double hours;
        bool shown;
        const char* text;
    } cases[] = {{24.0, true, "1d 00h"}, {23.9, true, "0d 23h"}, {0.05, true, "0d 00h"}, {0, false, ""},
                 {-3, false, ""},        {49.5, true, "2d 01h"}, {240, true, "10d 00h"}};
    for (const auto& c : cases) {
        std::string text;
        EXPECT_EQ(MiddleView::LeftTimeText(c.hours, text), c.shown) << c.hours;
        EXPECT_EQ(text, c.text) << c.hours;
    }
}

TEST_F(BarsTest, MiddleBarShowsEventsRedDotsAndBoostLabels) {
    const engine::DateTime now = engine::Clock::Now();
    LobbyLinks::Christmas.IsLiveOrInEarningReward = [] { return true; };
    // The spare half hour keeps the badge at 2d 01h while the clock moves on during the test;
    // exactly 49 hours would soon fall to 2d 00h.
    LobbyLinks::Christmas.LiveUntil = [now] { return now.AddHours(49.5); };
    LobbyLinks::Christmas.PriceOfEventGameStart = [] { return 5; };
    LobbyLinks::Snack.IsLiveOrInEarningReward = [] { return true; };
    // Reported live although its end is an hour past, which separates the two conditions: the
    // button stays while the time badge goes.
    LobbyLinks::Snack.LiveUntil = [now] { return now.AddHours(-1); };
    LobbyLinks::Snack.PriceOfEventGameStart = [] { return 6; };
    std::function<void(Ashgrove::SeasonEvent::ECurrencyType, int)> appleListener;
    LobbyLinks::GetCurrencyValue = [](auto) { return 5; };
    // The fake keeps the bar's listener so that the test can send balances itself.
    LobbyLinks::RegistOnChangedCurrency = [&](auto, auto l) {
        appleListener = l;
        return 1;
    };
    UserData::Onboarding_Done = true;
    RVRewardManager::MagnetSec = 15;
    RVRewardManager::BonusSpeed = 1.5f;
    RVRewardManager::BonusLevel = 3;
    RVRewardManager::BonusCoin = 1500;

    MiddleView* mid = MiddleView::Instance();
    ASSERT_NE(mid, nullptr);
    EXPECT_TRUE(mid->Initiated());
    mid->Show();
    EXPECT_TRUE(Active(mid->CLS_ChristmasButton.GO_Self));
    EXPECT_TRUE(Active(mid->CLS_ChristmasButton.GO_Reddot));  // balance equal to the price
    EXPECT_EQ(mid->CLS_ChristmasButton.TMP_LeftTime->text(), "2d 01h");
    EXPECT_TRUE(Active(mid->CLS_SnackButton.GO_Self));
    EXPECT_FALSE(Active(mid->CLS_SnackButton.GO_Reddot));
    EXPECT_FALSE(Active(mid->CLS_SnackButton.GO_Time));  // over
    // Calling an empty std::function throws, so the test stops here if the bar never registered.
    ASSERT_TRUE(appleListener);
    // GetCurrencyValue still answers 5, below the Snack price of 6, so the dot can only come from
    // the amount passed to the listener.
    appleListener(Ashgrove::SeasonEvent::ECurrencyType::Apple, 6);
    EXPECT_TRUE(Active(mid->CLS_SnackButton.GO_Reddot));
    // 4 is below the Christmas price of 5, so a dot that was on is taken away again.
    appleListener(Ashgrove::SeasonEvent::ECurrencyType::Apple, 4);
    EXPECT_FALSE(Active(mid->CLS_ChristmasButton.GO_Reddot));

    EXPECT_EQ(mid->TMP_MagnetReward->text(), "15 sec");
    EXPECT_EQ(mid->TMP_SpeedReward->text(), "x1.5");
    EXPECT_EQ(mid->TMP_LevelReward->text(), "+3");
    // The label has its own short form: 1500 reads 1.5K here, while the counters keep two decimals
    // at this size, as in 1.00K.
    EXPECT_EQ(mid->TMP_CurrencyReward->text(), "+1.5K");
    EXPECT_EQ(mid->MagnetPlacement(), ERewardedPlacement::Boost_Magnet);  // the scene "Main"
    EXPECT_EQ(mid->CoinPlacement(), ERewardedPlacement::Boost_Coins);

    // Event mode takes away the shop, skin, ranking and event buttons but leaves the boosts in
    // place.
    mid->OnEventReady();
    for (auto* b : {&mid->BTN_Shop, &mid->BTN_Skin, &mid->BTN_WorldRanking}) EXPECT_FALSE(Active(*b));
    EXPECT_FALSE(Active(mid->CLS_ChristmasButton.GO_Self));
    EXPECT_TRUE(Active(mid->BTN_Magnet));
    mid->OnEventEnd();
    for (auto* b : {&mid->BTN_Shop, &mid->BTN_Skin, &mid->BTN_WorldRanking}) EXPECT_TRUE(Active(*b));

    // Filled by the callback, which has to run inside the call, as no frame passes before the
    // check.
    engine::RectTransform* target = nullptr;
    mid->ShowEventButton(Ashgrove::SeasonEvent::ESeasonEventType::Snack, [&](engine::RectTransform* r) { target = r; });
    EXPECT_EQ(target, mid->CLS_SnackButton.IMG_BG->rectTransform());
    EXPECT_TRUE(Active(mid->GO_ShopReddot));

    // Another scene's mode keeps the placements.
    engine::SceneManager::LoadSceneNow(1);
    mid->RefreshPlacement();
    EXPECT_EQ(mid->MagnetPlacement(), ERewardedPlacement::Boost_Magnet);
}

TEST_F(BarsTest, BoostButtonsAskOneVideoAtATime) {
    // Only the speed placement is scripted; the magnet and coin videos keep the default answer,
    // which pays.
    engine::PlatformConfig::Set({{"ads", {{"placements", {{"Boost_Speed", "closed"}}}}}});
    std::vector<float> magnets;
    RVRewardManager::Hooks.ActiveMagnet = [&](float s) { magnets.push_back(s); };
    RVRewardManager::MagnetSec = 12;
    RVRewardManager::BonusCoin = 1500;
    MiddleView* mid = MiddleView::Instance();
    ASSERT_NE(mid, nullptr);
    mid->Show();

    mid->BTN_Magnet->Press();
    // Pressed before any frame has run, so the magnet video is still unanswered; the request count
    // stays at 1.
    mid->BTN_Coin->Press();  // ignored while the first video is pending
    EXPECT_TRUE(RVRewardManager::IsShowing);
    EXPECT_EQ(AdsHelper::RequestCount(), 1);
    Frame();
    EXPECT_FALSE(RVRewardManager::IsShowing);
    // Comparing the whole list checks both that the reward came once and that it carried the 12
    // seconds set above.
    EXPECT_EQ(magnets, std::vector<float>{12});
    EXPECT_FALSE(Active(mid->BTN_Magnet));  // for the rest of this lobby stay
    EXPECT_FALSE(Korvane::Util::SimpleLoading::IsVisiblePartsOfScreen());

    mid->BTN_Speed->Press();  // scripted not to pay
    // An unpaid answer must also clear IsShowing, or the coin press that follows would be ignored.
    Frame();
    EXPECT_TRUE(Active(mid->BTN_Speed));
    EXPECT_FALSE(RVRewardManager::IsShowing);

    User::SetCoin(100);
    mid->BTN_Coin->Press();
    Frame();
    // 100 + 1500, so the coins were paid once, and the press ignored earlier was not made up for
    // later.
    EXPECT_EQ(User::Coin(), 1600);
    EXPECT_FALSE(Active(mid->BTN_Coin));

    mid->Show();  // the next lobby entry offers them again
    EXPECT_TRUE(Active(mid->BTN_Magnet));
    EXPECT_TRUE(Active(mid->BTN_Coin));
}

}  // namespace
