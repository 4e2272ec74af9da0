// The season-event popups built from their shipped templates and driven by the real event
// objects: the ad-bonus countdown, the time left, the quest rows' gauge and claim, the close and
// start buttons, and a capture of each event's popup (ASHGROVE_KEEP_SHOTS=DIR keeps the PNGs).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Find.h"
#include "engine/render/SdlPainter.h"
#include "engine/runtime/HostOptions.h"
#include "engine/runtime/Script.h"
#include "screens/Skin/SkinRewardView.h"
#include "season_event/ChristmasEvent/UI/ChristmasEventView.h"
#include "season_event/EventViews.h"
#include "season_event/SnackEvent/UI/SnackEventView.h"
#include "tests/season_event/SeasonEventFixture.h"

namespace season_event_test {
namespace {

using Ashgrove::SeasonEvent::Core::EQuestState;
using Ashgrove::SeasonEvent::Core::EventManager;
using Ashgrove::SeasonEvent::ChristmasEvent::UI::ChristmasEventView;
using Ashgrove::SeasonEvent::SnackEvent::SnackEventQuestView;
using Ashgrove::SeasonEvent::SnackEvent::UI::SnackEventView;

// Reads activeInHierarchy, so an object under a hidden popup counts as inactive even when its own
// flag is on. A null reference also counts as inactive.
bool Active(const engine::Ref<engine::GameObject>& go) { return go && go->activeInHierarchy(); }
bool Active(engine::Component* c) { return c && c->gameObject()->activeInHierarchy(); }
// The component must sit on a RectTransform, since the cast result is used unchecked.
engine::Vector2 Anchored(engine::Component* c) {
    return dynamic_cast<engine::RectTransform*>(c->transform())->anchoredPosition();
}

// Shipped sheets, the clock on 22 December 2026 (both events live), the popups' factories set.
class EventViewTest : public SeasonEventTest {
protected:
    static constexpr double kOpen = 0.5;  // more than the open and close transitions

    void SetUp() override {
        SeasonEventTest::SetUp();
        At(DateTime(2026, 12, 22, 10, 0, 0));
        Rewarded("earned");
        Ashgrove::SeasonEvent::InstallEventViews();
        popupReports_ = Ashgrove::PopupHelper::AddListner([this](bool on) { popupReports.push_back(on); });
    }

    // Opens the Snack popup through the event and waits until it has opened.
    SnackEventView* OpenSnack() {
        // The first callback counts every time the popup goes away. The second receives true after
        // a paid start and false after the close button, and a start refused for lack of currency
        // leaves it uncalled.
        SnackEventManager::Instance().ShowPopup([this] { ++hides; }, [this](bool started) { closes.push_back(started); });
        Seconds(kOpen);
        return engine::FindObjectOfType<SnackEventView>();  // the open one
    }
    ChristmasEventView* OpenChristmas() {
        // Takes the same two callbacks as the Snack popup, but pressing the close button here adds
        // nothing to closes.
        ChristmasEventManager::Instance().ShowPopup([this] { ++hides; }, [this](bool started) { closes.push_back(started); });
        Seconds(kOpen);
        return engine::FindObjectOfType<ChristmasEventView>();
    }
    static SnackEventQuestView* Row(SnackEventView* view, ECurrencyType type) { return view->QuestViewOf(type); }
    // A gauge as wide as its track would measure 256, so 20 of 50 gives 102.4. The transition and
    // the visible minimum can make the shown width differ from the plain ratio.
    static float GaugeWidth(SnackEventQuestView* row) { return row->CLS_NotRewarded.RTF_Gauge->sizeDelta().x; }
    static std::string GaugeText(SnackEventQuestView* row) { return row->CLS_NotRewarded.TMP_Gauge->text(); }
    // Edits the Snack sheet before the event is first used.
    static void EditSnack(const std::function<void(nlohmann::ordered_json&)>& edit) {
        // The edited sheet has to be loaded before the reset, because managers created afterwards
        // read their quests, price and cool-down from it.
        LoadStatics([&](auto& snack, auto&, auto&, auto&) { edit(snack); });
        SeasonEventManager::ResetForTests();
    }

    // These counters add up over every opening within one test, so a test that loops over cases
    // has to clear them itself.
    int hides = 0;
    std::vector<bool> closes;
    std::vector<bool> popupReports;
    engine::EventToken popupReports_ = 0;
};

TEST_F(EventViewTest, AdButtonCountsDownAndComesBackByItself) {
    // Two hours of cool-down leave room for the 01:02:03 reading checked further down.
    EditSnack([](auto& snack) { SetKey(snack, "ad_cooltime", "7200"); });
    SnackEventView* view = OpenSnack();
    ASSERT_NE(view, nullptr);
    auto& ads = *SnackEventManager::Instance().GetAdsWatchingInfo();
    // The offer is read before the press, so the later balance and row checks don't depend on what
    // the offer becomes once the video has been watched.
    const ECurrencyType offered = ads.CurrentReward()->CurrencyTypeEnum();
    const int amount = ads.CurrentReward()->RewardAmount;
    EXPECT_TRUE(Active(view->BTN_Ads.get()));
    EXPECT_FALSE(Active(view->GO_AdsDisabled));
    EXPECT_EQ(view->TMP_BtnAdsRewardAmount->text(), "+" + std::to_string(amount));
    EXPECT_EQ(view->IMG_BtnAdsRewardIcon->sprite(), ads.CurrentReward()->RewardSprite());
    // With the ad button beside it the start button stands at x 117. Without an offer it moves to
    // x 0 at the same height.
    EXPECT_EQ(Anchored(view->BTN_Start.get()), engine::Vector2(117, 56));

    view->BTN_Ads->Press();
    // The popup stays locked from the press until the video answers, which is what makes it refuse
    // other actions such as a claim.
    EXPECT_TRUE(view->IsLocked());
    Frame(3);  // the video answers
    EXPECT_FALSE(view->IsLocked());
    EXPECT_EQ(Balance(offered), amount);
    EXPECT_FALSE(Active(view->BTN_Ads.get()));
    EXPECT_TRUE(Active(view->GO_AdsDisabled));
    EXPECT_TRUE(Active(view->TMP_AdsLeftTime.get()));
    // Longer than the 0.35 s gauge transition, so the row has finished counting up to its new
    // amount.
    Seconds(0.5);
    ASSERT_NE(Row(view, offered), nullptr);
    EXPECT_EQ(Row(view, offered)->ShownAmount(), amount);  // the row of the bonus grew

    // Every frame moves the test clock on by its length: stand half a second before each moment.
    const DateTime end = ads.LastDateForWatchAds().AddSeconds(7200);
    // One frame after this moment about 3723.48 s remain. The fraction is dropped, and 3723 = 3600
    // + 2 * 60 + 3 reads as 01:02:03.
    At(end.AddSeconds(-3723.5));
    Frame();
    EXPECT_EQ(view->TMP_AdsLeftTime->text(), "Free in:\n01:02:03");
    // After one frame the cool-down still has a little under half a second to run, so the button
    // must stay away. The next half second passes the end, and the button returns without any call
    // to Refresh.
    At(end.AddSeconds(-0.5));
    Frame();
    EXPECT_FALSE(Active(view->BTN_Ads.get()));
    Seconds(0.5);
    EXPECT_TRUE(Active(view->BTN_Ads.get()));
    EXPECT_FALSE(Active(view->GO_AdsDisabled));
    EXPECT_FALSE(view->IsCountingDownAds());
}

// Hours are not wrapped at 24: 25 * 3600 s reads 25:00:00, not 01:00:00. The function needs only a
// time span, so this test runs without the fixture.
TEST(AdsLeftTimeTextTest, ShowsTheTotalHoursOfACoolDownOverADay) {
    const struct {
        double seconds;
        const char* text;
    } cases[] = {{3723, "Free in:\n01:02:03"}, {25 * 3600, "Free in:\n25:00:00"}, {49 * 3600 + 3599, "Free in:\n49:59:59"}};
    for (const auto& c : cases)
        EXPECT_EQ(Ashgrove::SeasonEvent::Core::AdsLeftTimeText(engine::TimeSpan::FromSeconds(c.seconds)), c.text);
}

TEST_F(EventViewTest, WithoutAnOfferTheStartButtonStandsAlone) {
    EditSnack([](auto& snack) {
        // All five reward ids must go, since the popup has no offer only when none of the ad
        // quests has a reward.
        for (int i = 1; i <= 5; ++i) SetKey(snack, "ad_quest" + std::to_string(i) + "_reward_id", nullptr);
    });
    SnackEventView* view = OpenSnack();
    ASSERT_NE(view, nullptr);
    EXPECT_FALSE(Active(view->BTN_Ads.get()));
    // The disabled look belongs to the cool-down. With no offer at all it stays off too, along
    // with its countdown text.
    EXPECT_FALSE(Active(view->GO_AdsDisabled));
    EXPECT_FALSE(Active(view->TMP_AdsLeftTime.get()));
    EXPECT_EQ(Anchored(view->BTN_Start.get()), engine::Vector2(0, 56));
}

// The label takes the two largest units that are not zero: 3 days, 0 hours and 12 minutes read "3d
// 12m ", while 2 days, 5 hours and 10 minutes lose their minutes. Each unit is followed by a
// space, the last one included.
TEST_F(EventViewTest, LeftTimeShowsTwoUnitsAtMost) {
    SnackEventView* view = OpenSnack();  // 20 January 2027 is the last live day
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->IsCountingDown());
    // The countdown runs to the midnight that ends the last live day, not to the start of that
    // day.
    const DateTime end(2027, 1, 21, 0, 0, 0);
    struct Case {
        int days, hours, minutes, seconds;
        const char* label;
    } cases[] = {
        {3, 4, 0, 0, "3d 4h "},   {3, 0, 12, 0, "3d 12m "}, {2, 5, 10, 0, "2d 5h "},
        {0, 5, 10, 3, "5h 10m "}, {0, 0, 59, 30, "59m 30s "}, {0, 0, 0, 40, "40s "},
    };
    for (const Case& c : cases) {
        // Half a second more: the frame moves the test clock on by its length.
        At(end.AddSeconds(-(((c.days * 24 + c.hours) * 60 + c.minutes) * 60 + c.seconds + 0.5)));
        // For 5 h 10 m 3 s the clock stands 18603.5 s before the end. The frame takes about 0.017
        // s off, so the whole seconds stay at 18603 and the label reads "5h 10m ".
        Frame();
        EXPECT_EQ(view->TMP_LeftTime->text(), c.label);
    }
    EXPECT_TRUE(view->BTN_Start->interactable());
}

TEST_F(EventViewTest, TheLastLiveDayCountsOnAndTheDayAfterGreysTheStartButRowsAndAdsStillWork) {
    At(DateTime(2027, 1, 20, 10, 0, 0));
    ASSERT_TRUE(SnackEventManager::Instance().IsLive());
    SnackEventView* view = OpenSnack();
    ASSERT_NE(view, nullptr);
    // The popup opened at 10:00 and half a second has passed since, so slightly less than 14 hours
    // remain and the label already shows 13h 59m.
    EXPECT_EQ(view->TMP_LeftTime->text(), "13h 59m ");
    EXPECT_TRUE(view->IsCountingDown());
    EXPECT_TRUE(view->BTN_Start->interactable());
    EXPECT_FALSE(view->IMG_CostIcon->grayscale());
    SnackEventManager::Instance().Hide(true);

    // The managers are built afresh so that the event's state is worked out for the new date.
    SeasonEventManager::ResetForTests();
    At(DateTime(2027, 1, 21, 10, 0, 0));
    ASSERT_FALSE(SnackEventManager::Instance().IsLive());
    // On the day after the event is over, yet rewards can still be collected. This state is why
    // the start greys while the rows and the ad button keep working.
    ASSERT_TRUE(SnackEventManager::Instance().IsInEarningReward());
    SetBalance(ECurrencyType::Snack_CupCake_Blue, 30);
    // Quests take over a changed balance only through UpdateEvent. Without this call the blue row
    // would open with its old amount and no claim button.
    SnackEventManager::Instance().UpdateEvent();
    view = OpenSnack();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->TMP_LeftTime->text(), "End of Event");
    EXPECT_FALSE(view->IsCountingDown());
    EXPECT_FALSE(view->BTN_Start->interactable());
    EXPECT_TRUE(view->IMG_CostIcon->grayscale());
    EXPECT_TRUE(view->IMG_BtnStartPriceBg->grayscale());
    // The greyed icon uses the view's own grayscale material, not merely a flag.
    EXPECT_EQ(view->IMG_CostIcon->material, view->_grayscale);
    EXPECT_TRUE(Active(view->BTN_Ads.get()));

    // Claiming the blue quest grants a skin, so the skin data has to be set up before the button
    // is pressed.
    Ashgrove::SkinManager::Init();
    SnackEventQuestView* row = Row(view, ECurrencyType::Snack_CupCake_Blue);
    row->CLS_NotRewarded.BTN_Claim->Press();
    // Covers the whole claim sequence; the row shows its rewarded state well within this second.
    Seconds(1);
    EXPECT_EQ(row->ShownState(), EQuestState::Rewarded);
}

TEST_F(EventViewTest, AnEventThatCannotBeEnteredGreysItsStart) {
    // A price that is not a number makes the event impossible to enter without changing its dates,
    // so only the start greys and the countdown goes on.
    EditSnack([](auto& snack) { SetKey(snack, "cost_currency_price", "abc"); });
    SnackEventView* view = OpenSnack();
    ASSERT_NE(view, nullptr);
    EXPECT_FALSE(view->BTN_Start->interactable());
    EXPECT_TRUE(view->IMG_CostIcon->grayscale());
    EXPECT_TRUE(view->IsCountingDown());  // the event itself is live
}

TEST_F(EventViewTest, GaugeGrowsOverItsTransitionAndKeepsAVisibleMinimum) {
    EditSnack([](auto& snack) { SetKey(snack, "quest1_target_value", "50"); });
    SetBalance(ECurrencyType::Snack_CupCake_Pink, 1);  // quest 5, 100 to collect
    SnackEventManager::Instance().UpdateEvent();
    SnackEventView* view = OpenSnack();
    ASSERT_NE(view, nullptr);
    SnackEventQuestView* pink = Row(view, ECurrencyType::Snack_CupCake_Pink);
    EXPECT_EQ(GaugeText(pink), "1/100");
    // 1 of 100 would give 256 / 100 = 2.56, too narrow to see, so the width is raised to 14.
    EXPECT_FLOAT_EQ(GaugeWidth(pink), 14);  // not 2.56

    SnackEventQuestView* blue = Row(view, ECurrencyType::Snack_CupCake_Blue);
    EXPECT_EQ(GaugeText(blue), "0/50");
    // The minimum applies only once something has been collected. At zero the gauge is hidden
    // altogether.
    EXPECT_FALSE(Active(blue->CLS_NotRewarded.RTF_Gauge.get()));
    EXPECT_TRUE(Active(blue->CLS_NotRewarded.GO_ClaimDisabled));

    SetBalance(ECurrencyType::Snack_CupCake_Blue, 20);
    SnackEventManager::Instance().UpdateEvent();
    // Refresh only starts the transition: directly after it the gauge is switched on but still has
    // width 0 and the old text, and the row is locked until the gauge arrives.
    view->Refresh();
    EXPECT_TRUE(Active(blue->CLS_NotRewarded.RTF_Gauge.get()));
    EXPECT_FLOAT_EQ(GaugeWidth(blue), 0);
    EXPECT_EQ(GaugeText(blue), "0/50");
    EXPECT_TRUE(blue->IsLocked());
    float lastWidth = 0;
    int lastShown = 0, frames = 0;
    // The limit of 60 frames turns a gauge that never finishes into a failed check instead of an
    // endless loop.
    while (blue->IsDirecting() && frames < 60) {
        Frame();
        ++frames;
        const float w = GaugeWidth(blue);
        // stoi stops at the slash, so "12/50" gives the collected part, 12.
        const int shown = std::stoi(GaugeText(blue));
        EXPECT_GE(w, lastWidth);
        EXPECT_GE(shown, lastShown);
        lastWidth = w;
        lastShown = shown;
    }
    // 0.35 * 60 = 21 frames. One more is allowed because the summed frame lengths can fall just
    // short of 0.35.
    EXPECT_GE(frames, 21);  // 0.35 s at 60 frames a second
    EXPECT_LE(frames, 22);
    EXPECT_FLOAT_EQ(GaugeWidth(blue), 102.4f);
    EXPECT_EQ(GaugeText(blue), "20/50");
    EXPECT_EQ(blue->ShownAmount(), 20);
    EXPECT_FALSE(blue->IsLocked());

    // Completing the quest fills the gauge and brings the claim button.
    SetBalance(ECurrencyType::Snack_CupCake_Blue, 60);
    // The balance of 60 exceeds the target of 50. The text stops at the target and reads 50/50.
    SnackEventManager::Instance().UpdateEvent();
    view->Refresh();
    Seconds(0.7);
    EXPECT_EQ(blue->ShownState(), EQuestState::Complete);
    EXPECT_EQ(GaugeText(blue), "50/50");
    // A completed quest shows a separate full gauge in place of the growing one, so exactly one of
    // the two is active.
    EXPECT_TRUE(Active(blue->CLS_NotRewarded.GO_FullGauge));
    EXPECT_FALSE(Active(blue->CLS_NotRewarded.RTF_Gauge.get()));
    EXPECT_TRUE(Active(blue->CLS_NotRewarded.BTN_Claim.get()));
    EXPECT_FALSE(Active(blue->CLS_NotRewarded.GO_ClaimDisabled));
    // The claim button must have settled at its normal size by the end of its appearance.
    EXPECT_EQ(blue->CLS_NotRewarded.BTN_Claim->transform()->localScale(), engine::Vector3::one());
}

TEST_F(EventViewTest, ClaimLocksTheRowThenRevealsTheRewardedMark) {
    Ashgrove::SkinManager::Init();
    SetBalance(ECurrencyType::Snack_CupCake_Blue, 30);
    SnackEventManager::Instance().UpdateEvent();
    SnackEventView* view = OpenSnack();
    ASSERT_NE(view, nullptr);
    SnackEventQuestView* row = Row(view, ECurrencyType::Snack_CupCake_Blue);
    EXPECT_EQ(row->ShownState(), EQuestState::Complete);
    EXPECT_EQ(GaugeText(row), "30/30");
    EXPECT_TRUE(Active(row->CLS_NotRewarded.BTN_Claim.get()));

    // While the popup waits for a video, a claim is refused and the row can be pressed again.
    view->BTN_Ads->Press();
    // The ad press has locked the popup. The claim is turned down before the quest changes, and
    // the row must release its own lock, or the player could not press it again after the video.
    row->CLS_NotRewarded.BTN_Claim->Press();
    EXPECT_EQ(row->Quest->QuestStateEnum(), EQuestState::Complete);
    EXPECT_FALSE(row->IsLocked());
    Frame(3);
    ASSERT_FALSE(view->IsLocked());

    // The quest becomes rewarded and the skin is granted during the press itself. What follows on
    // screen is only display, and it locks this row, not the whole popup.
    row->CLS_NotRewarded.BTN_Claim->Press();
    EXPECT_EQ(row->Quest->QuestStateEnum(), EQuestState::Rewarded);
    EXPECT_TRUE(Ashgrove::Skin::SkinShopManager::HasSkin(501));
    EXPECT_FALSE(Korvane::Util::SimpleLoading::IsVisiblePartsOfScreen());
    EXPECT_FALSE(view->IsLocked());
    EXPECT_TRUE(row->IsLocked());
    row->CLS_NotRewarded.BTN_Claim->Press();  // ignored while the row is locked
    // A second press that got through would find the quest already rewarded and log this refusal.
    // Its absence shows that the row's lock stopped the press earlier.
    EXPECT_FALSE(Logged("[Korvane.SnackEventView.OnTryGetReward] 보상을 획득할 수 있는 상태가 아닙니다. type: Snack_CupCake_Blue"));

    // The rewarded mark appears between 0.15 s and 0.25 s after the claim, and the row unlocks
    // with it. The old half stays underneath during the reveal and is gone by 0.75 s.
    Seconds(0.15);
    EXPECT_FALSE(Active(row->CLS_Rewarded.GO_Self));
    Seconds(0.1);
    EXPECT_TRUE(Active(row->CLS_Rewarded.GO_Self));
    EXPECT_TRUE(Active(row->CLS_NotRewarded.GO_Self));  // until the reveal is over
    EXPECT_FALSE(row->IsLocked());
    Seconds(0.5);
    EXPECT_FALSE(Active(row->CLS_NotRewarded.GO_Self));
    EXPECT_EQ(row->ShownState(), EQuestState::Rewarded);
    EXPECT_NE(engine::FindObjectOfType<Ashgrove::SkinRewardView>(true), nullptr);
}

TEST_F(EventViewTest, CheatRowButtonOnlyInDevelopmentBuilds) {
    // The ordinary build goes first, because the second pass switches the build and restarts on
    // top of what the first pass left.
    for (bool dev : {false, true}) {
        SCOPED_TRACE(dev);
        if (dev) {
            UseDevelopmentBuild();
            engine::Resources::UnloadAll();  // the settings asset is read again
            Restart();
        }
        SnackEventView* view = OpenSnack();
        ASSERT_NE(view, nullptr);
        SnackEventQuestView* row = Row(view, ECurrencyType::Snack_CupCake_Blue);
        EXPECT_EQ(Active(row->CLS_NotRewarded.BTN_Cheat.get()), dev);
        if (!dev) {
            view->Hide(true);
            continue;
        }
        // The cheat fills the balance to 100 and updates the event, but it does not redraw the
        // row. Quest state and shown state therefore differ until Refresh has run.
        row->CLS_NotRewarded.BTN_Cheat->Press();
        EXPECT_EQ(Balance(ECurrencyType::Snack_CupCake_Blue), 100);
        EXPECT_EQ(row->Quest->QuestStateEnum(), EQuestState::Complete);  // the event was brought up to date
        EXPECT_EQ(row->ShownState(), EQuestState::Live);                  // the row follows at its next refresh
        view->Refresh();
        Seconds(0.7);
        EXPECT_EQ(row->ShownState(), EQuestState::Complete);
    }
}

TEST_F(EventViewTest, CloseIsTakenOnceAndOnlySnackReportsIt) {
    struct Case {
        bool snack;
        std::vector<bool> closes;
    } cases[] = {{true, {false}}, {false, {}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.snack ? "Snack" : "Christmas");
        // Both cases share the fixture's counters, so each starts from zero.
        hides = 0;
        closes.clear();
        popupReports.clear();
        // The casts give both branches the common base type, which the conditional expression
        // needs to yield one reference.
        EventManager& event = c.snack ? static_cast<EventManager&>(SnackEventManager::Instance())
                                      : static_cast<EventManager&>(ChristmasEventManager::Instance());
        engine::Button* close = c.snack ? OpenSnack()->BTN_Close.get() : OpenChristmas()->BTN_Close.get();
        ASSERT_TRUE(event.IsShown());
        close->Press();
        // This press lands while the close transition is running. It must not add a second hide
        // callback or a second report to the popup listeners.
        close->Press();
        Seconds(kOpen);
        EXPECT_EQ(closes, c.closes);
        EXPECT_EQ(hides, 1);
        EXPECT_EQ(popupReports, (std::vector<bool>{true, false}));
        EXPECT_FALSE(event.IsShown());
        EXPECT_FALSE(Active(close));
    }
}

TEST_F(EventViewTest, StartPaysAndLeavesOrSendsToTheShopAtOnce) {
    // Both scenes are registered with empty builders, so the start can change to Snack without
    // building any real content.
    engine::SceneManager::SetBuildList({{"Main", [](engine::Scene&) {}}, {"Snack", [](engine::Scene&) {}}});
    // The listener is a plain function pointer and can't capture a local, hence the static. It is
    // set to zero separately because a static keeps its value if the test is repeated in one
    // process.
    static int sceneChanges = 0;
    sceneChanges = 0;
    Ashgrove::SceneChangeHelper::AddListner(+[] { ++sceneChanges; });
    int shops = 0;
    Ashgrove::UI::LobbyLinks::ShowShop = [&](auto, bool) { ++shops; };

    // One apple short of the price of 5: the start leads to the shop, and nothing is deducted.
    SetBalance(ECurrencyType::Apple, 4);
    SnackEventView* view = OpenSnack();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->TMP_BtnStartPrice->text(), "5");
    view->BTN_Start->Press();
    EXPECT_FALSE(Active(view));  // closed at once, no transition
    EXPECT_EQ(shops, 1);
    EXPECT_EQ(hides, 1);
    EXPECT_TRUE(closes.empty());
    EXPECT_EQ(Balance(ECurrencyType::Apple), 4);

    SetBalance(ECurrencyType::Apple, 7);
    view = OpenSnack();
    view->BTN_Start->Press();
    // The first press left 7 - 5 = 2 apples. If this one got through, it would be refused for lack
    // of apples and raise the shop count to 2.
    view->BTN_Start->Press();  // locked
    EXPECT_EQ(Balance(ECurrencyType::Apple), 2);
    EXPECT_EQ(sceneChanges, 1);
    EXPECT_EQ(closes, std::vector<bool>{true});
    Seconds(kOpen);
    EXPECT_EQ(engine::SceneManager::GetActiveScene()->name(), "Snack");
    EXPECT_FALSE(Active(view));  // the popup outlives the scene change, hidden
    // One hide for each of the two openings; hiding again during the scene change must not add a
    // third.
    EXPECT_EQ(hides, 2);
    EXPECT_EQ(shops, 1);
}

TEST_F(EventViewTest, ARefusedStartReportsThePopupClosedOnceBeforeTheShopOpens) {
    // The shop reports itself open as it comes up, as the real one does.
    Ashgrove::UI::LobbyLinks::ShowShop = [](auto, bool) { Ashgrove::PopupHelper::Invoke(true); };
    SetBalance(ECurrencyType::Apple, 4);
    for (bool snack : {true, false}) {
        SCOPED_TRACE(snack ? "Snack" : "Christmas");
        hides = 0;
        popupReports.clear();
        engine::Button* start = snack ? OpenSnack()->BTN_Start.get() : OpenChristmas()->BTN_Start.get();
        start->Press();
        Seconds(kOpen);
        // The reports are the popup opening, the popup closing and the shop opening. If the popup
        // reported its close after the shop came up, listeners would end on false while the shop
        // was still open.
        EXPECT_EQ(popupReports, (std::vector<bool>{true, false, true}));
        EXPECT_EQ(hides, 1);
        EXPECT_FALSE(Active(start));
        // Listeners are told that nothing is open any more before the second popup takes its turn.
        Ashgrove::PopupHelper::Invoke(false);  // the shop closes
    }
}

TEST_F(EventViewTest, ChristmasFirstOpenBouncesAStartButtonAlone) {
    ChristmasEventView* view = OpenChristmas();
    ASSERT_NE(view, nullptr);
    view->Hide(true);
    // The resting position is taken from the hidden popup, to compare with both the first-open
    // layout and the state after the next hide.
    const engine::Vector2 start = Anchored(view->BTN_Start.get());
    EXPECT_FALSE(view->_startBtnAni->enabled());

    // The flag asks for the first-open look: no ad button, and the start centred and bouncing.
    // Only x changes; the height stays as it was.
    view->Show(nullptr, true);
    Seconds(kOpen);
    EXPECT_FALSE(Active(view->BTN_Ads.get()));
    EXPECT_EQ(Anchored(view->BTN_Start.get()), engine::Vector2(0, start.y));
    EXPECT_TRUE(view->_startBtnAni->enabled());
    EXPECT_TRUE(view->_startBtnAni->GetCurrentAnimatorStateInfo(0).IsName("Bounce"));

    view->Hide(true);
    // The popup is hidden here, so activeInHierarchy would be false in any case. activeSelf shows
    // that the ad button's own flag was restored for the next ordinary opening.
    EXPECT_TRUE(view->BTN_Ads->gameObject()->activeSelf());
    EXPECT_EQ(Anchored(view->BTN_Start.get()), start);
    EXPECT_FALSE(view->_startBtnAni->enabled());
}

TEST_F(EventViewTest, InitWithoutItsPartsLeavesThePopupUnusable) {
    auto prefab = engine::Resources::Load<engine::Template>(SnackEventManager::VIEW_PREFAB_PATH);
    ASSERT_NE(prefab, nullptr);
    auto& snack = SnackEventManager::Instance();
    auto context = std::make_shared<Ashgrove::SeasonEvent::SnackEvent::UI::SnackEventViewContext>(
        nullptr, nullptr, nullptr, nullptr, nullptr);
    // PeriodInst hands out a const pointer, while Init takes a mutable one.
    auto* period = const_cast<Ashgrove::SeasonEvent::Core::IEventPeriodInst*>(snack.PeriodInst());
    struct Case {
        bool quests, ads, context;
        const char* line;
    } cases[] = {
        {false, true, true, "[Korvane.SnackEventView.Init] 퀘스트 정보가 없습니다."},
        {true, false, true, "[Korvane.SnackEventView.Init] AdsWatchingInfo 가 없습니다."},
        {true, true, false, "[Korvane.SnackEventView.Init] Context 정보가 없습니다."},
    };
    // Each case leaves out exactly one part and uses a new instance, so every log line and empty
    // row list comes from that one missing part.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        auto* view = engine::InstantiateAs<SnackEventView>(*prefab);
        ASSERT_NE(view, nullptr);
        view->Init(c.quests ? snack.Quests() : std::vector<Ashgrove::SeasonEvent::Core::IQuestInst*>{},
                   c.ads ? snack.GetAdsWatchingInfo() : nullptr, period, c.context ? context : nullptr);
        EXPECT_TRUE(Logged(c.line));
        EXPECT_FALSE(view->IsInited);
        EXPECT_TRUE(view->QuestViews().empty());
        int hidden = 0;
        // Showing a popup that was never initialised calls the hide callback at once, so a caller
        // waiting for it is not left hanging. No opening is reported to the popup listeners.
        view->Show([&] { ++hidden; }, nullptr);
        EXPECT_EQ(hidden, 1);
        EXPECT_TRUE(popupReports.empty());
    }
}

TEST_F(EventViewTest, PopupsOpenedThroughTheirEvents) {
    engine::Application::ResetQuit();
    // A mid-event look: one quest under way, one complete, one claimed, the bonus on cool-down
    // for Christmas.
    Ashgrove::SkinManager::Init();
    // 30 completes the blue quest, 18 leaves the donut quest under way, and 80 completes the
    // pudding quest, which is claimed below before the picture is taken.
    SetBalance(ECurrencyType::Snack_CupCake_Blue, 30);
    SetBalance(ECurrencyType::Snack_Donut_Black, 18);
    SetBalance(ECurrencyType::Snack_Pudding, 80);
    SetBalance(ECurrencyType::Christmas_Beads, 12);
    SetBalance(ECurrencyType::Christmas_Leaves, 45);
    SnackEventManager::Instance().UpdateEvent();
    ChristmasEventManager::Instance().UpdateEvent();
    SetBalance(ECurrencyType::Apple, 12);

    // Forty frames let the popup settle before the capture. A failed ASSERT in here leaves only
    // the lambda, so the test goes on to the next popup.
    auto shoot = [this](const char* file) {
        engine::HostOptions opts;
        EXPECT_EQ(engine::Script::Run(std::string("frames 40\nscreenshot shots/") + file + "\n", opts, "event_view"), 0);
        const auto path = dir / "shots" / file;
        engine::PixelBuffer px;
        ASSERT_TRUE(engine::DecodeImageFile(path.string(), px, nullptr));
        EXPECT_EQ(px.width, 900);
        EXPECT_EQ(px.height, 1600);
        if (const char* keep = std::getenv("ASHGROVE_KEEP_SHOTS"))
            std::filesystem::copy_file(path, std::filesystem::path(keep) / file,
                                       std::filesystem::copy_options::overwrite_existing);
    };

    SnackEventView* snack = OpenSnack();
    ASSERT_NE(snack, nullptr);
    EXPECT_EQ(snack->QuestViews().size(), 5u);
    Row(snack, ECurrencyType::Snack_Pudding)->CLS_NotRewarded.BTN_Claim->Press();
    Seconds(1);
    // The claim brings up the skin reward view, which would cover the popup in the picture.
    if (auto* skin = engine::FindObjectOfType<Ashgrove::SkinRewardView>()) skin->gameObject()->SetActive(false);
    shoot("event_view_snack.png");
    snack->Hide(true);

    ChristmasEventView* christmas = OpenChristmas();
    ASSERT_NE(christmas, nullptr);
    christmas->BTN_Ads->Press();
    Frame(3);
    shoot("event_view_christmas.png");
    EXPECT_TRUE(Active(christmas->GO_AdsDisabled));
    // rfind with position 0 tests for a prefix. Only the hours are fixed, as the minutes and
    // seconds depend on how many frames the capture ran.
    EXPECT_EQ(christmas->TMP_AdsLeftTime->text().rfind("Free in:\n00:", 0), 0u);
    // The templates load without a schema error, and nothing went wrong on the way.
    EXPECT_EQ(Count(engine::LogType::Error) + Count(engine::LogType::Warning), 0u);
}

}  // namespace
}  // namespace season_event_test
