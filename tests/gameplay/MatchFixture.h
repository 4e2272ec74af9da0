/*
 * Drives the main match manager one fixed time step at a time and exposes what it did. Build wires
 * the scene and wakes the manager, Ready runs the first frame, StartMatch begins play and Frames
 * advances it. The fake snakes answer from public fields that a test can set, and they count the
 * calls they receive; FakeView writes HUD calls to the fixture's `hud` list. Analytics are read
 * back from the journal file in the save folder. Much of the state is static, so SetUp and
 * TearDown both reset it.
 */
#pragma once
// A play scene for the match manager: the real scene root and main-mode manager, stand-in snakes
// and HUD that record what the match asks of them, a fresh data folder and the analytics journal.
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "appcore/Analytics/AnalyticsHelper.h"
#include "appcore/AnalyticsV2/AnalyticsSender.h"
#include "appcore/AnalyticsV2/DebugLogger.h"
#include "appcore/Core/App.h"
#include "appcore/Core/User.h"
#include "appcore/Statics/DataBase.h"
#include "appcore/Statics/Records.h"
#include "appcore/UserData.h"
#include "engine/anim/Tween.h"
#include "engine/core/MainThread.h"
#include "engine/core/Routine.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/resources/Resources.h"
#include "engine/runtime/FrameLoop.h"
#include "engine/runtime/Systems.h"
#include "engine/ui/EventSystem.h"
#include "gameplay/GameStateManager.h"
#include "gameplay/IngameManager_Main.h"
#include "gameplay/MainMode/StageDataModel.h"
#include "gameplay/Match/MatchView.h"
#include "gameplay/Skin/SkinManager.h"
#include "platform/analytics/AnalyticsPlatform.h"
#include "screens/Match/MainHudAdapter.h"
#include "tests/appcore/SaveFolderFixture.h"

namespace match_test {
namespace pa = platform::analytics;

using Ashgrove::IMatchSnake;
using engine::Vector3;

// The common part of the stand-in snakes: a root with a "Head" child (and a "Tail" one).
template <class I>
class FakeSnake : public engine::Behaviour, public I {
public:
    // These four fields are what the interface getters return, so a test can put a snake into a
    // state by assigning them.
    int level = 1;
    bool dead = false;
    bool invincible = false;
    bool moving = false;
    int initCount = 0, growCalls = 0, bossFightCalls = 0, checkDeadCalls = 0, dieCalls = 0;
    // One entry per MoveBezier call, in call order.
    std::vector<float> bezierDurations;
    // The callback handed over by Init, run by Die.
    std::function<void()> onDie;

    void Awake() override {
        // The head and tail exist once the component has woken, so HeadTF and PlaceHead must not
        // be used before that.
        head_ = engine::GameObject::Create("Head", transform())->transform();
        tail_ = engine::GameObject::Create("Tail", transform())->transform();
    }
    engine::GameObject* SnakeObject() const override { return gameObject(); }
    int Level() const override { return level; }
    bool IsDead() const override { return dead; }
    bool Invincibility() const override { return invincible; }
    engine::Transform* HeadTF() const override { return head_; }
    engine::Transform* TailTF() const override { return tail_; }
    Vector3 TargetScale() const override { return {1, 1, 1}; }
    void Init(std::function<void()> d) override {
        ++initCount;
        // A later Init replaces the callback, so Die reports to the latest caller.
        onDie = std::move(d);
    }
    void StartMove() override { moving = true; }
    void StopMove() override { moving = false; }
    void TryAddBody(bool levelUp, bool) override {
        // Every call is counted, but the level rises only when levelUp is set, so growCalls can
        // exceed the levels gained.
        ++growCalls;
        if (levelUp) ++level;
    }
    void Die() override {
        ++dieCalls;
        // Marked dead before the callback runs, so code reached through it already sees IsDead()
        // as true. Nothing blocks a second call: it counts and reports again.
        dead = true;
        if (onDie) onDie();
    }
    void OnBossFight() override { ++bossFightCalls; }
    void MoveBezier(std::vector<engine::Ref<engine::Transform>>, float duration, std::function<void()> began,
                    std::function<void()> after) override {
        // Reaches the end at once.
        bezierDurations.push_back(duration);
        // Both callbacks run inside this call, without a frame passing, so whatever `after`
        // triggers happens before the caller's next statement. The path itself is ignored and the
        // head does not move.
        if (began) began();
        if (after) after();
    }
    void CheckDead() override { ++checkDeadCalls; }
    // Moves the head alone; the snake's root object stays where it is.
    void PlaceHead(const Vector3& p) { head_->SetPosition(p); }

protected:
    engine::Transform* head_ = nullptr;
    engine::Transform* tail_ = nullptr;
};

class FakePlayer : public FakeSnake<Ashgrove::IMatchPlayer> {
public:
    int rank = 0, startCount = 0, reviveCount = 0;
    // The range returned by VisibleDistRange; a test may change it.
    engine::Vector2 band{5, 10};
    bool IsPlayer() const override { return true; }
    void OnStart() override { ++startCount; }
    void RefreshParticleTimer() override {}
    float BuffSpeed() const override { return 0; }
    // This and the coin count below are fixed, so rewards computed from them can be predicted
    // exactly.
    float SkinGold_Mult() const override { return 0.25f; }
    int EarnedCoin() const override { return 7; }
    engine::Vector2 VisibleDistRange() const override { return band; }
    bool IsWallCollide() const override { return false; }
    void SetHeadYaw(float) override {}
    int Rank() const override { return rank; }
    void SetRank(int r) override { rank = r; }
    void Revive() override {
        ++reviveCount;
        dead = false;
        // The flag is static in UserData, so a revive remains visible outside this object and
        // after it is gone.
        Ashgrove::UserData::IsCurStageTryReviveAttempt = true;
    }
    void AddScore(int) override {}
};

class FakeEnemy : public FakeSnake<Ashgrove::IMatchEnemy> {
public:
    int reviveCount = 0, outlineCalls = 0, onInitCount = 0;
    Vector3 revivedAt{0, 0, 0};
    bool IsPlayer() const override { return false; }
    void OnInit(std::shared_ptr<Ashgrove::Skin::SkinItem>) override { ++onInitCount; }
    void Revive(const Vector3& pos, int lv) override {
        ++reviveCount;
        dead = false;
        // Keeps the position the match chose, so a test can check it even if the head is moved
        // later.
        revivedAt = pos;
        // The level is replaced, not added to: an enemy that had grown to 6 and is revived at 2
        // has level 2.
        level = lv;
        PlaceHead(pos);
    }
    void RefreshOutline(int, int) override { ++outlineCalls; }
};

class FakeBoss : public FakeSnake<Ashgrove::IMatchBoss> {
public:
    // onInitLevel is -1 until OnInit runs. It keeps the starting level, while `level` can go on
    // rising through TryAddBody.
    int winCount = 0, arrangeCount = 0, onInitLevel = -1;
    bool IsPlayer() const override { return false; }
    void OnInit(int, std::shared_ptr<Ashgrove::Skin::SkinItem>, int lv,
                const std::vector<engine::Ref<engine::Transform>>&, float) override {
        onInitLevel = lv;
        level = lv;
    }
    void ArrangeBody() override { ++arrangeCount; }
    void OnWin() override { ++winCount; }
};

// Records every HUD call by name; the revive and time-over answers wait for the test.
class FakeView : public Ashgrove::IMainMatchView {
public:
    // Not owned; it points at the fixture's `hud` list.
    std::vector<std::string>* calls;
    // Empty until the match opens the matching view; calling one plays the part of the user's
    // answer.
    std::function<void()> onRevive, noRevive, timeOver;
    // -1 means that no game time has been shown yet.
    float lastTime = -1;
    int bossLevel = -1;
    int lastRank = 0;
    // Plain pointers to snakes that the scene owns, valid only while that scene exists.
    std::array<IMatchSnake*, 3> lastRankers{};
    explicit FakeView(std::vector<std::string>* c) : calls(c) {}
    void Init() override { calls->push_back("Init"); }
    void Show() override { calls->push_back("Show"); }
    void Hide() override { calls->push_back("Hide"); }
    void StartNavigate() override { calls->push_back("StartNavigate"); }
    void StopNavigate() override { calls->push_back("StopNavigate"); }
    void OnEnd() override { calls->push_back("OnEnd"); }
    // The shadow flag becomes part of the entry, so a test can tell the two forms apart by name.
    void ShowEndView(float, bool shadow) override { calls->push_back(shadow ? "ShowEndView(shadow)" : "ShowEndView"); }
    void RefreshBuffValue(EAbilityType, int) override {}
    void RefreshRanking(IMatchSnake*, const std::array<IMatchSnake*, 3>& r) override { lastRankers = r; }
    void RefreshPlayerRank(IMatchSnake*, int rank) override { lastRank = rank; }
    void RefreshAliveSnakeCount(int) override {}
    Vector3 GetScreenPosition(const Vector3& p) override { return p; }
    void SetBossLevel(int level) override { bossLevel = level; }
    void RefreshGameTime(float t) override { lastTime = t; }
    void ShowReviveView(Action a, Action b) override {
        calls->push_back("ShowReviveView");
        // Both answers are stored and neither is run, so the match stays at this question until
        // the test picks one. Showing the view again replaces them.
        onRevive = std::move(a);
        noRevive = std::move(b);
    }
    void ShowTimeOver(Action cb) override {
        calls->push_back("ShowTimeOver");
        timeOver = std::move(cb);
    }
};

class MatchFixture : public ashgrove_test::SaveFolderFixture {
protected:
    // One second is exactly four steps and 30 s exactly 120, with no rounding error building up in
    // the sum.
    static constexpr double kDt = 0.25;  // exact in binary: timers land on their thresholds

    void SetUp() override {
        // The base comes first so that the save folder is ready before user data and the journal
        // are touched.
        SaveFolderFixture::SetUp();
        enemy.clear();
        hud.clear();
        engine::ResetEngineState();
        Ashgrove::GameStateManager::ResetStatics();
        Korvane::Statics::DataBase::Clear();
        Ashgrove::StageDataModel::Reset();
        Korvane::Core::AnalyticsV2::AnalyticsSender::Reset();
        // Forces the debug logger off whatever its normal setting; TearDown passes nullopt to
        // withdraw the override.
        Korvane::Core::AnalyticsV2::DebugLogger::SetEnabledOverride(false);
        for (auto s : {pa::Service::GameAnalytics, pa::Service::Firebase, pa::Service::Adjust, pa::Service::ByteBrew})
            pa::SetReady(s, true);
        Korvane::Core::App::SetIsInitedFirebase(true);
        // Releasing first drops a user left by an earlier test, so Init starts from nothing.
        Korvane::Core::User::Release();
        Korvane::Core::User::Init();
        Ashgrove::UserData::Init();
        Ashgrove::MatchLinks::Reset();
        // Has to be in place before the manager asks for its view. The views share this fixture's
        // `hud` list.
        Ashgrove::IngameManager_Main::CreateView = [this] { return std::make_unique<FakeView>(&hud); };
        engine::SceneManager::SetBuildList({{"Match", [](engine::Scene&) {}}});
        engine::SceneManager::LoadSceneNow(0);
    }
    void TearDown() override {
        // The view factory captures this fixture, so the real HUD adapter is installed again
        // before the fixture goes away.
        Ashgrove::MainHudAdapter::Install();
        Ashgrove::MatchLinks::Reset();
        // The scene is destroyed before the tables and user data are cleared, so objects shutting
        // down still find them.
        engine::World::Reset();
        engine::Tweens::Reset();
        engine::FrameLoop::ResetSystems();
        // The reset above empties the frame loop, so the engine's systems are put back for later
        // tests.
        engine::InstallEngineSystems();
        engine::Resources::UnloadAll();
        engine::Time::Reset();
        Ashgrove::GameStateManager::ResetStatics();
        Korvane::Statics::DataBase::Clear();
        Ashgrove::StageDataModel::Reset();
        Korvane::Tidewell::Analytics::AnalyticsHelper::Sources = {};
        Korvane::Core::AnalyticsV2::AnalyticsSender::Reset();
        Korvane::Core::AnalyticsV2::DebugLogger::SetEnabledOverride(std::nullopt);
        pa::ResetReadiness();
        Korvane::Core::App::SetIsInitedFirebase(false);
        Ashgrove::UserData::Init();
        Korvane::Core::User::Release();
        // Last, because the steps above may still use the save folder.
        SaveFolderFixture::TearDown();
    }

    static void Sheet(const std::string& name, const std::string& json) {
        using namespace Korvane::Statics;
        // Parse needs the row type at compile time, so the name is matched by hand. A name other
        // than these three does nothing and reports nothing; a new sheet needs its own line here.
        if (name == "StageData") DataBase::Parse<StageData>(json);
        if (name == "NameData") DataBase::Parse<NameData>(json);
        if (name == "RemoteConfig") DataBase::Parse<RemoteConfig>(json);
    }
    static void DefaultSheets() {
        // The first row of a sheet describes the column type and the data starts with the second.
        // Stage 1 has boss level 10, or 8 in the easy column, and the two stages differ in every
        // column, so a mix-up shows.
        Sheet("StageData", R"([{"id":"int"},{"id":1,"boss_level":10,"boss_level_easy":8,"boss_skin_id":901,"field_num":1},
                             {"id":2,"boss_level":14,"boss_level_easy":11,"boss_skin_id":902,"field_num":2}])");
        Sheet("NameData", R"([{"id":"int"},{"id":1,"name":"Zig"},{"id":2,"name":"Zag"},{"id":3,"name":"Zog"}])");
        Sheet("RemoteConfig", R"([{"key":"string"},{"key":"BOSS_LEVEL_EASY","value":"0"}])");
    }

    // The scene: root, player, `enemies` enemies, boss, field corners at (+-half, +-half), crown,
    // item parent and two backgrounds; the manager is configured before it wakes.
    void Build(int enemies = 3, float half = 100) {
        root = engine::GameObject::Create("GameStateManager")->AddComponent<Ashgrove::GameStateManager>();
        player = engine::GameObject::Create("Player")->AddComponent<FakePlayer>();
        for (int i = 0; i < enemies; ++i)
            enemy.push_back(engine::GameObject::Create("Enemy" + std::to_string(i))->AddComponent<FakeEnemy>());
        boss = engine::GameObject::Create("Boss")->AddComponent<FakeBoss>();
        auto* go = engine::GameObject::Create("IngameManager");
        // Adding the manager to an active object would wake it at once, with its references still
        // empty. The object is therefore switched on at the very end.
        go->SetActive(false);
        leftTop = engine::GameObject::Create("LeftTop", go->transform())->transform();
        rightBottom = engine::GameObject::Create("RightBottom", go->transform())->transform();
        // Needs both corner transforms, so it must follow their creation.
        SetField(half);
        crown = engine::GameObject::Create("Crown", go->transform());
        wall = engine::GameObject::Create("Wall", go->transform());
        items = engine::GameObject::Create("Items", go->transform())->transform();
        bg1 = engine::GameObject::Create("Bg1", go->transform());
        bg2 = engine::GameObject::Create("Bg2", go->transform());
        manager = go->AddComponent<Ashgrove::IngameManager_Main>();
        manager->_playerRef = engine::Ref<engine::Behaviour>(player);
        // Keeps the order of `enemy`, so index i means the same snake to the test and to the
        // manager. `enemy` is emptied in SetUp and not here, so Build is meant to run once per
        // test.
        for (auto* e : enemy) manager->_enemyRefs.emplace_back(e);
        manager->_bossRef = engine::Ref<engine::Behaviour>(boss);
        manager->_leftTopWallPoint = engine::Ref<engine::Transform>(leftTop);
        manager->_rightBottomWallPoint = engine::Ref<engine::Transform>(rightBottom);
        manager->_crown = engine::Ref<engine::GameObject>(crown);
        manager->_fieldWall = engine::Ref<engine::GameObject>(wall);
        manager->_activeItemPoolTF = engine::Ref<engine::Transform>(items);
        manager->_fieldBackgroundObjs = {engine::Ref<engine::GameObject>(bg1), engine::Ref<engine::GameObject>(bg2)};
        go->SetActive(true);
    }
    void SetField(float half) {
        // The left-top corner has negative x and positive z: a half of 100 gives a field 200 by
        // 200 around the origin at height 0.
        leftTop->SetPosition({-half, 0, half});
        rightBottom->SetPosition({half, 0, -half});
    }
    // The first frame runs the root's set-up (the manager's Init) and enters Ready.
    void Ready() { Frames(1); }
    // Call it after Ready, because the manager's Init runs in that first frame.
    void StartMatch() { root->OnStart(); }
    static void Frames(int n) {
        for (int i = 0; i < n; ++i) engine::FrameLoop::Step(kDt);
    }
    Ashgrove::EGameState State() const { return Ashgrove::GameStateManager::State(); }
    // The cast relies on the factory set in SetUp, which makes a FakeView. Build must have run,
    // since `manager` is null before it.
    FakeView* View() { return static_cast<FakeView*>(manager->MainView()); }

    // "Firebase.LogEvent <event name>" of every Firebase event and "GameAnalytics.<call> <eventId|status>"
    // of every GameAnalytics event, in order.
    std::vector<std::string> Analytics() const {
        std::vector<std::string> out;
        // The file is read from the start on each call, so the result covers the whole test so far
        // and not just what is new.
        std::ifstream in(In(pa::kJournalFileName));
        for (std::string line; std::getline(in, line);) {
            auto j = nlohmann::ordered_json::parse(line, nullptr, false);
            // Parsing does not throw; a line that is not valid JSON is skipped.
            if (j.is_discarded()) continue;
            std::string call = j.value("call", "");
            std::string name;
            if (j.value("service", "") == "Firebase" && call == "LogEvent") {
                call = "Firebase.LogEvent";
                name = j["params"]["name"].get<std::string>();
            } else if (j.value("service", "") == "GameAnalytics" && call.rfind("New", 0) == 0) {
                call = "GameAnalytics." + call;
                const auto& p = j["params"];
                // eventId is tried first and wins if both are present. An event with neither is
                // listed by its call alone, without a trailing space.
                for (const char* key : {"eventId", "status"})
                    if (p.contains(key)) {
                        name = p[key].get<std::string>();
                        break;
                    }
            } else {
                continue;  // one service of each kind is enough
            }
            out.push_back(call + (name.empty() ? "" : " " + name));
        }
        return out;
    }
    int CountContaining(const std::string& text) const {
        int n = 0;
        // Adds 1 per matching event, however often the text occurs in it. The match is by
        // substring, so a short text can also count longer names that contain it.
        for (const auto& s : Analytics()) n += s.find(text) != std::string::npos;
        return n;
    }

    // The world owns these objects. The pointers are null until Build sets them and become invalid
    // once TearDown resets the world.
    Ashgrove::GameStateManager* root = nullptr;
    Ashgrove::IngameManager_Main* manager = nullptr;
    FakePlayer* player = nullptr;
    std::vector<FakeEnemy*> enemy;
    FakeBoss* boss = nullptr;
    engine::Transform* leftTop = nullptr;
    engine::Transform* rightBottom = nullptr;
    engine::Transform* items = nullptr;
    engine::GameObject *crown = nullptr, *wall = nullptr, *bg1 = nullptr, *bg2 = nullptr;
    // The HUD calls in order, shared by the views made in this test.
    std::vector<std::string> hud;



};

}  // namespace match_test
