// Interstitial pacing: the end-of-match interval and the lobby idle countdown with its watchdog
// and badge.
#include <set>
#include <string>
#include <vector>

#include "engine/ui/Canvas.h"
#include "ads/LobbyInterstitialCountdownView.h"
#include "ads/Tidewell/Ads/AdsHelper.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "tests/ads/AdsFixture.h"

using Ashgrove::InterstitialAds::ECountdownState;
using Ashgrove::InterstitialAds::InterstitialManager;
using Korvane::Tidewell::Ads::AdsHelper;
using Korvane::Tidewell::Ads::EInterstitialPlacement;
using ads_test::Json;
using Lobby = InterstitialManager::Lobby;
using EndGame = InterstitialManager::EndGame;

namespace {

// Checks when interstitials are asked for, at the end of a match and in an idle lobby, by moving a
// simulated clock and counting the requests reported. The lobby cycle is a quiet delay, then a
// countdown, then a request; with the usual rows that is 2 s + 5 s = 7 s, and most waits here are
// chosen around it. The gate is normally set to refuse, so a request is answered at once and the
// next cycle can begin. The lobby state, the input and the onboarding flag are static, so they are
// set and put back around each test.
class PacingTest : public ads_test::AdsTest {
protected:
    void SetUp() override {
        AdsTest::SetUp();
        AdsHelper::ResetForTests();  // the service hosts the routines (there is no app object)
        // The lobby counts as idle when loading is over and the onboarding is done. Without these
        // two lines the countdown would never leave its quiet delay.
        Lobby::LoadingDone = [] { return true; };
        Ashgrove::UserData::Onboarding_Done = true;
    }
    void TearDown() override {
        engine::Input::Reset();
        Ashgrove::UserData::Onboarding_Done = false;
        AdsTest::TearDown();
    }
    // Lobby countdown rows: a 2 s quiet delay and a 5 s countdown; interstitials refused at once.
    static void LobbyRows(const char* on = "1") {
        SetRemoteConfig({{"IS_LOBBY_ON", on}, {"IS_LOBBY_CNTDN_DELAY", "2"}, {"IS_LOBBY_CNTDN", "5"}, {"IS_ON", "0"}});
    }
    // Lobby idle requests made so far.
    int LobbyRequests() const {
        // Counts prompts, which are reported for refused requests too, so the count works with the
        // gate switched off.
        const auto r = Reports("Interstitial");
        return static_cast<int>(std::count(r.begin(), r.end(), "Prompt:Lobby_Idle"));
    }
    // The badge's template in a resource folder of the test's own.
    void UseBadgeTemplate() {
        const auto res = dir / "res";
        std::filesystem::create_directories(res / "Korvane");
        std::filesystem::create_directories(res / "Interstitial");
        // The resource path is replaced as a whole, so the build settings have to be copied along
        // with the badge.
        std::filesystem::copy_file(std::filesystem::path(ASHGROVE_RESOURCE_DIR) / "Korvane/BuildSetting.json",
                                   res / "Korvane/BuildSetting.json", std::filesystem::copy_options::overwrite_existing);
        // The smallest template the badge can bind to: an animator with iState on AMT_Rect and a
        // text below it. The temporary stream closes at the end of the statement, so the file is
        // complete before the path is switched.
        std::ofstream(res / "Interstitial/LobbyInterstitialCountdownView.json") << R"({
            "name": "LobbyInterstitialCountdownView", "rect": {},
            "components": [{"type": "Canvas"}, {"type": "Ashgrove::InterstitialAds::LobbyInterstitialCountdownView"}],
            "children": [{"name": "AMT_Rect", "rect": {}, "components": [{"type": "Animator", "fields": {"parameters": [{"name": "iState", "type": "Int"}]}}],
                          "children": [{"name": "TMP_Text", "rect": {}, "components": [{"type": "Text"}]}]}]})";
        engine::Paths::SetResourcePath(res.string());
        engine::Resources::UnloadAll();
    }
};

// With an interval of 60 s the first show goes through, the one 30 s later is refused without
// calling back, and the one at 61 s goes through.
TEST_F(PacingTest, EndOfMatchWaitsForItsInterval) {
    SetRemoteConfig({{"IS_RESULT_INTERVAL", "60"}, {"IS_ON", "0"}});
    int done = 0;
    EndGame::Show(EInterstitialPlacement::End_Game, [&] { ++done; });  // the first of a run always goes
    EXPECT_EQ(done, 1);
    EXPECT_EQ(EndGame::LastTime(), engine::Clock::Now());
    Later(30);
    EndGame::Show(EInterstitialPlacement::End_Game, [&] { ++done; });
    EXPECT_EQ(done, 1);
    EXPECT_TRUE(Logged("[Korvane.EndGame.Show] 주기가 돌지 않았습니다. deltaTime(30), interval(60)"));
    EXPECT_EQ(Reports("Interstitial"), std::vector<std::string>{"Prompt:End_Game"});
    // Just 31 s after the refused call but 61 s after the first: a refusal doesn't restart the
    // interval.
    Later(31);
    EndGame::Show(EInterstitialPlacement::Event_End_Game, [&] { ++done; });
    EXPECT_EQ(done, 2);
    // The refused call is counted as well.
    EXPECT_EQ(EndGame::ShowCount(), 3);
    EXPECT_EQ(EndGame::LastPlacement(), 2);
}

TEST_F(PacingTest, CountdownShowsFiveToOneThenAsksAndStartsOver) {
    LobbyRows();
    Lobby::PlayTimer();
    ASSERT_NE(Lobby::Countdown(), nullptr);
    EXPECT_EQ(Lobby::Countdown()->CurState(), ECountdownState::Delay);
    std::vector<int> shown;
    // 6.9 s stops just short of the 7 s cycle. Collecting each change of the number shows that
    // none is skipped or repeated and that no request goes out early; the 0.3 s after it cross the
    // boundary.
    for (int i = 0; i < static_cast<int>(6.9 / kDt); ++i) {
        Frame();
        const auto* c = Lobby::Countdown();
        if (c->CurState() == ECountdownState::Countdown && c->Countdown() > 0 &&
            (shown.empty() || shown.back() != c->Countdown()))
            shown.push_back(c->Countdown());
    }
    EXPECT_EQ(shown, (std::vector<int>{5, 4, 3, 2, 1}));
    EXPECT_EQ(LobbyRequests(), 0);
    Seconds(0.3);
    EXPECT_EQ(LobbyRequests(), 1);
    // Refused at once: the next cycle starts from the quiet delay.
    EXPECT_EQ(Lobby::Countdown()->CurState(), ECountdownState::Delay);
    EXPECT_FALSE(Lobby::IsPlaying());
    // The total is now about 14.4 s, past the end of the second cycle at about 14 s.
    Seconds(7.2);
    EXPECT_EQ(LobbyRequests(), 2);

    Lobby::StopTimer();
    EXPECT_FALSE(Lobby::Countdown()->IsRunning());
    EXPECT_FALSE(Lobby::IsWatchdogRunning());
    // Longer than a whole cycle, so a timer still running would have asked again.
    Seconds(10);
    EXPECT_EQ(LobbyRequests(), 2);
}

TEST_F(PacingTest, AStopWhileTheRequestIsPendingHoldsUntilTheLobbyStartsAgain) {
    // The gate lets the request through; the ad takes 2 s to answer.
    SetRemoteConfig({{"IS_LOBBY_ON", "1"}, {"IS_LOBBY_CNTDN_DELAY", "2"}, {"IS_LOBBY_CNTDN", "5"}, {"IS_ON", "1"},
                     {"IS_START_LV", "0"}, {"IS_INTERVAL", "0"}, {"IS_N_SECSHOW", "0;100"}});
    // The last ad lies a minute back, so it doesn't count as recent and the gate lets the request
    // through.
    Korvane::Core::User::LastAdTime() = engine::Clock::Now().AddSeconds(-60);
    engine::PlatformConfig::Set(Json{{"ads", {{"frames", 120}}}});
    Lobby::PlayTimer();
    Seconds(7.2);
    ASSERT_EQ(LobbyRequests(), 1);
    ASSERT_TRUE(Lobby::IsPlaying());
    // The request went out at about 7 s and its ad takes 2 s, so the stop at 7.2 s falls in
    // between. By 9.7 s the answer has come, and it must not start a new cycle; the 20 s after it
    // would hold nearly three.
    Lobby::StopTimer();  // the match starts
    Seconds(2.5);
    EXPECT_FALSE(Lobby::IsPlaying());  // answered
    EXPECT_FALSE(Lobby::Countdown()->IsRunning());
    Seconds(20);
    EXPECT_EQ(LobbyRequests(), 1);

    Lobby::PlayTimer();  // back in the lobby
    Seconds(7.2);
    EXPECT_EQ(LobbyRequests(), 2);
}

// Each case breaks one idle condition during the countdown and restores it later. The countdown
// must fall back to the delay, stay there as long as the condition is broken, and then run the
// full delay again.
TEST_F(PacingTest, ANonIdleLobbyGoesBackToTheQuietDelay) {
    struct Case {
        const char* name;
        std::function<void()> disturb;
        std::function<void()> settle;
    } cases[] = {
        {"a touch", [] { engine::Input::InjectPointerDown({450, 800}); },
         [] { engine::Input::InjectPointerUp({450, 800}); }},
        {"a key", [] { engine::Input::InjectKey("a", true); }, [] { engine::Input::InjectKey("a", false); }},
        {"a rewarded video", [] { Lobby::RewardWatching = true; }, [] { Lobby::RewardWatching = false; }},
        {"the onboarding not done", [] { Ashgrove::UserData::Onboarding_Done = false; },
         [] { Ashgrove::UserData::Onboarding_Done = true; }},
        {"the loading screen still up", [] { Lobby::LoadingDone = [] { return false; }; },
         [] { Lobby::LoadingDone = [] { return true; }; }},
        // Last: the interval, once read as non-zero, is kept for the run.
        {"a recent ad",
         [] {
             // The ad is dated now, so an interval of 600 s has just begun; the settle step moves
             // 601 s on, just past it.
             SetRemoteConfig({{"IS_LOBBY_ON", "1"}, {"IS_LOBBY_CNTDN_DELAY", "2"}, {"IS_LOBBY_CNTDN", "5"},
                              {"IS_INTERVAL", "600"}});
             Korvane::Core::User::LastAdTime() = engine::Clock::Now();
         },
         [] { Later(601); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The reset comes first, and the loading hook is set again after it, before the timer
        // starts.
        Lobby::ResetForTests();
        Lobby::LoadingDone = [] { return true; };
        LobbyRows();
        Lobby::PlayTimer();
        // 2 s of delay and 2 s of countdown, so the disturbance hits a running count. Undisturbed,
        // the 10 s that follow would have reached a request.
        Seconds(4);
        ASSERT_EQ(Lobby::Countdown()->CurState(), ECountdownState::Countdown);
        c.disturb();
        Seconds(10);
        EXPECT_EQ(Lobby::Countdown()->CurState(), ECountdownState::Delay);
        EXPECT_EQ(LobbyRequests(), 0);
        c.settle();
        Seconds(1);
        EXPECT_EQ(Lobby::Countdown()->CurState(), ECountdownState::Delay);  // the delay starts over
        Seconds(1.2);
        EXPECT_EQ(Lobby::Countdown()->CurState(), ECountdownState::Countdown);
        Lobby::StopTimer();
        // Requests are counted from the journal, so it is removed to let the next case start from
        // 0.
        std::filesystem::remove(In(platform::analytics::kJournalFileName));
    }
}

// With the feature off neither a countdown nor a badge is created, but the start and stop calls
// are still counted.
TEST_F(PacingTest, SwitchedOffTheTimerOnlyLogs) {
    LobbyRows("0");
    Lobby::PlayTimer();
    Lobby::StopTimer();
    EXPECT_EQ(Lobby::Countdown(), nullptr);
    EXPECT_EQ(Lobby::View(), nullptr);
    EXPECT_TRUE(Logged("[Korvane.Lobby.PlayTimer] 로비 Idle 인터스티셜 기능이 꺼져있습니다."));
    EXPECT_TRUE(Logged("[Korvane.Lobby.StopTimer] 로비 Idle 인터스티셜 기능이 꺼져있습니다."));
    EXPECT_EQ(Lobby::PlayCount(), 1);
    EXPECT_EQ(Lobby::StopCount(), 1);
}

// The badge is optional: its missing template is logged once, and the request still comes after
// the usual 7 s.
TEST_F(PacingTest, WithoutItsTemplateTheCountdownRunsWithoutABadge) {
    UseBadgeTemplate();  // a resource folder of its own, then without the badge
    std::filesystem::remove(dir / "res/Interstitial/LobbyInterstitialCountdownView.json");
    LobbyRows();
    Lobby::PlayTimer();
    EXPECT_EQ(Lobby::View(), nullptr);
    EXPECT_EQ(Count(engine::LogType::Error,
                    "[Korvane.Lobby.CreateView] Interstitial/LobbyInterstitialCountdownView에 프리팹이 없습니다."),
              1u);
    Seconds(7.2);
    EXPECT_EQ(LobbyRequests(), 1);
}

TEST_F(PacingTest, BadgeShowsTheNumberOnlyWhileCounting) {
    UseBadgeTemplate();
    LobbyRows();
    Lobby::PlayTimer();
    auto* view = Lobby::View();
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(view->AMT_Rect);
    ASSERT_TRUE(view->TMP_Text);
    // Returns -1 when there is no canvas group, so a missing group can't pass for a hidden badge
    // with alpha 0.
    auto alpha = [view] {
        auto* group = view->AMT_Rect->gameObject()->GetComponent<engine::CanvasGroup>();
        return group ? group->alpha : -1.0f;
    };
    Frame();
    EXPECT_EQ(view->AMT_Rect->GetInteger("iState"), 2);
    EXPECT_EQ(alpha(), 0.0f);  // hidden during the quiet delay
    // About 1.5 s into the countdown: 5 has been up for its second, so the badge reads 4. The
    // animator state is 2 while hidden and 1 while counting.
    Seconds(3.5);
    EXPECT_EQ(view->AMT_Rect->GetInteger("iState"), 1);
    EXPECT_EQ(alpha(), 1.0f);
    EXPECT_EQ(view->TMP_Text->text(), "ADS IN 4");

    // A scene load takes the badge; the next start makes a new one.
    engine::SceneManager::LoadSceneNow(0);
    EXPECT_EQ(Lobby::View(), nullptr);
    Lobby::PlayTimer();
    EXPECT_NE(Lobby::View(), nullptr);

    Ashgrove::InterstitialAds::LobbyInterstitialCountdownView* bare =
        engine::GameObject::Create("bare")->AddComponent<Ashgrove::InterstitialAds::LobbyInterstitialCountdownView>();
    // A badge without a countdown logs an error and must then get through a frame with nothing to
    // read from.
    bare->Init(nullptr);
    EXPECT_EQ(Count(engine::LogType::Error, "[Korvane.LobbyInterstitialCountdownView.Init] inst is null"), 1u);
    Frame();  // nothing to show
}

}  // namespace
