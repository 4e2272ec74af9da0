// A season event's quests, entry price, reward claims and popups, in both configurations.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "appcore/Analytics/AnalyticsHelper.h"
#include "appcore/Core/ExtensionMethod.h"
#include "engine/core/Find.h"
#include "screens/Skin/SkinRewardView.h"
#include "tests/season_event/EventViewFake.h"
#include "tests/season_event/SeasonEventFixture.h"

namespace season_event_test {
namespace {

using Ashgrove::SeasonEvent::Core::EQuestState;
using Ashgrove::SeasonEvent::Core::EventManager;
using Ashgrove::SeasonEvent::Core::IQuestInst;

// Tests drive the Snack and Christmas managers mostly through balances: SetBalance() changes the
// currency store, UpdateEvent() carries the balance over to the quests, and QuestFile() shows what
// was saved. Managers read the static tables and the saved files when they are made, so tests
// prepare both first and use Restart() to have them read again.
class EventLogicTest : public SeasonEventTest {
protected:
    void SetUp() override {
        SeasonEventTest::SetUp();
        At(DateTime(2026, 12, 22, 8, 0, 0));  // both events live
    }
    // Gives null when the event has no quest for the currency; the tests use the result without
    // asking, so they pass currencies that have a quest row. The pointer belongs to the event and
    // is looked up anew after a Restart().
    static IQuestInst* QuestOf(EventManager& event, ECurrencyType type) {
        for (IQuestInst* q : event.Quests())
            if (q->CurrencyTypeEnum() == type) return q;
        return nullptr;
    }
    // The file is named after the currency's number, such as "_201" for Snack_CupCake_Blue.
    // Damaged text gives a discarded value instead of an exception.
    nlohmann::json QuestFile(ECurrencyType type) const {
        return nlohmann::json::parse(Decoded("_" + std::to_string(static_cast<int>(type))), nullptr, false);
    }
};

TEST_F(EventLogicTest, QuestsAreReadFromTheSheetInOrder) {
    auto& snack = SnackEventManager::Instance();
    ASSERT_EQ(snack.Quests().size(), 5u);
    const ECurrencyType order[] = {ECurrencyType::Snack_CupCake_Blue, ECurrencyType::Snack_Donut_Black,
                                   ECurrencyType::Snack_Donut_Pink, ECurrencyType::Snack_Pudding,
                                   ECurrencyType::Snack_CupCake_Pink};
    const int targets[] = {30, 45, 60, 80, 100};
    for (int i = 0; i < 5; ++i) {
        IQuestInst* q = snack.GetQuestWithIndex(i);
        ASSERT_NE(q, nullptr);
        EXPECT_EQ(q->CurrencyTypeEnum(), order[i]);
        EXPECT_EQ(q->TargetAmount(), targets[i]);
        EXPECT_EQ(q->RewardSkinId(), 501 + i);
        EXPECT_EQ(q->CurrentAmount(), 0);
        EXPECT_EQ(q->QuestStateEnum(), EQuestState::Live);
    }
    EXPECT_EQ(snack.GetQuestWithIndex(0)->QuestName(), "Blue Cupcake");
    EXPECT_NE(snack.GetQuestWithIndex(0)->RewardIconSprite(), nullptr);  // Skin/Thumb/Skin_501
    // Indexes run from 0 to 4; just outside on either side the event answers with null rather than
    // throwing.
    EXPECT_EQ(snack.GetQuestWithIndex(-1), nullptr);
    EXPECT_EQ(snack.GetQuestWithIndex(5), nullptr);
    EXPECT_EQ(snack.PriceCurrencyTypeEnum(), ECurrencyType::Apple);
    EXPECT_EQ(snack.PriceOfEventGameStart(), 5);
    EXPECT_TRUE(snack.IsDailyPopupOn());
    EXPECT_EQ(snack.CurrencyTypeEnum(), ECurrencyType::Apple);
    EXPECT_EQ(snack.EventStartDate(), DateTime(2026, 12, 20));
    EXPECT_EQ(snack.EventEndDate(), DateTime(2027, 1, 20));
    EXPECT_TRUE(Logged("[Korvane.SnackEventManager.Init] new quest. type: Snack_CupCake_Blue,  cur: 0,  tar: 30,  state: Live"));
}

TEST_F(EventLogicTest, AQuestFollowsItsCurrencyUntilComplete) {
    auto& snack = SnackEventManager::Instance();
    IQuestInst* quest = QuestOf(snack, ECurrencyType::Snack_CupCake_Blue);  // target 30
    // Up to completion the quest copies the balance, downwards too: 20, then 12. A balance of 35
    // is cut to the target of 30 and completes the quest, and from there on neither 70 nor 0
    // changes it. Each row builds on the state the row before left, so their order matters.
    struct Step {
        int balance, amount;
        EQuestState state;
    } steps[] = {
        {20, 20, EQuestState::Live},
        {12, 12, EQuestState::Live},  // a fallen balance pulls the quest down
        {12, 12, EQuestState::Live},
        {35, 30, EQuestState::Complete},
        {70, 30, EQuestState::Complete},
        {0, 30, EQuestState::Complete},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.balance);
        SetBalance(ECurrencyType::Snack_CupCake_Blue, s.balance);
        snack.UpdateEvent();
        EXPECT_EQ(quest->CurrentAmount(), s.amount);
        EXPECT_EQ(quest->QuestStateEnum(), s.state);
        EXPECT_EQ(QuestFile(ECurrencyType::Snack_CupCake_Blue),
                  nlohmann::json({{"snack_ca", std::to_string(s.amount)},
                                  {"snack_qs", std::to_string(static_cast<int>(s.state))}}));
    }
    EXPECT_EQ(snack.CompletedQuestCount(), 1);
    // The completed quest's currency is no longer offered for a video.
    for (ECurrencyType c : snack.GetAdsWatchingInfo()->Candidates()) EXPECT_NE(c, ECurrencyType::Snack_CupCake_Blue);
    // Christmas quests are not touched by the Snack update, and keep their own file keys.
    SetBalance(ECurrencyType::Christmas_Beads, 9);
    snack.UpdateEvent();
    // Christmas holds a balance of 9 by now, yet its quest stays at 0 until the event's own
    // UpdateEvent() runs.
    EXPECT_EQ(QuestOf(ChristmasEventManager::Instance(), ECurrencyType::Christmas_Beads)->CurrentAmount(), 0);
    ChristmasEventManager::Instance().UpdateEvent();
    EXPECT_EQ(QuestFile(ECurrencyType::Christmas_Beads), nlohmann::json({{"ca", "9"}, {"qs", "1"}}));
}

TEST_F(EventLogicTest, QuestProgressSurvivesARestart) {
    // 45 is exactly the target of Snack_Donut_Black, so reaching the target is enough to complete;
    // 7 of 60 leaves the other quest Live. Having one of each shows that both state and amount
    // come back from the files.
    SetBalance(ECurrencyType::Snack_Donut_Black, 45);
    SetBalance(ECurrencyType::Snack_Donut_Pink, 7);
    SnackEventManager::Instance().UpdateEvent();
    Restart();
    auto& snack = SnackEventManager::Instance();
    EXPECT_EQ(QuestOf(snack, ECurrencyType::Snack_Donut_Black)->QuestStateEnum(), EQuestState::Complete);
    EXPECT_EQ(QuestOf(snack, ECurrencyType::Snack_Donut_Pink)->CurrentAmount(), 7);
    EXPECT_EQ(snack.CompletedQuestCount(), 1);
    EXPECT_TRUE(Logged("[Korvane.SnackEventManager.Init] Add ignore Type: Snack_Donut_Black"));
    for (ECurrencyType c : snack.GetAdsWatchingInfo()->Candidates()) EXPECT_NE(c, ECurrencyType::Snack_Donut_Black);
}

TEST_F(EventLogicTest, DamagedQuestFilesStartTheQuestAfresh) {
    // Amount and state are judged apart. "twelve" with state "2" gives a Complete quest with
    // amount 0, while states "0" and "9" fall back to Live and the amount of 12 stays. 999 is cut
    // to the target of 30 and -5 is raised to 0.
    struct Case {
        const char* what;
        const char* content;
        int amount;
        EQuestState state;
        bool reported;    // one error line
        // An amount that was read but lies outside 0 to the target is corrected and reported, with
        // the file left in place; the other reported cases are moved to a ".bad" file. Plain
        // numbers instead of strings are accepted without a report.
        bool movedAside;  // could not be read whole
    } cases[] = {
        {"not an object", R"(["snack_ca", "10"])", 0, EQuestState::Live, true, true},
        {"not json", "{\"snack_ca\":", 0, EQuestState::Live, true, true},
        {"empty", "", 0, EQuestState::Live, true, true},
        {"numbers as numbers", R"({"snack_ca": 12, "snack_qs": 1})", 12, EQuestState::Live, false, false},
        {"unknown state", R"({"snack_ca": "12", "snack_qs": "0"})", 12, EQuestState::Live, true, true},
        {"state out of range", R"({"snack_ca": "12", "snack_qs": "9"})", 12, EQuestState::Live, true, true},
        {"amount not a number", R"({"snack_ca": "twelve", "snack_qs": "2"})", 0, EQuestState::Complete, true, true},
        {"amount past the target", R"({"snack_ca": "999", "snack_qs": "2"})", 30, EQuestState::Complete, true, false},
        {"negative amount", R"({"snack_ca": "-5", "snack_qs": "1"})", 0, EQuestState::Live, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Restart();
        lines.clear();
        WriteEncoded("_201", c.content);
        IQuestInst* q = QuestOf(SnackEventManager::Instance(), ECurrencyType::Snack_CupCake_Blue);
        EXPECT_EQ(q->CurrentAmount(), c.amount);
        EXPECT_EQ(q->QuestStateEnum(), c.state);
        EXPECT_EQ(Count(engine::LogType::Error, "[Korvane.SnackEvent.QuestInst] \"_201\""), c.reported ? 1u : 0u);
        const std::string bad = In(Korvane::Core::ExtensionMethod::EncodeToBase64("_201") + ".bad");
        EXPECT_EQ(std::filesystem::exists(bad), c.movedAside);
        // Removed so that the next case's check sees its own result; the quest file itself is
        // overwritten in each round.
        std::filesystem::remove(bad);
    }
}

TEST_F(EventLogicTest, UnusableQuestRowsAreLeftOut) {
    LoadStatics([](auto& snack, auto&, auto&, auto&) {
        SetKey(snack, "quest1_currency_id", nullptr);
        SetKey(snack, "quest2_currency_id", "999");
        SetKey(snack, "quest3_target_value", "-2147483648");
        // Of the two rows for 204 the first is kept. The test can tell because quest 4 is the one
        // that loses its thumbnail, and the quest left over has no icon.
        SetKey(snack, "quest5_currency_id", "204");  // the same currency as quest 4
        SetKey(snack, "quest4_reward_thumb", nullptr);
        SetKey(snack, "cost_currency_id", nullptr);
        SetKey(snack, "cost_currency_price", "-5");
    });
    auto& snack = SnackEventManager::Instance();
    ASSERT_EQ(snack.Quests().size(), 1u);
    EXPECT_EQ(snack.Quests()[0]->CurrencyTypeEnum(), ECurrencyType::Snack_Pudding);
    EXPECT_EQ(snack.Quests()[0]->RewardIconSprite(), nullptr);
    EXPECT_TRUE(Logged("[Korvane.SnackEventManager.Init] 손상된 값 발견. key: quest1_currency_id"));
    EXPECT_TRUE(Logged("[Korvane.SnackEventManager.Init] 지원하지 않는 재화 타입. key: quest2_currency_id,  currency: 999"));
    EXPECT_TRUE(Logged("[Korvane.SnackEventManager.Init] 손상된 값 발견. key: quest3_target_value"));
    EXPECT_TRUE(Logged("[Korvane.SnackEventManager.Init] 이벤트 재화 타입을 찾을 수 없습니다. id: 0"));
    EXPECT_EQ(snack.PriceCurrencyTypeEnum(), ECurrencyType::Unknown);
    EXPECT_EQ(snack.PriceOfEventGameStart(), INT_MAX);  // a negative price never pays the player
    // The quest that is left still works: 80 is its target, so one update completes it.
    SetBalance(ECurrencyType::Snack_Pudding, 80);
    snack.UpdateEvent();
    EXPECT_EQ(snack.CompletedQuestCount(), 1);
}

TEST_F(EventLogicTest, StartingAMatchPaysThePriceOrOpensTheShop) {
    engine::SceneManager::SetBuildList({{"Main", [](engine::Scene&) {}}, {"Snack", [](engine::Scene&) {}},
                                        {"Christmas", [](engine::Scene&) {}}});
    // The listener is a plain function pointer, made by the +, and such a lambda cannot capture;
    // the counter therefore has to be static. It would keep its value if the test ran again, so it
    // is set back to 0.
    static int sceneChanges = 0;
    sceneChanges = 0;
    Ashgrove::SceneChangeHelper::AddListner(+[] { ++sceneChanges; });
    int shops = 0;
    // Opening the shop at the wrong place adds 100 instead of 1, so the check for a difference of
    // exactly 1 catches it along with a missing or doubled call.
    Ashgrove::UI::LobbyLinks::ShowShop = [&](auto, bool atCurrency) { shops += atCurrency ? 1 : 100; };
    struct Case {
        int balance;
        bool started;
        int after;
    } cases[] = {{4, false, 4}, {5, true, 0}, {12, true, 7}};
    // With a price of 5, a balance of 4 is left untouched and opens the shop, 5 is just enough and
    // leaves 0, and 12 leaves 7. Both events charge Apple, so the balance is set again for each.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.balance);
        for (EventManager* event : {static_cast<EventManager*>(&SnackEventManager::Instance()),
                                    static_cast<EventManager*>(&ChristmasEventManager::Instance())}) {
            SetBalance(ECurrencyType::Apple, c.balance);
            const int changes = sceneChanges, shopsBefore = shops;
            std::vector<bool> answers;
            event->OnTryStartIngame([&](bool ok) { answers.push_back(ok); });
            EXPECT_EQ(answers, std::vector<bool>{c.started});
            EXPECT_EQ(Balance(ECurrencyType::Apple), c.after);
            EXPECT_EQ(sceneChanges - changes, c.started ? 1 : 0);
            EXPECT_EQ(shops - shopsBefore, c.started ? 0 : 1);
        }
    }
    EXPECT_GE(Count(engine::LogType::Log, "[Korvane.SnackEvent.AdsWatchingInfo_Snack.CalcCurrentReward] type: "), 3u);
}

TEST_F(EventLogicTest, NoMatchStartsWithoutAReadablePriceOrOutsideTheLivePeriod) {
    engine::SceneManager::SetBuildList({{"Main", [](engine::Scene&) {}}, {"Snack", [](engine::Scene&) {}},
                                        {"Christmas", [](engine::Scene&) {}}});
    static int sceneChanges = 0;
    sceneChanges = 0;
    Ashgrove::SceneChangeHelper::AddListner(+[] { ++sceneChanges; });
    int shops = 0;
    Ashgrove::UI::LobbyLinks::ShowShop = [&](auto, bool) { ++shops; };
    const struct {
        const char* name;
        const char* price;
        DateTime today;
        const char* logged;
    } cases[] = {
        {"a price that is not a number", "abc", DateTime(2026, 12, 22, 10, 0, 0),
         "[Korvane.SnackEventManager.Init] entry price \"abc\" is not a whole number; the event cannot be entered"},
        {"a price with text after it", "5 apples", DateTime(2026, 12, 22, 10, 0, 0),
         "[Korvane.SnackEventManager.Init] entry price \"5 apples\" is not a whole number; the event cannot be entered"},
        {"the reward-claim days after the end", "5", DateTime(2027, 1, 21, 10, 0, 0),
         "[Korvane.SnackEventManager.OnTryStartIngame] the event is not live; no match starts"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LoadStatics([&](auto& snack, auto&, auto&, auto&) { SetKey(snack, "cost_currency_price", c.price); });
        // The price is read when the manager is made, so the managers are dropped after the new
        // table is loaded; otherwise the price of the round before would remain.
        SeasonEventManager::ResetForTests();
        At(c.today);
        // Thirty apples would pay a price of 5, so the refusal cannot come from a lack of them. No
        // shop may open here either, unlike a request with too few apples.
        SetBalance(ECurrencyType::Apple, 30);
        auto& snack = SnackEventManager::Instance();
        std::vector<bool> answers;
        snack.OnTryStartIngame([&](bool ok) { answers.push_back(ok); });
        EXPECT_EQ(answers, std::vector<bool>{false});
        EXPECT_TRUE(Logged(c.logged));
        EXPECT_EQ(Balance(ECurrencyType::Apple), 30);
        EXPECT_EQ(sceneChanges, 0);
        EXPECT_EQ(shops, 0);
    }
}

TEST_F(EventLogicTest, ClaimingACompleteQuestGivesAndDressesTheSkin) {
    Ashgrove::SkinManager::Init();
    auto& snack = SnackEventManager::Instance();
    IQuestInst* quest = QuestOf(snack, ECurrencyType::Snack_CupCake_Blue);
    std::vector<bool> answers;

    snack.OnTryGetReward(quest, [&](bool ok) { answers.push_back(ok); });  // still live
    EXPECT_TRUE(Logged("[Korvane.SnackEventManager.OnTryGetReward] 완료 되지 않은데 보상 요청함. questType: Snack_CupCake_Blue"));
    EXPECT_FALSE(Ashgrove::Skin::SkinShopManager::HasSkin(501));

    SetBalance(ECurrencyType::Snack_CupCake_Blue, 30);
    snack.UpdateEvent();
    snack.OnTryGetReward(quest, [&](bool ok) { answers.push_back(ok); });
    EXPECT_EQ(answers, (std::vector<bool>{false, true}));
    EXPECT_TRUE(Ashgrove::Skin::SkinShopManager::HasSkin(501));
    EXPECT_EQ(Ashgrove::SkinManager::EquipSkinId(), 501);
    // Claiming moves the state from Complete to Rewarded, saved as "3". CompletedQuestCount()
    // still counts the quest, and a further claim on it is refused below.
    EXPECT_EQ(quest->QuestStateEnum(), EQuestState::Rewarded);
    EXPECT_EQ(QuestFile(ECurrencyType::Snack_CupCake_Blue), nlohmann::json({{"snack_ca", "30"}, {"snack_qs", "3"}}));
    EXPECT_EQ(snack.CompletedQuestCount(), 1);
    auto* popup = engine::FindObjectOfType<Ashgrove::SkinRewardView>(true);
    ASSERT_NE(popup, nullptr);

    snack.OnTryGetReward(quest, [&](bool ok) { answers.push_back(ok); });  // paid once only
    EXPECT_EQ(answers.back(), false);
    EXPECT_EQ(engine::FindObjectsOfType<Ashgrove::SkinRewardView>(true).size(), 1u);

    // A quest that is not the event's own is refused.
    auto& christmas = ChristmasEventManager::Instance();
    christmas.OnTryGetReward(snack.GetQuestWithIndex(1), [&](bool ok) { answers.push_back(ok); });
    EXPECT_EQ(answers.back(), false);
    EXPECT_TRUE(Logged("[Korvane.ChristmasEventManager.OnTryGetReward] 완료 되지 않았는데 보상 요청함. questType: Snack_Donut_Black"));
}

TEST_F(EventLogicTest, PopupThroughItsView) {
    FakeViewFactory factory;
    // The factory has to be in place before ShowPopup(), which makes the view on the first request
    // and keeps it for later ones.
    SnackEventManager::ViewFactory = factory.Make();
    auto& snack = SnackEventManager::Instance();
    int hidden = 0;
    std::vector<bool> closes;
    snack.ShowPopup([&] { ++hidden; }, [&](bool started) { closes.push_back(started); });
    ASSERT_NE(factory.view, nullptr);
    FakeEventView* view = factory.view;
    EXPECT_EQ(view->inits, 1);
    EXPECT_EQ(view->quests.size(), 5u);
    EXPECT_EQ(view->ads, snack.GetAdsWatchingInfo());
    ASSERT_TRUE(view->context);
    EXPECT_NE(dynamic_cast<Ashgrove::SeasonEvent::SnackEvent::UI::SnackEventViewContext*>(view->context.get()), nullptr);
    EXPECT_EQ(view->context->OnGetPriceOfEventGameStart(), 5);
    SetBalance(ECurrencyType::Snack_Pudding, 3);
    EXPECT_EQ(view->context->OnTryGetCurrentCurrencyAmount(ECurrencyType::Snack_Pudding), 3);
    // The fake view has closed at once here, so the hidden callback has already run. The close
    // callback is handed to the view instead, and the test calls it in the view's place, with true
    // for a started match.
    EXPECT_EQ(hidden, 1);
    ASSERT_TRUE(view->lastClose);
    view->lastClose(true);
    EXPECT_EQ(closes, std::vector<bool>{true});
    EXPECT_EQ(engine::PlayerPrefs::GetString("snack_popup_date"), "12/22/2026 8:00:00 AM");

    // Shown: a second request does nothing; Hide goes to the view.
    view->closeAtOnce = false;
    snack.ShowPopup(nullptr, nullptr);
    EXPECT_TRUE(snack.IsShown());
    snack.ShowPopup(nullptr, nullptr);
    // Two shows: the first popup and the one after closeAtOnce was switched off. The third request
    // came while the popup was up and is dropped; likewise the second Hide() below finds nothing
    // shown and does not reach the view.
    EXPECT_EQ(view->shows, 2);
    snack.Hide(true);
    EXPECT_TRUE(view->lastHideImmediate);
    EXPECT_FALSE(snack.IsShown());
    snack.Hide();
    EXPECT_EQ(view->hides, 1);
    EXPECT_EQ(factory.calls, 1);  // made once, kept

    // Christmas keeps its popup's close callback to itself.
    FakeViewFactory christmasFactory;
    ChristmasEventManager::ViewFactory = christmasFactory.Make();
    ChristmasEventManager::Instance().ShowPopup(nullptr, [&](bool) { closes.push_back(false); });
    ASSERT_NE(christmasFactory.view, nullptr);
    EXPECT_FALSE(christmasFactory.view->lastClose);
    EXPECT_NE(engine::PlayerPrefs::GetString("k_l_p_d"), "");
}

TEST_F(EventLogicTest, WithoutAPopupTheEventAnswersAtOnce) {
    auto& snack = SnackEventManager::Instance();
    int hidden = 0;
    snack.ShowPopup([&] { ++hidden; }, nullptr);  // no popup in the game yet
    EXPECT_EQ(hidden, 1);
    EXPECT_FALSE(snack.IsShown());
    EXPECT_EQ(Count(engine::LogType::Error), 0u);
    // No date is saved when nothing was shown, so a missing popup does not use up the day's
    // automatic opening.
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("snack_popup_date"));

    FakeViewFactory factory;
    factory.fail = true;  // its template is missing
    SnackEventManager::ViewFactory = factory.Make();
    snack.ShowPopup([&] { ++hidden; }, nullptr);
    snack.ShowPopup([&] { ++hidden; }, nullptr);
    EXPECT_EQ(hidden, 3);
    // A failed view is not remembered: both requests call the factory and log one error each, and
    // the caller's hidden callback still runs, which brings the count from 1 to 3.
    EXPECT_EQ(factory.calls, 2);  // tried again
    EXPECT_EQ(Count(engine::LogType::Error,
                    "[Korvane.SnackEventManager.CreateView] 뷰를 생성하지 못했습니다. path: SeasonEvent/UI/SnackEventView"),
              2u);
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("snack_popup_date"));
}

TEST_F(EventLogicTest, TheDailyPopupOpensOncePerCalendarDay) {
    LoadStatics([](auto& snack, auto&, auto&, auto&) {  // a long event, to see a second year
        SetKey(snack, "event_end_date", "2027.12.31");
        SetKey(snack, "reward_last_date", "2027.12.31");
    });
    FakeViewFactory factory;
    SnackEventManager::ViewFactory = factory.Make();
    // Calendar days count, not hours: five seconds past midnight on the 23rd is a new day, though
    // the last opening was just 16 hours before, at 8:00 on the 22nd.
    struct Step {
        DateTime now;
        bool byButton;  // opened from the lobby's button instead
        bool shown;
    } steps[] = {
        {DateTime(2026, 12, 22, 8, 0, 0), false, true},
        {DateTime(2026, 12, 22, 20, 0, 0), false, false},
        {DateTime(2026, 12, 23, 0, 0, 5), false, true},
        {DateTime(2026, 12, 24, 7, 0, 0), true, true},
        {DateTime(2026, 12, 24, 19, 0, 0), false, false},  // the button's opening counted
        {DateTime(2027, 12, 24, 9, 0, 0), false, true},    // the same day a year later is another day
    };
    int shows = 0;
    for (const Step& s : steps) {
        SCOPED_TRACE(s.now.ToString());
        At(s.now);
        // Each step starts with new managers, so the date of the last opening has to come from the
        // saved preferences. It also means one factory call for each popup shown, which is what
        // the running total below relies on.
        Restart();
        factory.view = nullptr;
        auto& snack = SnackEventManager::Instance();
        if (s.byButton)
            snack.ShowPopup(nullptr, nullptr);
        else
            snack.ShowTodayPopup();
        shows += s.shown ? 1 : 0;
        EXPECT_EQ(factory.calls, shows);
    }
    EXPECT_TRUE(Logged("Daily Event Popup True"));
    // 24 December is day 358 in both 2026 and 2027, neither being a leap year. A check of the day
    // number alone would refuse the last step, so the year has to count as well.
    EXPECT_TRUE(Logged("금일 팝업 요청, 현재일: 358  이전 오픈일: 358 "));
    EXPECT_TRUE(Logged("오늘의 첫 이벤트 팝업을 보여줍니다."));
}

TEST_F(EventLogicTest, TheDailyPopupNeedsTheRemoteSwitch) {
    // The cast gives the list a single element type, const char*; a bare nullptr would not fit it.
    // The null value stands for a missing row, and like "0" and "2" it leaves the daily popup
    // switched off.
    for (const char* value : {"0", "2", static_cast<const char*>(nullptr)}) {
        LoadStatics([value](auto&, auto&, auto& remote, auto&) { SetKey(remote, "EVENT_POPUP", value); });
        Restart();
        FakeViewFactory factory;
        ChristmasEventManager::ViewFactory = factory.Make();
        ChristmasEventManager::Instance().ShowTodayPopup();
        EXPECT_EQ(factory.calls, 0) << (value ? value : "no row");
        EXPECT_TRUE(Logged("Daily Event Popup False"));
    }
}

TEST_F(EventLogicTest, LinksReachTheEvents) {
    Ashgrove::SeasonEvent::SeasonEventLinks::Install();
    using Ashgrove::UI::LobbyLinks;
    ASSERT_TRUE(LobbyLinks::IsAnyEventOnLive);
    EXPECT_TRUE(LobbyLinks::IsAnyEventOnLive());
    EXPECT_TRUE(LobbyLinks::Snack.IsLiveOrInEarningReward());
    // The end dates' own days are live: the lobby counts to the midnight after them.
    EXPECT_EQ(LobbyLinks::Snack.LiveUntil(), DateTime(2027, 1, 21));
    EXPECT_EQ(LobbyLinks::Christmas.LiveUntil(), DateTime(2027, 1, 6));
    EXPECT_EQ(LobbyLinks::Christmas.PriceOfEventGameStart(), 5);
    FakeViewFactory factory;
    SnackEventManager::ViewFactory = factory.Make();
    LobbyLinks::Snack.ShowPopup(nullptr, nullptr);
    EXPECT_EQ(factory.calls, 1);
    auto& sources = Korvane::Tidewell::Analytics::AnalyticsHelper::Sources;
    ASSERT_TRUE(sources.LiveEventCompletedQuestCount);
    SetBalance(ECurrencyType::Snack_Pudding, 100);
    SnackEventManager::Instance().UpdateEvent();
    // 100 is past Pudding's target of 80, so one quest counts. Outside both events the source
    // gives no value at all rather than 0, so a day without an event can be told from an event
    // without a completed quest.
    EXPECT_EQ(sources.LiveEventCompletedQuestCount(), std::optional<int32_t>(1));
    Restart();
    At(DateTime(2026, 6, 1, 12, 0, 0));
    EXPECT_EQ(sources.LiveEventCompletedQuestCount(), std::nullopt);
    EXPECT_FALSE(LobbyLinks::IsAnyEventOnLive());
    // Sources is static and outlives this test; the function is taken out so that code run later
    // does not ask the events through it.
    sources.LiveEventCompletedQuestCount = nullptr;
}

}  // namespace
}  // namespace season_event_test
