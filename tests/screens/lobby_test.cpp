// The lobby's entry sequence by the number of matches started, its view and the popup notifier.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ads/InterstitialManager.h"
#include "engine/anim/Tween.h"
#include "screens/PopupHelper.h"
#include "season_event/SeasonEventManager.h"
#include "tests/screens/LobbyResultFixture.h"

using namespace Ashgrove;
using Ashgrove::InterstitialAds::InterstitialManager;
using Ashgrove::SeasonEvent::ESeasonEventType;
using Korvane::Core::User;

namespace {

// An event that is live at all times and counts the two kinds of popup asked of it. Tests register
// it by address with the SeasonEventManager, so it must outlive the Lobby::Show call under test.
struct FakeEvent : SeasonEvent::IEventManager {
    ESeasonEventType type = ESeasonEventType::Snack;
    int popups = 0, todayPopups = 0;
    CloseCallback lastClose;
    ESeasonEventType SeasonEventTypeEnum() const override { return type; }
    SeasonEvent::ECurrencyType CurrencyTypeEnum() const override { return SeasonEvent::ECurrencyType::Apple; }
    bool IsLive() const override { return true; }
    bool IsInEarningReward() const override { return true; }
    int CompletedQuestCount() const override { return 0; }
    // Only the close callback is kept; the first one is dropped and never runs.
    void ShowPopup(Callback, CloseCallback onClose) override {
        ++popups;
        lastClose = std::move(onClose);
    }
    void ShowTodayPopup() override { ++todayPopups; }
};

// Stands in for an event's popup: counts its openings and keeps the close callback.
struct FakeEventView : engine::Behaviour, SeasonEvent::Core::IEventView {
    int shows = 0;
    std::function<void(bool)> lastClose;
    void Init(const std::vector<SeasonEvent::Core::IQuestInst*>&, SeasonEvent::Core::IAdsWatchinginfo*,
              SeasonEvent::Core::IEventPeriodInst*, std::shared_ptr<SeasonEvent::Core::EventViewContext>) override {}
    void Show(std::function<void()>, std::function<void(bool)> onClose) override {
        ++shows;
        lastClose = std::move(onClose);
    }
    void Hide(bool) override {}
    void Refresh() override {}
};

// The view made last, for the tests to look at. It doesn't own the object, and TearDown clears it
// so that no test sees the view of an earlier one.
FakeEventView* g_view = nullptr;
// Has the signature of the event managers' ViewFactory and ignores the path it is given. A null
// g_view after Lobby::Show therefore means that no event asked for a view.
engine::Component* MakeFakeView(const std::string&) {
    g_view = engine::GameObject::Create("FakeEventView")->AddComponent<FakeEventView>();
    return g_view;
}

// Replaces the lobby's hooks with recorders that append to calls, so a test sets the match count,
// runs Lobby::Show and reads what was asked of the bars and the banner. Logged lines and the
// interstitial counters cover the rest.
class LobbyTest : public screens_test::LobbyResultTest {
protected:
    void SetUp() override {
        LobbyResultTest::SetUp();
        // Some tests compare ShowCount with a plain 0 or 1, so it can't carry over from an earlier
        // test.
        InterstitialManager::EndGame::ResetForTests();
        LobbyHooks::MiddleShow = [this] { calls.push_back("middle.show"); };
        LobbyHooks::MiddleHide = [this] { calls.push_back("middle.hide"); };
        LobbyHooks::TopShow = [this] { calls.push_back("top.show"); };
        LobbyHooks::TopHide = [this] { calls.push_back("top.hide"); };
        LobbyHooks::BannerLoadBottom = [this] { calls.push_back("banner.load"); };
        LobbyHooks::BannerShow = [this] { calls.push_back("banner.show"); };
        LobbyHooks::MiddleShowSnackOnboarding = [this] { calls.push_back("snack.onboarding"); };
        // Answers at once with a null button, so whatever the lobby does after getting the button
        // happens inside Lobby::Show and can be checked right after it.
        LobbyHooks::MiddleShowEventButton = [this](ESeasonEventType, std::function<void(engine::RectTransform*)> cb) {
            calls.push_back("event.button");
            cb(nullptr);
        };
        UserData::Onboarding_Done = false;
        UserData::CurrentStageISWatchCount = UserData::TotalIsWatchCount = 0;
        SeasonEvent::SeasonEventManager::ResetForTests();
    }
    // The event manager may still hold the address of a FakeEvent that was local to the test body
    // and is already destroyed, so it is reset first. The factories and counters are static and
    // would otherwise leak into the next test.
    void TearDown() override {
        SeasonEvent::SeasonEventManager::ResetForTests();
        SeasonEvent::ChristmasEvent::ChristmasEventManager::ViewFactory = nullptr;
        SeasonEvent::SnackEvent::SnackEventManager::ViewFactory = nullptr;
        g_view = nullptr;
        InterstitialManager::EndGame::ResetForTests();
        UserData::TotalAttemptCount = 0;
        LobbyResultTest::TearDown();
    }
    bool Called(const std::string& what) const {
        for (auto& c : calls)
            if (c == what) return true;
        return false;
    }
    // Hook names in the order they were called; Called looks only for presence, not for order or
    // number.
    std::vector<std::string> calls;
};

// Each row is one entry with n matches started. App-open ads are on from 1, the review request
// comes at 2 only, the banner from 3, and the interstitial with its lobby countdown from 4. The
// row for 9 shows that the last gates stay open, and only n = 0 hides the bars.
TEST_F(LobbyTest, EntryGatesByMatchCount) {
    struct Case {
        int n;
        bool appOpen, review, banner, interstitial, barsHidden;
    } cases[] = {
        {0, false, false, false, false, true},
        {1, true, false, false, false, false},
        {2, true, true, false, false, false},
        {3, true, false, true, false, false},
        {4, true, false, true, true, false},
        {9, true, false, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("n = " + std::to_string(c.n));
        // The flag and both logs would keep the previous row's results, and a row expecting false
        // would then fail.
        User::SetIsOnOpenAppAds(false);
        calls.clear();
        lines.clear();
        // The counters run on across rows, so the difference is compared: ShowCount goes from 0 to
        // 1 at n = 4 and from 1 to 2 at n = 9, one each time.
        const int shows = InterstitialManager::EndGame::ShowCount();
        const int timers = InterstitialManager::Lobby::PlayCount();
        UserData::TotalAttemptCount = c.n;

        Lobby::Show();

        EXPECT_EQ(User::IsOnOpenAppAds(), c.appOpen);
        EXPECT_EQ(Logged("Review - Request"), c.review);
        EXPECT_EQ(Called("banner.load") && Called("banner.show"), c.banner);
        EXPECT_EQ(InterstitialManager::EndGame::ShowCount() - shows, c.interstitial ? 1 : 0);
        EXPECT_EQ(InterstitialManager::Lobby::PlayCount() - timers, c.interstitial ? 1 : 0);
        // The bars are shown on the very first entry too; there the hide calls come in addition.
        EXPECT_TRUE(Called("middle.show") && Called("top.show"));
        EXPECT_EQ(Called("middle.hide"), c.barsHidden);
        EXPECT_EQ(Called("top.hide"), c.barsHidden);
        ASSERT_NE(Lobby::View(), nullptr);
        EXPECT_TRUE(Lobby::View()->gameObject()->activeSelf());
        EXPECT_EQ(Lobby::View()->GO_UpgradeButton->activeSelf(), !c.barsHidden);
        EXPECT_TRUE(Lobby::View()->TMP_TapToStart->gameObject()->activeInHierarchy());
    }
}

TEST_F(LobbyTest, AppOpenAdsAreSwitchedOnAndSavedOnce) {
    UserData::TotalAttemptCount = 1;
    User::SetIsOnOpenAppAds(false);
    Lobby::Show();
    EXPECT_TRUE(User::IsOnOpenAppAds());
    EXPECT_FALSE(User::IsDirty());  // written at once
}

TEST_F(LobbyTest, EndOfMatchPlacementFollowsTheLastMatch) {
    UserData::TotalAttemptCount = 4;
    // Finishes the ad immediately, so each entry can be counted as a watched one: both counts read
    // 1, 2, 3, 4 over the four rows.
    InterstitialManager::EndGame::Handler = [](int, std::function<void()> done) { done(); };
    struct Case {
        EGameMode last;
        // The Unknown row has to stay first: it ends no match, and after any other row there would
        // be a last match. Christmas and Snack share placement 2.
        int placement;
    } cases[] = {{EGameMode::Unknown, 0}, {EGameMode::Main, 1}, {EGameMode::Christmas, 2}, {EGameMode::Snack, 2}};
    int watched = 0;
    for (const Case& c : cases) {
        if (c.last != EGameMode::Unknown) EndMatchOf(c.last);
        Lobby::Show();
        ++watched;
        EXPECT_EQ(InterstitialManager::EndGame::LastPlacement(), c.placement);
        EXPECT_EQ(UserData::CurrentStageISWatchCount, watched);
        EXPECT_EQ(UserData::TotalIsWatchCount, watched);
    }
}

TEST_F(LobbyTest, NoInterstitialOrCountdownInAnEventScene) {
    // Five matches are past the gate of 4, so the event mode alone holds the interstitial and the
    // countdown back.
    UserData::TotalAttemptCount = 5;
    manager->_mode = EGameMode::Snack;
    const int timers = InterstitialManager::Lobby::PlayCount();
    Lobby::Show();
    EXPECT_EQ(InterstitialManager::EndGame::ShowCount(), 0);
    EXPECT_EQ(InterstitialManager::Lobby::PlayCount(), timers);
}

// One entry does both: the onboarding marks itself done, and today's popup still follows without a
// second Lobby::Show.
TEST_F(LobbyTest, SnackOnboardingThenTodaysPopupInTheSameColdStartEntry) {
    FakeEvent snack;
    SeasonEvent::SeasonEventManager::Instance().SetLatestLiveManagerInstance(&snack);
    UserData::TotalAttemptCount = 3;
    Lobby::Show();
    EXPECT_TRUE(Called("snack.onboarding"));
    EXPECT_TRUE(UserData::Onboarding_Done);
    EXPECT_EQ(snack.todayPopups, 1);
}

TEST_F(LobbyTest, ChristmasOnboardingOpensThePopupThroughTheEventButton) {
    FakeEvent christmas;
    christmas.type = ESeasonEventType::Christmas;
    SeasonEvent::SeasonEventManager::Instance().SetLatestLiveManagerInstance(&christmas);
    // The two popups take separate routes. The onboarding's goes to the registered FakeEvent and
    // raises popups; the one after the match goes through ChristmasEventManager and this factory,
    // and ends up in g_view.
    SeasonEvent::ChristmasEvent::ChristmasEventManager::ViewFactory = &MakeFakeView;
    UserData::TotalAttemptCount = 3;
    EndMatchOf(EGameMode::Christmas);
    Lobby::Show();
    EXPECT_TRUE(Called("event.button"));
    EXPECT_TRUE(UserData::Onboarding_Done);
    EXPECT_EQ(christmas.popups, 1);  // the onboarding's popup
    ASSERT_NE(g_view, nullptr);
    EXPECT_EQ(g_view->shows, 1);  // and the Christmas event's own after the match
}

TEST_F(LobbyTest, AfterASnackMatchItsPopupReportsItsClosing) {
    SeasonEvent::SnackEvent::SnackEventManager::ViewFactory = &MakeFakeView;
    // Keeps the onboarding out of the way, so that the view can only come from the match that just
    // ended.
    UserData::Onboarding_Done = true;
    UserData::TotalAttemptCount = 3;
    EndMatchOf(EGameMode::Snack);
    Lobby::Show();
    ASSERT_NE(g_view, nullptr);
    EXPECT_EQ(g_view->shows, 1);
    ASSERT_TRUE(g_view->lastClose);
    g_view->lastClose(true);  // sends the analytics event; must not fail
}

TEST_F(LobbyTest, NoLiveEventLeavesOnboardingPendingAndTheRestRuns) {
    engine::Clock::SetFixed(engine::DateTime(2026, 6, 1, 12, 0, 0));  // between the events
    UserData::TotalAttemptCount = 4;
    Lobby::Show();
    // Still false, so a later entry with a live event can run the onboarding.
    EXPECT_FALSE(UserData::Onboarding_Done);
    EXPECT_EQ(InterstitialManager::EndGame::ShowCount(), 1);
    EXPECT_TRUE(Lobby::View()->gameObject()->activeSelf());
}

TEST_F(LobbyTest, PulseIsOneLoopBetweenRestAndTenPercentOverOnReentry) {
    UserData::TotalAttemptCount = 1;
    Lobby::Show();
    // Stops the first pulse partway. A new pulse that took the current scale for its rest would
    // climb too high: with a rest of 1, starting at 1.05 it would peak at 1.155 and break the 1.1
    // limit below.
    Seconds(0.5);
    Lobby::Show();
    Lobby::Show();
    engine::Transform* label = Lobby::View()->TMP_TapToStart->transform();
    const float rest = Lobby::View()->_tapToStartScale;
    float lo = 1e9f, hi = -1e9f;
    // The frames must last long enough for the label to pass 1.09 times its rest, or the lower
    // bound on hi fails although the pulse is fine.
    for (int i = 0; i < 40; ++i) {
        Frame();
        lo = std::min(lo, label->localScale().x);
        hi = std::max(hi, label->localScale().x);
    }
    EXPECT_GE(lo, rest - 1e-4f);
    EXPECT_LE(hi, rest * 1.1f + 1e-4f);
    EXPECT_GT(hi, rest * 1.09f);
    EXPECT_EQ(engine::DOKill(label), 1);  // one pulse, not three
}

TEST_F(LobbyTest, TapToStartStartsTheMatchAndHideHidesTheView) {
    UserData::TotalAttemptCount = 0;
    Lobby::Show();
    Lobby::View()->BTN_TapToStart->Press();
    EXPECT_EQ(GameStateManager::State(), EGameState::Playing);
    Lobby::Hide();
    EXPECT_FALSE(Lobby::View()->gameObject()->activeSelf());
}

TEST_F(LobbyTest, MissingTemplateLogsAndInitTriesAgain) {
    engine::Paths::SetResourcePath(std::string(ASHGROVE_FIXTURE_DIR) + "/resources");
    // Drops templates loaded by earlier tests; a cached LobbyView would hide that the fixture
    // folder has none.
    engine::Resources::UnloadAll();
    UserData::TotalAttemptCount = 4;
    Lobby::Show();
    EXPECT_TRUE(Logged("LobbyView UI/LobbyView에 프리팹이 없습니다."));
    EXPECT_FALSE(Lobby::IsInitiated());
    EXPECT_EQ(InterstitialManager::EndGame::ShowCount(), 1);  // the rest still runs
    engine::Paths::SetResourcePath(ASHGROVE_RESOURCE_DIR);
    engine::Resources::UnloadAll();
    // A failed load must not count as initiated, or this second Init would have nothing to do and
    // View would stay null.
    Lobby::Init();
    EXPECT_TRUE(Lobby::IsInitiated());
    EXPECT_NE(Lobby::View(), nullptr);
}

// Two openings and one closing report false straight away, so a listener can't take false to mean
// that all popups are closed.
TEST_F(LobbyTest, PopupNotifierHasNoCount) {
    std::vector<bool> seen;
    const auto token = PopupHelper::AddListner([&](bool active) { seen.push_back(active); });
    PopupHelper::Invoke(true);
    PopupHelper::Invoke(true);
    PopupHelper::Invoke(false);
    EXPECT_EQ(seen, (std::vector<bool>{true, true, false}));
    EXPECT_TRUE(PopupHelper::RemoveListner(token));
    PopupHelper::Invoke(true);
    EXPECT_EQ(seen.size(), 3u);
}

}  // namespace
