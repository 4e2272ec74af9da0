// The main mode: stage set-up and its fallbacks, the 80-second clock, the revive rule, the
// time-over and the boss fight, the stage advance and the analytics of each moment.
#include "tests/gameplay/MatchFixture.h"

namespace match_test {
namespace {

using Ashgrove::EGameState;
using Ashgrove::IngameManager_Main;
using Ashgrove::UserData;

// Adds nothing to the fixture but a suite name. Tests that go through several cases call TearDown
// and SetUp by hand inside the loop, which stays balanced because the framework has already run
// SetUp once and runs TearDown after the last case.
class MatchMainTest : public MatchFixture {};

// Follows a stage number to the boss level, the prepared row and the background. Stage 2 with the
// easy switch at 1 takes boss_level_easy, 11. Stage 5 has no row, so the last row is used and
// gives 14 with the second background.
TEST_F(MatchMainTest, StagePreparesBossLevelAndBackground) {
    struct Case {
        int stage;
        // Text placed in the BOSS_LEVEL_EASY row. When it is empty no RemoteConfig sheet is
        // loaded, and set-up must then use the normal level and log that the value is absent.
        const char* easy;
        int bossLevel;
        // The row that set-up really uses. It differs from the stage when the stage lies beyond
        // the sheet, as with 5 and 2.
        int preparedStage;
        bool bg1, bg2;
    };
    for (const Case c : {Case{1, "0", 10, 1, true, false}, Case{2, "1", 11, 2, false, true},
                         // Beyond the sheet: the last stage is replayed; the record keeps counting.
                         Case{5, "0", 14, 2, false, true}, Case{1, "", 10, 1, true, false}}) {
        TearDown();
        SetUp();
        // The first element gives column types, so the data rows are the two that follow and the
        // highest known stage is 2.
        Sheet("StageData", R"([{"id":"int"},{"id":1,"boss_level":10,"boss_level_easy":8,"boss_skin_id":901,"field_num":1},
                             {"id":2,"boss_level":14,"boss_level_easy":11,"boss_skin_id":902,"field_num":2}])");
        if (*c.easy) Sheet("RemoteConfig", std::string(R"([{"key":"string"},{"key":"BOSS_LEVEL_EASY","value":")") + c.easy + "\"}]");
        Build();
        UserData::Stage = c.stage;
        Ready();
        EXPECT_EQ(manager->BossLevel(), c.bossLevel) << c.stage;
        EXPECT_EQ(boss->onInitLevel, c.bossLevel);
        EXPECT_EQ(View()->bossLevel, c.bossLevel);
        EXPECT_EQ(manager->PreparedStage(), c.preparedStage);
        // The shared user record reports the prepared row, while UserData keeps the number the
        // player has reached. For stage 5 they are 2 and 5.
        EXPECT_EQ(Korvane::Core::User::Stage(), c.preparedStage);
        EXPECT_EQ(UserData::Stage, c.stage);
        EXPECT_EQ(bg1->activeSelf(), c.bg1);
        EXPECT_EQ(bg2->activeSelf(), c.bg2);
        EXPECT_FLOAT_EQ(manager->LeftTime(), 80.0f);
        // Compares two booleans, so the message must be present without the config and absent with
        // it.
        EXPECT_EQ(*c.easy == 0, Logged("LevelManager_Normal 보스 난이도 하향 리모트 컨피그 값이 없습니다."));
        if (c.stage == 5) {
            EXPECT_TRUE(Logged("[IngameManager] 5 찾으려는 스테이지 데이터가 없어 마지막 스테이지로 대체합니다."));
        }
    }
}

// Loads the real tuning assets, then checks how the three tuned values move with the clock. Feed
// distance and respawn delay slide between the ends of their ranges, while the item delay jumps
// from one end to the other.
TEST_F(MatchMainTest, ShippedTuningLoadsAndFollowsTheElapsedFraction) {
    auto data = engine::Resources::Load<Ashgrove::IngameData>(Ashgrove::IngameData::RESOURCE_PATH);
    auto main = engine::Resources::Load<Ashgrove::MainModeData>(Ashgrove::MainModeData::RESOURCE_PATH);
    ASSERT_TRUE(data && main);
    // Types and probabilities are parallel lists matched by index, so a type added without its
    // weight fails here.
    EXPECT_EQ(data->_itemType.size(), data->_itemSpawnProb.size());
    EXPECT_EQ(data->_enemySkinType, (std::vector{Korvane::Statics::ESkinType::Normal}));
    EXPECT_EQ(main->_respawnDelayCurve.length(), 2);

    DefaultSheets();
    Build();
    // A straight line replaces the loaded curve so that the expected delay can be worked out by
    // hand: with 40 of 80 seconds left the fraction is 0.5 and the delay is the middle of its
    // range.
    main->_respawnDelayCurve = engine::AnimationCurve::Linear(0, 0, 1, 1);
    manager->_mainData = main;
    Ready();
    const engine::Vector2 feed = data->_feedSpawnDistanceRange;
    struct Case {
        float left, feed, item, respawn;
    };
    // The item delay is still the y end at exactly 40 seconds left and the x end at 39, so the
    // switch comes below the half. At -5 the elapsed fraction would be 85/80, yet the results stay
    // at the range ends. A zero in feed or respawn means that value is not checked for the row.
    for (const Case c : {Case{80, feed.x, main->_itemSpawnDelay.y, main->_respawnDelayRange.x},
                         Case{40, (feed.x + feed.y) / 2, main->_itemSpawnDelay.y,
                              (main->_respawnDelayRange.x + main->_respawnDelayRange.y) / 2},
                         Case{39, 0, main->_itemSpawnDelay.x, 0}, Case{-5, feed.y, main->_itemSpawnDelay.x,
                                                                        main->_respawnDelayRange.y}}) {
        manager->SetLeftTime(c.left);
        if (c.feed != 0) {
            EXPECT_FLOAT_EQ(manager->FeedSpawnDistance(), c.feed) << c.left;
        }
        EXPECT_FLOAT_EQ(manager->ItemSpawnDelay(), c.item) << c.left;
        if (c.respawn != 0) {
            EXPECT_FLOAT_EQ(manager->RespawnDelay(), c.respawn) << c.left;
        }
    }
}

// With no sheets loaded, set-up must still reach Ready. The boss falls back to level 1, the
// prepared stage stays the requested 3, and the error is logged once.
TEST_F(MatchMainTest, NoStageRowsGiveALevelOneBossInsteadOfACrash) {
    Build();
    UserData::Stage = 3;
    Ready();
    EXPECT_EQ(State(), EGameState::Ready);
    EXPECT_EQ(manager->BossLevel(), 1);
    EXPECT_EQ(boss->onInitLevel, 1);
    EXPECT_EQ(manager->PreparedStage(), 3);
    EXPECT_EQ(Count(engine::LogType::Error, "[IngameManager] 3 스테이지 데이터가 하나도 없어"), 1u);
}

TEST_F(MatchMainTest, SetUpInitialisesSnakesAndHud) {
    DefaultSheets();
    Build();
    // Both values are seeded before Ready so the effect of set-up shows: three upgrades on top of
    // level 1 give level 4, and the old 12 seconds of play time must be cleared.
    UserData::LevelUpgradeCount = 3;
    UserData::TryPlayTime = 12;
    std::vector<std::string> links;
    // The link callbacks write into one list, so the later comparisons check the order of the
    // calls as well as their presence.
    Ashgrove::MatchLinks::Current().LobbyShow = [&] { links.push_back("LobbyShow"); };
    Ashgrove::MatchLinks::Current().MiddleBarRefreshRVButtonInfo = [&] { links.push_back("RVInfo"); };
    Ashgrove::MatchLinks::Current().TopBarOnStart = [&] { links.push_back("TopStart"); };
    Ashgrove::MatchLinks::Current().LobbyHide = [&] { links.push_back("LobbyHide"); };
    Ashgrove::MatchLinks::Current().MiddleBarHide = [&] { links.push_back("MiddleHide"); };
    Ready();
    EXPECT_EQ(player->initCount, 1);
    EXPECT_EQ(player->level, 4);  // one growth per level upgrade
    for (auto* e : enemy) EXPECT_EQ(e->initCount, 1);
    EXPECT_EQ(UserData::TryPlayTime, 0.0f);
    EXPECT_EQ(hud, (std::vector<std::string>{"Init", "Hide"}));
    EXPECT_EQ(links, (std::vector<std::string>{"LobbyShow", "RVInfo"}));
    EXPECT_EQ(Korvane::Tidewell::Analytics::AnalyticsHelper::Sources.PlayerLevel(), 4);

    StartMatch();
    EXPECT_EQ(State(), EGameState::Playing);
    // The list is not cleared between the phases, so this also proves that starting the match does
    // not repeat the two lobby calls of set-up.
    EXPECT_EQ(links, (std::vector<std::string>{"LobbyShow", "RVInfo", "TopStart", "LobbyHide", "MiddleHide"}));
    EXPECT_EQ(hud, (std::vector<std::string>{"Init", "Hide", "Show", "StartNavigate"}));
    EXPECT_TRUE(player->moving);
    EXPECT_EQ(player->startCount, 1);
    for (auto* e : enemy) EXPECT_TRUE(e->moving);
    EXPECT_EQ(UserData::CurrentStageAttemptCount, 1);
    EXPECT_EQ(UserData::TotalAttemptCount, 1);
}

// A frame here is 0.25 s, so 320 frames use up the 80 seconds. The end is tested before the clock
// is lowered: the frame that starts at 0 still runs down to -0.25, and the next one finds it below
// zero and ends the match.
TEST_F(MatchMainTest, TheClockRunsEightySecondsAndTimesOutOnTheFirstFrameBelowZero) {
    DefaultSheets();
    Build();
    Ready();
    Frames(4);  // Ready: the clock stands
    EXPECT_FLOAT_EQ(manager->LeftTime(), 80.0f);
    StartMatch();
    Frames(320);
    EXPECT_FLOAT_EQ(manager->LeftTime(), 0.0f);
    EXPECT_FLOAT_EQ(UserData::StagePlaytime, 80.0f);
    EXPECT_FLOAT_EQ(View()->lastTime, 0.0f);
    Frames(1);  // at exactly 0 the clock runs one more frame
    EXPECT_EQ(State(), EGameState::Playing);
    EXPECT_FLOAT_EQ(manager->LeftTime(), -0.25f);
    Frames(1);
    EXPECT_EQ(State(), EGameState::End);
    EXPECT_FALSE(player->moving);
    EXPECT_EQ(hud.back(), "ShowTimeOver");
    // 321 counted frames of 0.25 s. The frame that ends the match adds nothing.
    EXPECT_FLOAT_EQ(UserData::TryPlayTime, 80.25f);
}

TEST_F(MatchMainTest, ADeadPlayerFreezesTheClockAndTheSharedStep) {
    DefaultSheets();
    Build();
    Ready();
    StartMatch();
    Frames(4);
    player->Die();  // the offer is open
    const float left = manager->LeftTime();
    // Plain auto makes a copy, so the timers are compared with their values at the moment of
    // death.
    const auto timers = manager->timers();
    // Five seconds of frames with the offer unanswered. The state stays Playing, so it is the open
    // offer and not the end of the match that holds the clock.
    Frames(20);
    EXPECT_FLOAT_EQ(manager->LeftTime(), left);
    EXPECT_FLOAT_EQ(manager->timers().rank, timers.rank);
    EXPECT_FLOAT_EQ(manager->timers().respawn, timers.respawn);
    EXPECT_EQ(State(), EGameState::Playing);
}

// The limit is strict: 10.0 seconds left gives no offer and 10.25 does. A revive already used
// blocks the offer even with 60 seconds left, and a death without an offer ends the match at once.
TEST_F(MatchMainTest, ReviveIsOfferedOnlyWithMoreThanTenSecondsLeftAndOncePerMatch) {
    struct Case {
        float left;
        bool usedRevive;
        bool offered;
    };
    for (const Case c : {Case{10.0f, false, false}, Case{10.25f, false, true}, Case{60.0f, true, false},
                         Case{80.0f, false, true}}) {
        TearDown();
        SetUp();
        DefaultSheets();
        Build();
        Ready();
        StartMatch();
        manager->SetLeftTime(c.left);
        UserData::IsCurStageTryReviveAttempt = c.usedRevive;
        player->Die();
        const bool shown = std::find(hud.begin(), hud.end(), "ShowReviveView") != hud.end();
        EXPECT_EQ(shown, c.offered) << c.left;
        EXPECT_EQ(State(), c.offered ? EGameState::Playing : EGameState::End) << c.left;
        // The end status goes out when the match ends, so an open offer must not have sent it yet.
        EXPECT_EQ(CountContaining("Try_End_STATUS"), c.offered ? 0 : 1);
    }
}

TEST_F(MatchMainTest, AnsweringTheReviveOffer) {
    DefaultSheets();
    Build();
    Ready();
    StartMatch();
    Frames(4);
    player->Die();
    ASSERT_TRUE(View()->onRevive);
    View()->onRevive();
    EXPECT_EQ(player->reviveCount, 1);
    EXPECT_EQ(State(), EGameState::Playing);
    Frames(1);
    // One second before the death and one frame after the revive: 80 - 1 - 0.25. Reviving costs no
    // time.
    EXPECT_FLOAT_EQ(manager->LeftTime(), 78.75f);  // the clock goes on

    // A second death in the same match ends it without an offer.
    hud.clear();
    // More than ten seconds are left, so the refusal here comes from the revive already used.
    player->Die();
    EXPECT_EQ(State(), EGameState::End);
    EXPECT_EQ(std::count(hud.begin(), hud.end(), "ShowReviveView"), 0);
    EXPECT_EQ(hud.back(), "ShowEndView");

    TearDown();
    SetUp();
    DefaultSheets();
    Build();
    Ready();
    StartMatch();
    player->Die();
    View()->noRevive();
    EXPECT_EQ(State(), EGameState::End);
    EXPECT_EQ(CountContaining("Try_End"), 2);  // Try_End and Try_End_STATUS
}

// Levels are compared once, eight seconds after the fight starts, and a tie at 30 goes to the
// player. A win advances the stage, clears the counters of the old one and saves. A loss leaves
// the stage and its attempt count standing.
TEST_F(MatchMainTest, BossFightIsDecidedAfterEightSecondsByLevelWithTiesToThePlayer) {
    struct Case {
        int player, boss;
        bool playerWins;
    };
    for (const Case c : {Case{30, 30, true}, Case{30, 31, false}, Case{31, 30, true}}) {
        TearDown();
        SetUp();
        DefaultSheets();
        Build();
        UserData::Stage = 1;
        // The counters start at nonzero values so that a reset on a win can be seen. Starting the
        // match raises this one from 2 to 3, which is the value a lost fight must keep.
        UserData::CurrentStageAttemptCount = 2;
        UserData::StagePlaytime = 5;
        UserData::StageReviveAttempts = 1;
        UserData::EventAttemptCount = 3;
        UserData::CurrentStageISWatchCount = 4;
        UserData::CurrentStageRVWatchCount = 5;
        Ready();
        StartMatch();
        // Skips the 80 seconds: with the clock already below zero, the next frame ends the match
        // and leaves the time-over callback ready to call.
        manager->SetLeftTime(-1);
        Frames(1);
        ASSERT_EQ(State(), EGameState::End);
        ASSERT_TRUE(View()->timeOver);
        View()->timeOver();
        EXPECT_TRUE(manager->IsBossFightStarted());
        EXPECT_FALSE(wall->activeSelf());
        for (auto* e : enemy) EXPECT_EQ(e->bossFightCalls, 1);
        EXPECT_EQ(player->bossFightCalls, 1);
        EXPECT_EQ(boss->bossFightCalls, 1);
        EXPECT_EQ(boss->arrangeCount, 1);
        // Set after the fight has begun, which works because the levels are read at the decision.
        player->level = c.player;
        boss->level = c.boss;

        // Six frames make 1.5 s, the first frame time past the 1.4 s mark. The two durations
        // recorded by then are the approach, 0.4, and the charge, 5.0.
        Frames(6);  // 1.4 s after the approach: the charge starts and watches for a death
        EXPECT_EQ(player->checkDeadCalls, 1);
        EXPECT_EQ(boss->checkDeadCalls, 1);
        EXPECT_EQ(player->bezierDurations, (std::vector<float>{0.4f, 5.0f}));
        // 31 frames in all, one short of the decision, so neither the stage nor the end view may
        // have changed.
        Frames(25);  // 7.75 s
        EXPECT_EQ(UserData::Stage, 1);
        EXPECT_EQ(std::count(hud.begin(), hud.end(), "ShowEndView(shadow)"), 0);
        Frames(1);  // 8 s
        EXPECT_EQ(std::count(hud.begin(), hud.end(), "ShowEndView(shadow)"), 1);
        if (c.playerWins) {
            EXPECT_EQ(UserData::Stage, 2);
            EXPECT_EQ(boss->winCount, 0);
            for (int v : {UserData::CurrentStageAttemptCount, UserData::StageReviveAttempts, UserData::EventAttemptCount,
                          UserData::CurrentStageISWatchCount, UserData::CurrentStageRVWatchCount})
                EXPECT_EQ(v, 0);
            EXPECT_EQ(UserData::StagePlaytime, 0.0f);
            // Saved: the file has the new stage.
            UserData::Stage = 99;
            ASSERT_TRUE(UserData::Load());
            EXPECT_EQ(UserData::Stage, 2);
            EXPECT_EQ(UserData::CurrentStageAttemptCount, 0);
            EXPECT_EQ(CountContaining("Try_End"), 2);
        } else {
            EXPECT_EQ(UserData::Stage, 1);
            EXPECT_EQ(boss->winCount, 1);
            EXPECT_EQ(UserData::CurrentStageAttemptCount, 3);
        }
        Frames(40);  // decided once
        EXPECT_EQ(std::count(hud.begin(), hud.end(), "ShowEndView(shadow)"), 1);
    }
}

// A boss death during the charge gives the player the win at once, without waiting for the eighth
// second. The 40 frames afterwards pass that moment, and a second decision would show as stage 3
// or another end view.
TEST_F(MatchMainTest, ADeathDuringTheChargeEndsTheFightThroughItsCallback) {
    DefaultSheets();
    Build();
    Ready();
    StartMatch();
    manager->SetLeftTime(-1);
    Frames(1);
    View()->timeOver();
    // 1.75 s into the fight, one frame after the death watch began at 1.5 s.
    Frames(7);
    boss->Die();  // the player won the head-on contact
    EXPECT_EQ(UserData::Stage, 2);
    Frames(40);
    EXPECT_EQ(UserData::Stage, 2);  // the decision leaves a decided fight alone
    EXPECT_EQ(std::count(hud.begin(), hud.end(), "ShowEndView(shadow)"), 1);
}

// Compares the whole event list in order, so an extra, missing or early event fails. Set-up alone
// sends nothing.
TEST_F(MatchMainTest, AnalyticsAtTheirMoments) {
    using V = std::vector<std::string>;
    const std::string custom = "Firebase.LogEvent ";
    DefaultSheets();
    Build();
    UserData::Stage = 1;
    Ready();
    EXPECT_EQ(Analytics(), V{});
    // First attempt at the stage: the stage-start events, then the design event of the match.
    StartMatch();
    EXPECT_EQ(Analytics(), (V{"GameAnalytics.NewProgressionEvent Start", "Firebase.LogEvent level_start",
                              "GameAnalytics.NewDesignEvent Tutorial:FirstOpen:Start", custom + "Stage_Start",
                              "GameAnalytics.NewDesignEvent Main:PC"}));
    player->Die();
    EXPECT_EQ(Analytics().size(), 5u);  // the offer is open: nothing yet
    View()->noRevive();
    const V afterDeath = Analytics();
    // The list keeps growing through the match, so the five start events are skipped to leave
    // those of the end.
    EXPECT_EQ(V(afterDeath.begin() + 5, afterDeath.end()), (V{custom + "Try_End", custom + "Try_End_STATUS"}));

    // A retry of the same stage sends no stage start; a boss win sends the clear after the end.
    TearDown();
    SetUp();
    DefaultSheets();
    Build();
    Ready();
    // An attempt already counted before the start makes this a retry, which leaves the design
    // event of the match as the sole event.
    UserData::CurrentStageAttemptCount = 1;
    StartMatch();
    EXPECT_EQ(Analytics(), (V{"GameAnalytics.NewDesignEvent Main:PC"}));

    TearDown();
    SetUp();
    DefaultSheets();
    Build();
    Ready();
    StartMatch();
    manager->SetLeftTime(-1);
    Frames(1);
    View()->timeOver();
    // Lifts the player above the boss before the decision. The 40 frames that follow are ten
    // seconds, enough to pass it.
    player->level = 50;
    Frames(40);
    const V afterWin = Analytics();
    // Five start events and five for the end and the clear. The assert must come first, because
    // the slice below starts at the sixth element.
    ASSERT_EQ(afterWin.size(), 10u);
    EXPECT_EQ(V(afterWin.begin() + 5, afterWin.end()),
              (V{custom + "Try_End", custom + "Try_End_STATUS", "GameAnalytics.NewProgressionEvent Complete",
                 "Firebase.LogEvent level_end", "GameAnalytics.NewDesignEvent Tutorial:Level001:End"}));
}

}  // namespace
}  // namespace match_test
