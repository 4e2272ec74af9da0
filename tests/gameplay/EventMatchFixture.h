/*
 * Runs a season-event match step by step under a test's control. SetUp installs the view factory
 * and the screen links before BuildEvent creates the manager, so the match talks to recorders from
 * its first frame. HUD calls go to the inherited `hud` list and link calls to `links`. The fade
 * and countdown links also store their continuations, and the match moves on when the test calls
 * fadeDone and then countDownDone, which ReadyAndStart does in that order.
 */
#pragma once
// The match fixture's play scene with the season-event manager in place of the main one: the
// same stand-in snakes, an event HUD stand-in that starts the match when its countdown ends (as
// the real one does), and the fade and countdown links held until the test lets them finish.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Format.h"
#include "gameplay/IngameManager_SeasonEvent.h"
#include "screens/Match/EventHudAdapter.h"
#include "season_event/SeasonEventManager.h"
#include "tests/gameplay/MatchFixture.h"
#include "tests/season_event/LiveEvents.h"

namespace match_test {

class FakeEventView : public Ashgrove::IEventMatchView {
public:
    // Not owned: it points at the fixture's `hud` list, which has to outlive the view.
    std::vector<std::string>* calls;
    explicit FakeEventView(std::vector<std::string>* c) : calls(c) {}
    void Init() override { calls->push_back("Init"); }
    void Show() override { calls->push_back("Show"); }
    void Hide() override { calls->push_back("Hide"); }
    void StartNavigate() override { calls->push_back("StartNavigate"); }
    void StopNavigate() override { calls->push_back("StopNavigate"); }
    void OnEnd() override { calls->push_back("OnEnd"); }
    void ShowEndView(float, bool) override { calls->push_back("ShowEndView"); }
    // The refresh calls leave no entry, so the recorded sequence does not depend on how often the
    // match refreshes its HUD.
    void RefreshBuffValue(EAbilityType, int) override {}
    void RefreshRanking(IMatchSnake*, const std::array<IMatchSnake*, 3>&) override {}
    void RefreshPlayerRank(IMatchSnake*, int) override {}
    void RefreshAliveSnakeCount(int) override {}
    Vector3 GetScreenPosition(const Vector3& p) override { return p; }
    void OnStartDelay() override {
        calls->push_back("OnStartDelay");
        // The call is recorded before the match starts, so HUD calls made during OnStart come
        // after "OnStartDelay" in the list. Without a scene root the call is just recorded.
        if (auto* root = Ashgrove::GameStateManager::Instance()) root->OnStart();
    }
    void OnEndDelay() override { calls->push_back("OnEndDelay"); }
};

class EventMatchFixture : public MatchFixture {
protected:
    void SetUp() override {
        // The base set-up has to come first: it resets MatchLinks, which would wipe links
        // installed earlier.
        MatchFixture::SetUp();
        links.clear();
        fadeDone = countDownDone = adCountDownDone = nullptr;
        Ashgrove::IngameManager_SeasonEvent::CreateView = [this] { return std::make_unique<FakeEventView>(&hud); };
        // Current() is taken by reference, so the assignments below change the links in force;
        // links not assigned here stay as the base's reset left them.
        Ashgrove::MatchLinks& l = Ashgrove::MatchLinks::Current();
        l.LobbyHide = [this] { links.push_back("LobbyHide"); };
        l.MiddleBarHide = [this] { links.push_back("MiddleBarHide"); };
        l.MiddleBarOnEventEnd = [this] { links.push_back("MiddleBarOnEventEnd"); };
        l.Fade = [this](float d, bool in, std::function<void()> then) {
            links.push_back(engine::Format("Fade({0}, {1})", d, in));
            // The fade does not finish until the test calls fadeDone. One slot is kept, so a
            // second fade replaces the continuation of the first.
            fadeDone = std::move(then);
        };
        l.CountDownStart = [this](std::function<void()> onEnd) {
            links.push_back("CountDownStart");
            countDownDone = std::move(onEnd);
        };
        l.CountDownAD = [this](std::function<void()> onCountdown) {
            links.push_back("CountDownAD");
            adCountDownDone = std::move(onCountdown);
        };
        season_event_test::MakeBothEventsLive();
    }
    void TearDown() override {
        season_event_test::ForgetEvents();
        // The view factory set in SetUp captures this fixture, so the HUD adapter is installed
        // again before the fixture goes away. The base then resets the links, which capture it
        // too.
        Ashgrove::EventHudAdapter::Install();
        MatchFixture::TearDown();
    }

    // Three phases of 30, 60 and 90 s with their own tuning; two collectible kinds.
    static std::shared_ptr<Ashgrove::EventModeData> ThreePhases() {
        // The three-entry lists run in parallel by phase: index 1 means 60 s of play, item delays
        // of 3 and 1.5 s and a respawn delay of 2 s. A test that changes one list's length must
        // change the others as well. The item types and spawn probabilities form a separate pair
        // of equal length. A new object is made per call, so a test may alter its copy freely.
        auto d = std::make_shared<Ashgrove::EventModeData>();
        d->_phasePlayTime = {30, 60, 90};
        d->_itemSpawnDelay = {4, 3, 2};
        d->_eventItemSpawnDelay = {2, 1.5f, 1};
        d->_spawnLevelRateRange = {{0.5f, 1}, {0.6f, 1.1f}, {0.7f, 1.2f}};
        d->_respawnDelays = {3, 2, 1};
        d->_growDelays = {3, 2.5f, 2};
        d->_growMaxLevels = {4, 5, 6};
        d->_growEnemyCounts = {2, 3, 4};
        d->_growLevelRange = {{1, 1}, {2, 2}, {3, 3}};
        d->_eventItemType = {Ashgrove::GameItemType::Pudding, Ashgrove::GameItemType::Donut_Pink};
        d->_eventSpawnProb = {1, 1};
        d->_eventSpawnDistance = 10;
        return d;
    }

    // The scene of the match fixture with the event manager (no boss) configured before it wakes.
    void BuildEvent(Ashgrove::EGameMode mode = Ashgrove::EGameMode::Snack,
                    std::shared_ptr<Ashgrove::EventModeData> data = ThreePhases(), int enemies = 3, float half = 100) {
        root = engine::GameObject::Create("GameStateManager")->AddComponent<Ashgrove::GameStateManager>();
        // The root and the manager hold the mode separately, so both are given the same value.
        root->_mode = mode;
        player = engine::GameObject::Create("Player")->AddComponent<FakePlayer>();
        for (int i = 0; i < enemies; ++i)
            enemy.push_back(engine::GameObject::Create("Enemy" + std::to_string(i))->AddComponent<FakeEnemy>());
        auto* go = engine::GameObject::Create("IngameManager");
        // Kept inactive while its references are filled in, because adding the manager to an
        // active object would wake it before they are set.
        go->SetActive(false);
        leftTop = engine::GameObject::Create("LeftTop", go->transform())->transform();
        rightBottom = engine::GameObject::Create("RightBottom", go->transform())->transform();
        SetField(half);
        crown = engine::GameObject::Create("Crown", go->transform());
        items = engine::GameObject::Create("Items", go->transform())->transform();
        bg1 = engine::GameObject::Create("Bg1", go->transform());
        bg2 = engine::GameObject::Create("Bg2", go->transform());
        // The inherited `manager`, `boss` and `wall` stay null in this scene, so View() cannot be
        // used here; HUD calls are read from `hud`.
        event = go->AddComponent<Ashgrove::IngameManager_SeasonEvent>();
        event->_mode = mode;
        event->_eventData = std::move(data);
        event->_playerRef = engine::Ref<engine::Behaviour>(player);
        for (auto* e : enemy) event->_enemyRefs.emplace_back(e);
        event->_leftTopWallPoint = engine::Ref<engine::Transform>(leftTop);
        event->_rightBottomWallPoint = engine::Ref<engine::Transform>(rightBottom);
        event->_crown = engine::Ref<engine::GameObject>(crown);
        event->_activeItemPoolTF = engine::Ref<engine::Transform>(items);
        event->_fieldBackgroundObjs = {engine::Ref<engine::GameObject>(bg1), engine::Ref<engine::GameObject>(bg2)};
        go->SetActive(true);
    }
    // Ready, the fade over and the countdown over: the match is Playing.
    void ReadyAndStart() {
        Ready();
        // A failed ASSERT leaves this helper but not the calling test, which carries on with a
        // match that has not started.
        ASSERT_TRUE(fadeDone);
        fadeDone();
        ASSERT_TRUE(countDownDone);
        countDownDone();
    }
    // Frames of kDt for `seconds` of scaled time.
    static void Seconds(double seconds) { Frames(static_cast<int>(seconds / kDt + 0.5)); }
    static void EventInterval(const std::string& value) {
        // The value is pasted into the JSON as it is, so it must not contain quotes or
        // backslashes. The first row gives the column type and the second holds the data.
        Sheet("RemoteConfig", R"([{"key":"string"},{"key":"IS_EVT_INTERVAL","value":")" + value + "\"}]");
    }
    // The ids of every GameAnalytics design event in the analytics journal ("category:eventName").
    std::vector<std::string> DesignEvents() const {
        std::vector<std::string> out;
        std::ifstream in(In(pa::kJournalFileName));
        for (std::string line; std::getline(in, line);) {
            // Exceptions are turned off for parsing, so a malformed line comes back as discarded
            // and is skipped. If the journal does not exist, the loop does not run and the list is
            // empty.
            auto j = nlohmann::ordered_json::parse(line, nullptr, false);
            if (j.is_discarded() || j.value("service", "") != "GameAnalytics" ||
                j.value("call", "") != "NewDesignEvent")
                continue;
            out.push_back(j["params"].value("eventId", ""));
        }
        return out;
    }

    // Set by BuildEvent; the component belongs to the world, which the base's TearDown resets.
    Ashgrove::IngameManager_SeasonEvent* event = nullptr;
    std::vector<std::string> links;
    std::function<void()> fadeDone, countDownDone, adCountDownDone;
};

}  // namespace match_test
