// The season-event mode: the opening (fade, countdown, the 7.5 s until the HUD is complete), the
// phases and their tuning, the collectibles' own timer, the in-match interstitial, the end at the
// player's death and what each moment records; and the shipped tuning assets.
#include <algorithm>

#include "engine/resources/Template.h"
#include "engine/runtime/PlatformConfig.h"
#include "gameplay/Items/ObjectManager.h"
#include "tests/gameplay/EventMatchFixture.h"

namespace match_test {
namespace {

using Ashgrove::EGameMode;
using Ashgrove::EGameState;
using Ashgrove::EventModeData;
using Ashgrove::GameItem;
using Ashgrove::GameItemType;
using Ashgrove::UserData;
using Ashgrove::SeasonEvent::ECurrencyType;

// Plays whole season-event matches and checks what they leave behind: HUD calls, calls to the
// linked screens, log lines, counters, analytics events and quest progress. A test sets up the
// sheets, builds the manager for a mode, brings it to Ready and lets the countdown end before it
// steps time with Seconds. The fade and countdown callbacks are fired by hand, so the test decides
// when the opening moves on. Some tests tear the fixture down and set it up again to play a second
// match from a fresh state.
constexpr ECurrencyType kChristmasQuestCurrency = static_cast<ECurrencyType>(101);

class MatchEventTest : public EventMatchFixture {
protected:
    // The platform settings are global, so they are cleared here, before the base fixture goes,
    // and an ad made to fail does not carry over to another test.
    void TearDown() override {
        engine::PlatformConfig::Clear();
        EventMatchFixture::TearDown();
    }
    // Balances the quests have not counted yet: 7 puddings and 3 of the first Christmas currency.
    static void Balances() {
        auto& store = Ashgrove::SeasonEvent::CurrencyManager::Instance();
        store.TryAddCurrencyValue(ECurrencyType::Snack_Pudding, 7);
        store.TryAddCurrencyValue(kChristmasQuestCurrency, 3);
        // Gaining currency does not move a quest by itself. Starting at 0 lets a later 7 be
        // credited to the end of the match.
        ASSERT_EQ(season_event_test::SnackQuest(ECurrencyType::Snack_Pudding), 0);
    }
    // Compares whole lines, so a longer line that merely contains the text is not counted.
    int CountLogged(const std::string& exact) const {
        return static_cast<int>(std::count_if(lines.begin(), lines.end(), [&](const auto& l) { return l.text == exact; }));
    }
    int Count(const std::vector<std::string>& v, const std::string& s) const {
        return static_cast<int>(std::count(v.begin(), v.end(), s));
    }
    // Collectibles lying on the field (feed and boost items left out).
    int OnField() const {
        // Idle children are skipped, and the type test relies on the enum's order, with the
        // collectibles from Beads upwards. A new boost item placed after Beads would be counted as
        // a collectible.
        int n = 0;
        for (int i = 0; i < items->childCount(); ++i)
            if (auto* item = items->GetChild(i)->gameObject()->GetComponent<GameItem>();
                item && item->gameObject()->activeSelf() && item->Type() >= GameItemType::Beads)
                ++n;
        return n;
    }
};

TEST_F(MatchEventTest, TheOpeningFadesInCountsDownStartsAndCompletesTheHudAfterSevenAndAHalfSeconds) {
    DefaultSheets();
    BuildEvent(EGameMode::Snack);
    Ready();
    EXPECT_EQ(State(), EGameState::Ready);
    // The HUD is set up and hidden at once, so it does not show during the fade and the countdown.
    EXPECT_EQ(hud, (std::vector<std::string>{"Init", "Hide"}));
    EXPECT_EQ(links, (std::vector<std::string>{"LobbyHide", "Fade(1, False)"}));
    // Exactly one of the two backgrounds is shown; which one is left open.
    EXPECT_NE(bg1->activeSelf(), bg2->activeSelf());
    EXPECT_EQ(event->Phase(), 0);
    EXPECT_FLOAT_EQ(event->PhaseTime(), 30.0f);
    // The timer starts ten seconds below zero, which delays the first collectible but not the
    // later ones.
    EXPECT_FLOAT_EQ(event->EventSpawnTimer(), -10.0f);
    EXPECT_TRUE(Logged("1 페이즈"));

    // The countdown comes when the screen is clear; the match waits for its end.
    fadeDone();
    EXPECT_EQ(links.back(), "CountDownStart");
    // These two seconds pass in Ready: they count toward the HUD's 7.5 s but not toward the
    // playing time.
    Seconds(2);
    EXPECT_EQ(State(), EGameState::Ready);
    EXPECT_EQ(player->startCount, 0);
    countDownDone();
    EXPECT_EQ(State(), EGameState::Playing);
    EXPECT_EQ(Count(hud, "OnStartDelay"), 1);
    EXPECT_EQ(player->startCount, 1);
    EXPECT_TRUE(player->moving);
    EXPECT_EQ(UserData::EventAttemptCount, 1);
    EXPECT_EQ(UserData::TotalEventAttemptCount, 1);
    EXPECT_EQ(UserData::TotalAttemptCount, 1);
    EXPECT_EQ(UserData::CurrentStageAttemptCount, 0);  // the main mode's counters stay
    EXPECT_EQ(DesignEvents(), (std::vector<std::string>{"Snack:PC"}));

    // 7.5 s from the countdown's start, 2 s of which passed before the match began.
    Seconds(5);
    // 2 + 5 = 7 s since the countdown began, still short of 7.5; one more second passes it.
    EXPECT_EQ(Count(hud, "OnEndDelay"), 0);
    Seconds(1);
    EXPECT_EQ(Count(hud, "OnEndDelay"), 1);
    EXPECT_EQ(links.back(), "MiddleBarHide");
    // Only the 5 + 1 s after the countdown are play time, not the full 8. The main mode's own play
    // time stays at zero.
    EXPECT_NEAR(UserData::EventTryPlaytime, 6.0f, 1e-4f);
    EXPECT_NEAR(UserData::TotalEventPlaytime, 6.0f, 1e-4f);
    EXPECT_FLOAT_EQ(UserData::TryPlayTime, 0.0f);
}

TEST_F(MatchEventTest, ThePlayersDeathEndsTheMatchOnceAndStopsTheOpeningWait) {
    DefaultSheets();
    BuildEvent(EGameMode::Snack);
    ReadyAndStart();
    // Dying after 3 s leaves the opening's 7.5 s wait pending, so the test can show that the end
    // cancels it.
    Seconds(3);
    player->level = 37;
    // Cleared so that the list below holds just the calls made by the end of the match, in their
    // order.
    links.clear();
    Balances();
    player->Die();
    EXPECT_EQ(State(), EGameState::End);
    EXPECT_EQ(Ashgrove::GameStateManager::PrePlayGameMode(), EGameMode::Snack);
    EXPECT_EQ(UserData::EventTryEndLevel, 37);
    EXPECT_EQ(links, (std::vector<std::string>{"MiddleBarHide", "MiddleBarOnEventEnd"}));
    EXPECT_EQ(Count(hud, "StopNavigate"), 1);
    EXPECT_EQ(Count(hud, "OnEnd"), 1);
    EXPECT_FALSE(player->moving);
    for (auto* e : enemy) EXPECT_FALSE(e->moving);
    // Every event match brings the Snack quests up to date; the Christmas ones are left.
    EXPECT_EQ(season_event_test::SnackQuest(ECurrencyType::Snack_Pudding), 7);
    EXPECT_EQ(season_event_test::ChristmasQuest(kChristmasQuestCurrency), 0);
    EXPECT_EQ(CountContaining("Try_End_STATUS"), 1);
    // The shorter text also matches the STATUS line, so two hits mean that line and one other.
    EXPECT_EQ(CountContaining("Try_End"), 2);

    // The opening's wait went with the end; a later death callback changes nothing.
    Seconds(10);
    EXPECT_EQ(Count(hud, "OnEndDelay"), 0);
    // The balance is now 8. If the second death callback ran the end again, the quest would rise
    // from 7 to 8.
    Ashgrove::SeasonEvent::CurrencyManager::Instance().TryAddCurrencyValue(ECurrencyType::Snack_Pudding, 1);
    // The callback is called directly, without going through the player's Die.
    player->onDie();
    EXPECT_EQ(Count(hud, "OnEnd"), 1);
    EXPECT_EQ(season_event_test::SnackQuest(ECurrencyType::Snack_Pudding), 7);
    EXPECT_EQ(CountContaining("Try_End_STATUS"), 1);
    // Nothing of the match step runs after the end.
    const float played = UserData::EventTryPlaytime;
    Seconds(5);
    EXPECT_FLOAT_EQ(UserData::EventTryPlaytime, played);
}

TEST_F(MatchEventTest, AChristmasMatchReportsChristmasAndStillUpdatesOnlyTheSnackQuests) {
    DefaultSheets();
    BuildEvent(EGameMode::Christmas);
    ReadyAndStart();
    Balances();
    player->Die();
    // The mode changes the name in the analytics event but not which quests are updated.
    EXPECT_EQ(DesignEvents(), (std::vector<std::string>{"Christmas:PC"}));
    EXPECT_EQ(season_event_test::SnackQuest(ECurrencyType::Snack_Pudding), 7);
    EXPECT_EQ(season_event_test::ChristmasQuest(kChristmasQuestCurrency), 0);
    // Without a live Snack event nothing is updated and nothing fails.
    TearDown();
    SetUp();
    engine::Clock::SetFixed(engine::DateTime(2027, 3, 1, 8, 0, 0));
    DefaultSheets();
    BuildEvent(EGameMode::Christmas);
    ReadyAndStart();
    player->Die();
    EXPECT_EQ(State(), EGameState::End);
}

// Phases are numbered from 0 in the code and from 1 in the log. Their lengths add up, so the
// second starts at 30 s and the third at 30 + 60 = 90 s, and the tuning values switch together
// with the phase.
TEST_F(MatchEventTest, PhasesRunTheirOwnLengthThenTheLastOneRepeats) {
    struct Step {
        double seconds;  // of Playing time
        int phase;
        float itemDelay, growDelay, respawnDelay;
        int growCount, growMax, growLevel;
        engine::Vector2 respawnRange;
    };
    DefaultSheets();
    BuildEvent();
    ReadyAndStart();
    const Step steps[] = {
        {29.75, 0, 4, 3, 3, 2, 4, 1, {0.5f, 1}},     // phase 1 lasts 30 s
        {30, 1, 3, 2.5f, 2, 3, 5, 2, {0.6f, 1.1f}},  //
        {89.75, 1, 3, 2.5f, 2, 3, 5, 2, {0.6f, 1.1f}},  // phase 2 its own 60 s
        {90, 2, 2, 2, 1, 4, 6, 3, {0.7f, 1.2f}},
        {270, 2, 2, 2, 1, 4, 6, 3, {0.7f, 1.2f}},  // and the last stays
    };
    double at = 0;
    for (const Step& s : steps) {
        // The table holds total playing times, so each step advances by the difference: 29.75 s
        // first, then 0.25 s to land on the boundary.
        Seconds(s.seconds - at);
        at = s.seconds;
        SCOPED_TRACE(s.seconds);
        EXPECT_EQ(event->Phase(), s.phase);
        EXPECT_FLOAT_EQ(event->ItemSpawnDelay(), s.itemDelay);
        EXPECT_FLOAT_EQ(event->GrowDelay(), s.growDelay);
        EXPECT_FLOAT_EQ(event->RespawnDelay(), s.respawnDelay);
        EXPECT_EQ(event->GrowCount(), s.growCount);
        EXPECT_EQ(event->GrowMaxLevel(), s.growMax);
        EXPECT_EQ(event->GrowLevel(), s.growLevel);
        EXPECT_EQ(event->RespawnLevelRange(), s.respawnRange);
    }
    // A phase that has a successor is announced once. The last one is announced again whenever its
    // length has passed: at 90, 180 and 270 s.
    EXPECT_EQ(CountLogged("2 페이즈"), 1);
    // The last phase's 90 s keep cycling: at 180 s and 270 s of play.
    EXPECT_EQ(CountLogged("3 페이즈"), 3);
    EXPECT_FLOAT_EQ(event->PhaseTime(), 90.0f);
}

TEST_F(MatchEventTest, ListsShorterThanThePhasesReadTheirLastEntryAndNoPhasesMeanOneEndlessPhase) {
    auto data = ThreePhases();
    // One entry for three phases, and none at all in the next list. Both are reported when the
    // match is built and started, but neither stops it.
    data->_growDelays = {3};
    data->_respawnDelays = {};
    DefaultSheets();
    BuildEvent(EGameMode::Snack, data);
    ReadyAndStart();
    EXPECT_TRUE(Logged("IngameManager: EventModeData _growDelays의 개수가 페이즈 수(3)와 다릅니다."));
    EXPECT_TRUE(Logged("IngameManager: EventModeData _respawnDelays의 개수가 페이즈 수(3)와 다릅니다."));
    Seconds(95);
    EXPECT_EQ(event->Phase(), 2);
    // Phase index 2 lies beyond the single entry, so that last entry, 3, is used.
    EXPECT_FLOAT_EQ(event->GrowDelay(), 3.0f);
    EXPECT_FLOAT_EQ(event->RespawnDelay(), 2.0f);  // the built-in value

    TearDown();
    SetUp();
    // Without this, log lines of the first match could satisfy the checks on the second, and its
    // "1 페이즈" would be counted too.
    lines.clear();
    data = ThreePhases();
    data->_phasePlayTime.clear();
    DefaultSheets();
    BuildEvent(EGameMode::Snack, data);
    ReadyAndStart();
    EXPECT_TRUE(Logged("IngameManager: EventModeData _phasePlayTime이 비어 있어 한 페이즈로 진행합니다."));
    Seconds(300);
    // With no lengths given there is nothing to run out: the phase neither advances nor restarts,
    // so it is announced just once in 300 s.
    EXPECT_EQ(event->Phase(), 0);
    EXPECT_EQ(CountLogged("1 페이즈"), 1);
}

TEST_F(MatchEventTest, CollectiblesComeTenSecondsLaterThanTheirIntervalThenOnIt) {
    // The collectibles come from the object manager's pools, so it has to exist before the match
    // starts.
    auto objects = engine::Resources::Load<engine::Template>("Ingame/ObjectManager");
    ASSERT_TRUE(objects);
    ASSERT_NE(engine::Instantiate(*objects), nullptr);
    DefaultSheets();
    BuildEvent();
    ReadyAndStart();
    Seconds(11.75);
    // Just short of 12 s. The timer starts at -10 and has to reach the interval of 2, so the next
    // 0.25 s brings the first item and another 2 s the second.
    EXPECT_EQ(OnField(), 0);
    Seconds(0.25);  // 10 s + the first phase's 2 s
    ASSERT_EQ(OnField(), 1);
    Seconds(2);
    EXPECT_EQ(OnField(), 2);
    for (int i = 0; i < items->childCount(); ++i) {
        auto* item = items->GetChild(i)->gameObject()->GetComponent<GameItem>();
        // Feed and boost items can share this parent, so they are skipped by the same rule as in
        // OnField.
        if (!item || item->Type() < GameItemType::Beads) continue;
        EXPECT_TRUE(item->Type() == GameItemType::Pudding || item->Type() == GameItemType::Donut_Pink);
        // The player's target scale times the collectible scale, within the spawn radius.
        EXPECT_EQ(item->transform()->localScale(), Vector3(1, 1, 1) * event->EventData()->_eventItemScale);
        const Vector3 p = item->transform()->position();
        // Compares squared distances on the ground plane with the radius of 10; the small margin
        // absorbs float rounding.
        EXPECT_LE(p.x * p.x + p.z * p.z, 10.0f * 10.0f + 1e-3f);
    }

    // Weights that pick nothing: no collectible, and the timer runs on.
    TearDown();
    SetUp();
    ASSERT_NE(engine::Instantiate(*engine::Resources::Load<engine::Template>("Ingame/ObjectManager")), nullptr);
    auto data = ThreePhases();
    // Two types remain in the list but neither has any weight, so a draw has no winner and must
    // not fall back to one of them.
    data->_eventSpawnProb = {0, 0};
    DefaultSheets();
    BuildEvent(EGameMode::Snack, data);
    ReadyAndStart();
    // Well past the first due time of 12 s, so several draws have come up empty.
    Seconds(20);
    EXPECT_EQ(OnField(), 0);
}

TEST_F(MatchEventTest, TheInterstitialCountdownComesEveryIntervalAndTheWatchCountersRiseEvenWithoutAnAd) {
    // Makes the interstitial fail, so the counters below can only have risen from the attempt.
    engine::PlatformConfig::Set({{"ads", {{"interstitial", "fail"}}}});
    DefaultSheets();
    EventInterval("60");
    BuildEvent();
    ReadyAndStart();
    EXPECT_FLOAT_EQ(event->InterstitialInterval(), 60.0f);
    auto countdowns = [this] { return Count(links, "CountDownAD"); };
    // Stops a quarter of a second before the interval, so the next step shows that the countdown
    // comes on time and not early.
    Seconds(59.75);
    EXPECT_EQ(countdowns(), 0);
    Seconds(0.25);
    EXPECT_EQ(countdowns(), 1);
    // The match goes on during the on-screen countdown; the ad is asked for at its end.
    Seconds(5);
    EXPECT_EQ(State(), EGameState::Playing);
    // Plays the end of the on-screen countdown, the moment at which the ad is requested.
    adCountDownDone();
    Frames(2);
    EXPECT_EQ(UserData::CurrentStageISWatchCount, 1);
    EXPECT_EQ(UserData::TotalIsWatchCount, 1);
    EXPECT_EQ(DesignEvents(), (std::vector<std::string>{"Snack:PC", "Snack:ISVC"}));
    // The next interval runs from the previous countdown, not from the ad: the 5 s and the two
    // frames above count toward it, so 54.25 s more still fall just short.
    Seconds(54.25);
    EXPECT_EQ(countdowns(), 1);
    Seconds(0.25);
    EXPECT_EQ(countdowns(), 2);
}

TEST_F(MatchEventTest, AnIntervalThatIsNotAPositiveNumberMeansNoInterstitial) {
    // The value is text and has to be parsed. "nan" is the awkward one: comparisons with it are
    // false, so a test for "zero or less" alone would let it through.
    for (const char* value : {"", "0", "-5", "abc", "nan"}) {
        SCOPED_TRACE(value);
        // The framework has already set the fixture up, so it is taken down first; each value then
        // gets a new match and an empty log.
        TearDown();
        SetUp();
        DefaultSheets();
        // The first value stands for a setting that is absent: nothing is written to the sheets.
        if (*value) EventInterval(value);
        BuildEvent();
        ReadyAndStart();
        EXPECT_TRUE(Logged("GameManager 이벤트 인터스티셜 인터벌이 0초 이하입니다."));
        // Long enough for several countdowns at the 60 s used in the test above.
        Seconds(400);
        EXPECT_EQ(Count(links, "CountDownAD"), 0);
    }
}

TEST_F(MatchEventTest, WithoutItsHudTheMatchStillStartsAtTheCountdownsEnd) {
    // The factory returns no view, as when the HUD's prefab is missing. The start and the end of
    // the match must not depend on it.
    Ashgrove::IngameManager_SeasonEvent::CreateView = [] { return std::unique_ptr<Ashgrove::IEventMatchView>(); };
    DefaultSheets();
    BuildEvent();
    ReadyAndStart();
    EXPECT_EQ(State(), EGameState::Playing);
    // The missing view is reported once, not again at the later moments that would use the HUD.
    EXPECT_EQ(CountLogged("UI/InGameView_SeasonEvent에 프리팹이 없습니다."), 1);
    player->Die();
    EXPECT_EQ(State(), EGameState::End);
}

TEST_F(MatchEventTest, AManagerWithoutAnEventModeCountsNoEventAttemptAndShowsNoAd) {
    DefaultSheets();
    // Thirty seconds at this interval would bring countdowns in an event mode, so their absence is
    // due to the mode.
    EventInterval("10");
    BuildEvent(EGameMode::Main);
    ReadyAndStart();
    Seconds(30);
    EXPECT_EQ(UserData::EventAttemptCount, 0);
    EXPECT_EQ(DesignEvents(), std::vector<std::string>{});
    EXPECT_EQ(Count(links, "CountDownAD"), 0);
}

// Reads the real assets instead of the fixture's data, so a list edited in one place and forgotten
// in another fails here.
TEST_F(MatchEventTest, ShippedTuningHasOneEntryPerPhaseAndTheEventsOwnCollectibles) {
    struct Case {
        EGameMode mode;
        std::vector<GameItemType> items;
    };
    const Case cases[] = {
        {EGameMode::Christmas,
         {GameItemType::Beads, GameItemType::Leaves, GameItemType::Bells, GameItemType::SantaGloves, GameItemType::Cane}},
        {EGameMode::Snack,
         {GameItemType::CupCake_Blue, GameItemType::Donut_Black, GameItemType::Donut_Pink, GameItemType::Pudding,
          GameItemType::CupCake_Pink}},
    };
    for (const Case& c : cases) {
        auto data = engine::Resources::Load<EventModeData>(EventModeData::ResourcePathOf(c.mode));
        ASSERT_TRUE(data) << EventModeData::ResourcePathOf(c.mode);
        EXPECT_GE(data->PhaseCount(), 1);
        EXPECT_EQ(data->MismatchedLists(), std::vector<std::string>{});
        // The order counts as well as the contents. The weights are matched with the types by
        // position, so both lists must also have the same length.
        EXPECT_EQ(data->_eventItemType, c.items);
        EXPECT_EQ(data->_eventSpawnProb.size(), c.items.size());
        // A phase with no length would be over as soon as it began.
        for (float t : data->_phasePlayTime) EXPECT_GT(t, 0.0f);
    }
    EXPECT_EQ(EventModeData::ResourcePathOf(EGameMode::Main), "");
}

}  // namespace
}  // namespace match_test
