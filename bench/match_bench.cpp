// The real main-mode match, booted as the headless host boots it: the loading scene with the shipped
// data sheets, the "Main" scene with its player, 12 enemies, boss, walls and services, the lobby's
// tap-to-start, frames of 1/60 s through the frame loop (contacts, routines, tweens, the match
// step; the headless host draws nothing).
//   MatchFrame             one frame of a late, busy match (argument: the enemies' level): enemies
//                          grown with TryAddBody to levels 35-40, the player to 10-20 and kept
//                          invincible, about 2,000 feed items on the field. Between timed frames
//                          the load is topped up (see Load) and the clock kept in the last half of
//                          the match. Before timing, the pools are sized and three minutes are
//                          played (see PreparePools).
//   MatchFrameDrawn        the same frames drawn into a 900 x 1600 surface by the headless painter:
//                          median_us is the whole drawn frame (step, draw list, rasterising),
//                          build_median_us the draw passes building the frame's geometry,
//                          raster_median_us rasterising it; allocs_per_frame counts both.
//   SteadyPlayAllocations  the MatchFrame frames; fails unless none of them allocated on the heap
//                          (bench/AllocCounter.h).
//   WholeMatch             tap-to-start to the time-over of an 80-second match and ten seconds of
//                          boss fight and end view after it, in wall time; the player is kept alive
//                          (invincible while the match is on, so the boss fight decides).
// MATCH_BENCH_ALLOC_TRACE=1 prints the call stacks of the allocations in timed frames (module and
// offset, for addr2line).
#include <benchmark/benchmark.h>
#include <dlfcn.h>
#include <execinfo.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "ads/Tidewell/Ads/AdsHelper.h"
#include "ads/Tidewell/Ads/AppLinks.h"
#include "appcore/Core/App.h"
#include "appcore/Core/Loader.h"
#include "appcore/Core/SlackLogger.h"
#include "appcore/Core/UpdateNotifyHelper.h"
#include "appcore/Core/User.h"
#include "appcore/AnalyticsV2/AnalyticsSender.h"
#include "appcore/BuildTools/BuildSetting.h"
#include "appcore/Scenes/GameScenes.h"
#include "appcore/Statics/DataBase.h"
#include "appcore/Statics/Helper.h"
#include "appcore/UserData.h"
#include "engine/anim/Tween.h"
#include "engine/core/Application.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/core/MainThread.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"
#include "engine/render/Painter.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/render/SdlPainter.h"
#include "engine/runtime/FrameLoop.h"
#include "engine/runtime/Host.h"
#include "engine/runtime/PlatformConfig.h"
#include "engine/runtime/Script.h"
#include "engine/runtime/Systems.h"
#include "gameplay/Skin/SkinManager.h"
#include "gameplay/Effects/Effect.h"
#include "gameplay/Effects/EffectPool.h"
#include "gameplay/Effects/SnakeInk.h"
#include "gameplay/GameStateManager.h"
#include "gameplay/IngameManager_Main.h"
#include "gameplay/Items/ObjectManager.h"
#include "gameplay/MainMode/StageDataModel.h"
#include "gameplay/Match/MatchView.h"
#include "gameplay/RVRewardManager.h"
#include "gameplay/Snake/SnakeBase.h"
#include "gameplay/Snake/SnakeHead.h"
#include "platform/StandIn.h"
#include "platform/analytics/AnalyticsPlatform.h"
#include "platform/attribution/Adjust.h"
#include "platform/firebase/Firebase.h"
#include "platform/remoteconfig/ByteBrew.h"
#include "platform/social/Facebook.h"
#include "screens/CountDownView.h"
#include "screens/GameLinks.h"
#include "screens/Lobby.h"
#include "screens/LobbyHooks.h"
#include "screens/PopupHelper.h"
#include "screens/Result/ResultHooks.h"
#include "screens/UI/FadeView.h"
#include "screens/UI/InGameSource.h"
#include "screens/UI/LobbyLinks.h"
#include "season_event/EventViews.h"
#include "season_event/StartupLinks.h"
#include "toolkit/Util/FrameHelper.h"
#include "toolkit/Util/STM/SimpleToastMessage.h"
#include "toolkit/Util/SimpleLoading.h"

#include "bench/AllocCounter.h"

using namespace engine;
using namespace Ashgrove;

namespace {

constexpr double kDt = 1.0 / 60.0;
constexpr int kFieldItems = 2000;
constexpr int kWarmUpFrames = 3 * 60 * 60;  // three minutes of play
constexpr double kWholeMatchLimitSeconds = 1.5;
constexpr int kPlayerLevel = 10;
constexpr size_t kBodyPoolTarget = 520, kFeedPoolTarget = 2600, kInkPoolTarget = 40, kEffectPoolTarget = 40;
constexpr uint32_t kSeed = 20240611;

// Every process-wide piece of game state a boot builds, back to its start.
void ResetGame() {
    Korvane::Core::App::ResetStatics();
    Korvane::Core::Loader::ResetStatics();
    Korvane::Core::UpdateNotifyHelper::ResetStatics();
    GameStateManager::ResetStatics();
    Korvane::Core::User::Release();
    Korvane::BuildTools::BuildSetting::Release();
    Korvane::Core::AnalyticsV2::AnalyticsSender::Reset();
    Korvane::Statics::Helper::Reset();
    Korvane::Statics::DataBase::Clear();
    Korvane::Core::SlackLogger::ResetCounts();
    StageDataModel::Reset();
    SkinManager::Reset();
    RVRewardManager::ResetForTests();
    Lobby::ResetForTests();
    LobbyHooks::Reset();
    ResultHooks::Reset();
    PopupHelper::Reset();
    CountDownView::ResetForTests();
    UI::FadeView::ResetForTests();
    UI::LobbyLinks::Reset();
    UI::InGameSource::Reset();
    UI::InGameLinks::Reset();
    MatchLinks::Reset();
    Korvane::Util::SimpleLoading::ResetForTests();
    Korvane::Util::STM::SimpleToastMessage::ResetForTests();
    Korvane::Util::FrameHelper::Reset();
    Korvane::Tidewell::Ads::AdsHelper::ResetForTests();
    platform::ByteBrew::Reset();
    platform::social::FB::Reset();
    platform::attribution::Adjust::Reset();
    platform::firebase::FirebaseApp::Reset();
    platform::firebase::Crashlytics::Reset();
    platform::analytics::ResetReadiness();
    platform::DropPendingAnswers();
    UserData::Init();
}

// One boot of the game in this process, as `ashgrove --headless` does it, in a fresh data folder;
// torn down again at the end of the scope.
class Game {
public:
    bool Boot(std::string& error) {
        char tmpl[] = "/tmp/ashgrove_match_bench_XXXXXX";
        if (!mkdtemp(tmpl)) {
            error = "no temporary data folder";
            return false;
        }
        dir_ = tmpl;
        opts_.headless = true;
        opts_.seed = kSeed;
        opts_.now = "2024/06/11 12:00:00";
        opts_.dataDir = dir_;
        ResetEngineState();
        Paths::SetResourcePath(ASHGROVE_RESOURCE_DIR);
        Application::ResetQuit();
        if (!Host::Prepare(opts_, error)) return false;
        Debug::SetStdoutEnabled(false);  // the log still goes to the data folder's file
        ResetGame();
        Korvane::Tidewell::Ads::InstallAppLinks();
        InstallGameLinks();
        SeasonEvent::InstallEventViews();
        SeasonEvent::InstallStartupLinks();
        SceneManager::SetBuildList(GameScenes::BuildList());
        if (!SceneManager::LoadSceneNow(0)) {
            error = "the loading scene did not load";
            return false;
        }
        booted_ = true;
        // The loading chain, then the lobby of the Main scene.
        if (Script::Run("until-line Ready 60\nseconds 1", opts_, "boot") != 0 ||
            GameStateManager::State() != EGameState::Ready) {
            error = "the lobby was not reached (see " + dir_ + "/log.txt)";
            return false;
        }
        return true;
    }
    bool TapToStart(std::string& error) {
        if (Script::Run("press LobbyView.BTN_TapToStart", opts_, "start") != 0 ||
            GameStateManager::State() != EGameState::Playing) {
            error = "tap-to-start did not start the match (see " + dir_ + "/log.txt)";
            return false;
        }
        return true;
    }
    ~Game() {
        if (booted_) {
            Application::NotifyQuit();
            SetCurrentPainter(nullptr);
            ResetEngineState();
            SceneManager::UnloadAll();
            ResetGame();
            MainThread::Clear();
            Debug::SetLogFile("");
            PlatformConfig::Clear();
        }
        if (!dir_.empty()) {
            std::error_code ec;
            std::filesystem::remove_all(dir_, ec);
        }
    }

private:
    HostOptions opts_;
    std::string dir_;
    bool booted_ = false;
};

IngameManager_Main* Manager() { return dynamic_cast<IngameManager_Main*>(IngameManager::Instance()); }

SnakeBase* PlayerSnake() {
    IngameManager* m = IngameManager::Instance();
    return m ? dynamic_cast<SnakeBase*>(m->Player()) : nullptr;
}

// While the match is on, nothing kills the player (the boss fight decides on its own).
void KeepPlayerAlive() {
    if (GameStateManager::State() != EGameState::Playing) return;
    if (SnakeBase* p = PlayerSnake()) p->Invincibility = true;
}

// The late-match load, topped up between timed frames. The enemies' levels are kept from `level`
// to 20 more, the player's from kPlayerLevel to 10 more; both bands end ten levels or more short of
// the next transformation, so that a snake eating a run of items in one frame never reaches it
// (looks and the camera zoom stay put). A snake that came back small is grown again (TryAddBody,
// which adds a segment every fifth level) and one that ate its way past its band is set back.
class Load {
public:
    struct Band {
        int low, high;
    };
    static Band BandFrom(int low, int width, int margin) {
        int high = low + width;
        for (int t : SnakeBase::TransformationLevels)
            if (t > low) {
                high = std::min(high, t - margin);
                break;
            }
        return {low, std::max(low, high)};
    }

    explicit Load(int level) : enemies_(BandFrom(level, 20, 10)), player_(BandFrom(kPlayerLevel, 10, 20)) {}

    void TopUp() {
        KeepPlayerAlive();
        IngameManager_Main* m = Manager();
        if (!m) return;
        // The last half of the match: the clock never runs out.
        if (m->LeftTime() < 15) m->SetLeftTime(35);
        alive_ = 0;
        parts_ = 0;
        if (IMatchPlayer* p = m->Player()) Hold(p, player_);
        for (const auto& ref : m->Enemys())
            if (IMatchEnemy* e = ref.get(); e && !e->IsDead()) {
                Hold(e, enemies_);
                ++alive_;
                if (auto* s = dynamic_cast<SnakeBase*>(e)) parts_ += s->PartCount();
            }
        SpawnFieldItems(m);
    }

    int FieldItems() const { return fieldItems_; }
    int AliveEnemies() const { return alive_; }
    // Segments of the living enemies, heads included.
    int EnemyParts() const { return parts_; }

private:
    static void Hold(IMatchSnake* snake, Band band) {
        for (int guard = 0; snake->Level() < band.low && guard < 1000; ++guard) snake->TryAddBody(true, true);
        if (snake->Level() > band.high)
            if (auto* s = dynamic_cast<SnakeBase*>(snake)) {
                s->SetLevelDirect(band.low);
                s->SetScale(band.low);
            }
    }

    void SpawnFieldItems(IngameManager_Main* m) {
        Transform* active = m->_activeItemPoolTF.get();
        ObjectManager* objects = ObjectManager::Instance();
        ObjectPool<GameItem>* feed = objects ? objects->GetItemPool(GameItemType::Feed) : nullptr;
        if (!active || !feed || !m->_leftTopWallPoint || !m->_rightBottomWallPoint) return;
        // Feed that cut segments left behind beyond the 2,000 goes back to its pool, oldest first.
        std::vector<GameItem*>& live = scratch_;
        live.clear();
        for (int i = 0; i < active->childCount(); ++i)
            if (Transform* c = active->GetChild(i); c->gameObject()->activeSelf())
                if (auto* item = c->gameObject()->GetComponent<GameItem>(); item && !item->IsInPool()) live.push_back(item);
        for (size_t i = 0; i + kFieldItems < live.size(); ++i) objects->Return(live[i]);
        fieldItems_ = std::min<int>(static_cast<int>(live.size()), kFieldItems);
        const Vector3 lt = m->_leftTopWallPoint->position(), rb = m->_rightBottomWallPoint->position();
        std::uniform_real_distribution<float> x(lt.x + 1, rb.x - 1), z(rb.z + 1, lt.z - 1);
        for (; fieldItems_ < kFieldItems; ++fieldItems_) {
            GameItem* item = feed->Pop(30);
            if (!item) break;
            item->Spawn({x(rng_), item->Height(), z(rng_)}, item->transform()->localScale());
            item->SetMaterial(objects->BaseFoodMaterial);
            item->transform()->SetParent(active);
            item->transform()->SetLocalScale({1.5f, 1.5f, 1.5f});
        }
    }

    Band enemies_, player_;
    int fieldItems_ = 0, alive_ = 0, parts_ = 0;
    std::vector<GameItem*> scratch_;
    std::mt19937 rng_{kSeed};
};

// MATCH_BENCH_ALLOC_TRACE=1: the call stacks of the allocations in timed frames, most frequent
// first, as module+offset lines for addr2line.
class AllocTrace {
public:
    static void Enable() {
        if (!std::getenv("MATCH_BENCH_ALLOC_TRACE")) return;
        AllocCounter::onAlloc = [](std::size_t) {
            void* frames[24];
            const int n = backtrace(frames, 24);
            Stacks()[std::vector<void*>(frames + std::min(n, 1), frames + n)]++;
        };
    }
    static void Report() {
        if (!AllocCounter::onAlloc) return;
        AllocCounter::onAlloc = nullptr;
        std::vector<std::pair<long long, std::vector<void*>>> list;
        for (auto& [stack, count] : Stacks()) list.push_back({count, stack});
        std::sort(list.begin(), list.end(), [](auto& a, auto& b) { return a.first > b.first; });
        for (size_t i = 0; i < list.size() && i < 400; ++i) {
            std::fprintf(stderr, "== %lld allocations\n", list[i].first);
            for (void* f : list[i].second) {
                Dl_info info{};
                if (dladdr(f, &info) && info.dli_fname)
                    std::fprintf(stderr, "  %s 0x%zx\n", info.dli_fname,
                                 static_cast<size_t>(static_cast<char*>(f) - static_cast<char*>(info.dli_fbase)) - 1);
            }
        }
        Stacks().clear();
    }

private:
    static std::map<std::vector<void*>, long long>& Stacks() {
        static std::map<std::vector<void*>, long long> s;
        return s;
    }
};

// Pools sized for a late match up front and every pooled object put through its first use, all
// through the game's own calls: a busy field and long snakes need more than the shipped pool sizes,
// and the first use of an object sizes its own lists (a segment's material copy, the children of
// the segment that carries the tail effect, a burst's particles). Left to play, each of these
// happens once, at some random later frame.
void PreparePools(std::mt19937& rng) {
    ObjectManager* objects = ObjectManager::Instance();
    IngameManager_Main* m = Manager();
    if (objects && m) {
        std::vector<SnakeBody*> bodies;
        while (objects->BodyPool().MadeCount() < kBodyPoolTarget) {
            SnakeBody* b = objects->GetSnakePart();
            if (!b) break;
            bodies.push_back(b);
        }
        for (SnakeBody* b : bodies) objects->Return(b);
        // Every snake grown to its full length and cut back, until each spare segment was a tail.
        std::vector<SnakeBase*> snakes;
        if (auto* p = dynamic_cast<SnakeBase*>(m->Player())) snakes.push_back(p);
        for (const auto& ref : m->Enemys())
            if (auto* e = dynamic_cast<SnakeBase*>(ref.get()); e && !e->IsDead()) snakes.push_back(e);
        size_t added = 0;
        for (int round = 0; round < 8 && added < 2 * kBodyPoolTarget; ++round)
            for (SnakeBase* sn : snakes) {
                const int keep = sn->PartCount();
                const bool invincible = sn->Invincibility;
                while (sn->PartCount() <= SnakeBase::MAX_PART_COUNT) {
                    sn->AddBody();
                    ++added;
                }
                sn->Invincibility = false;
                if (keep >= 1 && keep < sn->PartCount())
                    if (SnakePart* first = sn->Parts()[static_cast<size_t>(keep)].get()) sn->CutBody(first);
                sn->Invincibility = invincible;
            }
        if (ObjectPool<GameItem>* feed = objects->GetItemPool(GameItemType::Feed)) {
            std::vector<GameItem*> items;
            while (feed->MadeCount() < kFeedPoolTarget) {
                GameItem* i = feed->Pop(30);
                if (!i) break;
                items.push_back(i);
            }
            for (size_t n = feed->Count(); n > 0; --n)
                if (GameItem* i = feed->Pop(0)) items.push_back(i);
            std::uniform_real_distribution<float> x(-40, 40), z(-50, 50);
            for (GameItem* i : items) {
                i->Spawn({x(rng), i->Height(), z(rng)}, i->transform()->localScale());
                i->SetMaterial(objects->BaseFoodMaterial);
                ItemOf(i->MainCollider());  // the mouths' and magnets' collider-to-item table
            }
            for (GameItem* i : items) objects->Return(i);
        }
    }
    if (EffectPool* effects = EffectPool::Instance()) {
        // Splashes tinted once and bursts made, each handed back at once (kept out, they would
        // leave the match short and make its pools grow again).
        for (ObjectPool<SnakeInk>* pool : {&effects->InkPool(), &effects->RainbowInkPool()}) {
            std::vector<SnakeInk*> inks;
            while (pool->MadeCount() < kInkPoolTarget) {
                SnakeInk* ink = pool->Pop(EffectPool::BASIC_POOL_SIZE);
                if (!ink) break;
                inks.push_back(ink);
            }
            for (size_t n = pool->Count(); n > 0; --n)
                if (SnakeInk* ink = pool->Pop(0)) inks.push_back(ink);
            for (SnakeInk* ink : inks) {
                if (pool == &effects->InkPool()) ink->SetColor(Color::white());
                pool->Push(ink);
                ink->transform()->SetParent(effects->transform(), true);
            }
        }
        for (int t = 1; t <= static_cast<int>(InGameEffectType::EventItemEffect); ++t) {
            const auto type = static_cast<InGameEffectType>(t);
            ObjectPool<Effect>* pool = effects->InGamePool(type);
            if (!pool) continue;
            std::vector<Effect*> taken;
            while (pool->MadeCount() < kEffectPoolTarget) {
                Effect* e = pool->Pop(EffectPool::BASIC_POOL_SIZE);
                if (!e) break;
                taken.push_back(e);
            }
            for (Effect* e : taken) effects->Return(type, e);
        }
    }
    // Room for a late match's tweens in flight (each special item on the field bobs).
    if (Transform* dummy = GameObject::Create("TweenRoom")->transform()) {
        for (int i = 0; i < 256; ++i) DOMoveY(dummy, 1, 1);
        DOKill(dummy);
        Object::Destroy(dummy->gameObject());
    }
}

// Objects the item, segment and splash pools have made so far.
size_t PooledObjects() {
    size_t n = 0;
    if (ObjectManager* objects = ObjectManager::Instance()) {
        if (ObjectPool<GameItem>* feed = objects->GetItemPool(GameItemType::Feed)) n += feed->MadeCount();
        n += objects->BodyPool().MadeCount();
    }
    if (EffectPool* effects = EffectPool::Instance()) {
        n += effects->InkPool().MadeCount() + effects->RainbowInkPool().MadeCount();
        for (int t = 1; t <= static_cast<int>(InGameEffectType::EventItemEffect); ++t)
            if (ObjectPool<Effect>* pool = effects->InGamePool(static_cast<InGameEffectType>(t))) n += pool->MadeCount();
    }
    return n;
}

struct FrameStats {
    std::vector<double> micros, buildMicros, rasterMicros;
    long long allocs = 0;
    long long framesWithAllocs = 0;
    long long maxAllocs = 0;
};

double Percentile(std::vector<double> v, double q) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, static_cast<size_t>(q * static_cast<double>(v.size())))];
}

void RunMatchFrames(benchmark::State& state, bool drawn, bool failOnAllocs) {
    const int level = static_cast<int>(state.range(0));
    Game game;
    std::string error;
    if (!game.Boot(error) || !game.TapToStart(error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    Load load(level);
    // Warm-up: the load in place, and pools (with the first use of what they made), pair tables,
    // routine blocks and scratch lists at their working size. Twice, so that what was in use the
    // first time goes through its first use the second time.
    std::mt19937 rng(kSeed);
    for (int pass = 0; pass < 2; ++pass) {
        load.TopUp();
        PreparePools(rng);
        for (int i = 0; i < kWarmUpFrames / 2; ++i) {
            load.TopUp();
            FrameLoop::Step(kDt);
        }
    }
    const size_t madeBefore = PooledObjects();
    // The drawn variant renders from here on (the warm-up runs headless, as the host does).
    std::unique_ptr<SdlPainter> painter;
    if (drawn) {
        painter = SdlPainter::CreateSoftware(Screen::width(), Screen::height(), &error);
        if (!painter) {
            state.SkipWithError(("no software painter: " + error).c_str());
            return;
        }
        SetCurrentPainter(painter.get());
        for (int i = 0; i < 300; ++i) {  // first draws: text and shape caches, the painter's buffers
            load.TopUp();
            FrameLoop::Step(kDt);
            painter->Flush();
        }
    }

    FrameStats st;
    st.micros.reserve(static_cast<size_t>(state.max_iterations));
    st.buildMicros.reserve(static_cast<size_t>(state.max_iterations));
    st.rasterMicros.reserve(static_cast<size_t>(state.max_iterations));
    long long aliveSum = 0, partsSum = 0;
    AllocTrace::Enable();
    for (auto _ : state) {
        load.TopUp();
        aliveSum += load.AliveEnemies();
        partsSum += load.EnemyParts();
        AllocCounter::allocs = 0;
        AllocCounter::counting = true;
        const auto t0 = std::chrono::steady_clock::now();
        FrameLoop::Step(kDt);
        auto t1 = std::chrono::steady_clock::now();
        if (painter) {
            const auto r0 = t1;
            painter->Flush();
            t1 = std::chrono::steady_clock::now();
            st.buildMicros.push_back(RenderSystem::lastBuildSeconds() * 1e6);
            st.rasterMicros.push_back(std::chrono::duration<double>(t1 - r0).count() * 1e6);
        }
        AllocCounter::counting = false;
        const double sec = std::chrono::duration<double>(t1 - t0).count();
        state.SetIterationTime(sec);
        st.micros.push_back(sec * 1e6);
        st.allocs += AllocCounter::allocs;
        st.framesWithAllocs += AllocCounter::allocs > 0;
        st.maxAllocs = std::max(st.maxAllocs, AllocCounter::allocs);
    }
    AllocTrace::Report();
    SetCurrentPainter(nullptr);
    state.counters["pooled_objects_made"] = static_cast<double>(PooledObjects() - madeBefore);
    const double n = static_cast<double>(std::max<size_t>(st.micros.size(), 1));
    state.counters["median_us"] = Percentile(st.micros, 0.5);
    state.counters["p90_us"] = Percentile(st.micros, 0.9);
    state.counters["p99_us"] = Percentile(st.micros, 0.99);
    if (painter) {
        state.counters["build_median_us"] = Percentile(st.buildMicros, 0.5);
        state.counters["raster_median_us"] = Percentile(st.rasterMicros, 0.5);
        state.counters["batches"] = painter->lastBatches();
        state.counters["triangles"] = painter->lastTriangles();
    }
    state.counters["allocs_per_frame"] = static_cast<double>(st.allocs) / n;
    state.counters["frames_with_allocs"] = static_cast<double>(st.framesWithAllocs);
    state.counters["max_allocs_in_frame"] = static_cast<double>(st.maxAllocs);
    state.counters["field_items"] = load.FieldItems();
    state.counters["colliders"] = Physics::stats().colliders;
    int alive = 0, minLevel = 1 << 30, maxLevel = 0;
    if (IngameManager_Main* m = Manager())
        for (const auto& ref : m->Enemys())
            if (IMatchEnemy* e = ref.get(); e && !e->IsDead()) {
                ++alive;
                minLevel = std::min(minLevel, e->Level());
                maxLevel = std::max(maxLevel, e->Level());
            }
    state.counters["enemies_alive_mean"] = static_cast<double>(aliveSum) / n;
    state.counters["enemies_alive_end"] = alive;
    state.counters["enemy_parts_mean"] = aliveSum ? static_cast<double>(partsSum) / static_cast<double>(aliveSum) : 0;
    state.counters["enemy_level_min"] = alive ? minLevel : 0;
    state.counters["enemy_level_max"] = maxLevel;
    if (failOnAllocs && st.allocs != 0)
        state.SkipWithError(("steady play allocated " + std::to_string(st.allocs) + " times in " +
                             std::to_string(st.micros.size()) + " frames")
                                .c_str());
}

void MatchFrame(benchmark::State& state) { RunMatchFrames(state, false, false); }
void MatchFrameDrawn(benchmark::State& state) { RunMatchFrames(state, true, false); }
// The same frames; fails unless none of them allocated.
void SteadyPlayAllocations(benchmark::State& state) { RunMatchFrames(state, false, true); }

void WholeMatch(benchmark::State& state) {
    double totalSec = 0, maxSec = 0;
    long long frames = 0, allocs = 0;
    double matchSeconds = 0, maxFrame = 0;
    long long matchFrames = 0;
    int stageAfter = 0;
    bool timedOut = false;
    for (auto _ : state) {
        std::string error;
        state.PauseTiming();
        auto game = std::make_unique<Game>();
        const bool ok = game->Boot(error);
        state.ResumeTiming();
        if (!ok) {
            state.SkipWithError(error.c_str());
            break;
        }
        const auto t0 = std::chrono::steady_clock::now();
        if (!game->TapToStart(error)) {
            state.SkipWithError(error.c_str());
            break;
        }
        IngameManager_Main* m = Manager();
        AllocCounter::allocs = 0;
        AllocCounter::counting = true;
        long long n = 0;
        auto frame = [&] {
            const auto f0 = std::chrono::steady_clock::now();
            FrameLoop::Step(kDt);
            maxFrame = std::max(maxFrame, std::chrono::duration<double>(std::chrono::steady_clock::now() - f0).count());
            ++n;
        };
        // The match, then the boss fight and the end view.
        constexpr long long kMaxFrames = 120 * 60;
        while (n < kMaxFrames && GameStateManager::State() == EGameState::Playing) {
            KeepPlayerAlive();
            frame();
        }
        matchFrames = n;
        timedOut = m && m->LeftTime() < 0;
        for (int i = 0; i < 10 * 60; ++i) frame();
        AllocCounter::counting = false;
        stageAfter = UserData::Stage;
        const double sec = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        matchSeconds = static_cast<double>(n) * kDt;
        frames += n;
        allocs += AllocCounter::allocs;
        totalSec += sec;
        maxSec = std::max(maxSec, sec);
        state.SetIterationTime(sec);
        state.PauseTiming();
        game.reset();
        state.ResumeTiming();
    }
    const double iters = static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
    state.counters["wall_s"] = totalSec / iters;
    state.counters["wall_s_max"] = maxSec;
    state.counters["game_s"] = matchSeconds;
    state.counters["frames"] = static_cast<double>(frames) / iters;
    state.counters["us_per_frame"] = frames ? totalSec * 1e6 / static_cast<double>(frames) : 0;
    state.counters["allocs_per_frame"] = frames ? static_cast<double>(allocs) / static_cast<double>(frames) : 0;
    state.counters["ended_by_time_over"] = timedOut ? 1 : 0;
    state.counters["match_frames"] = static_cast<double>(matchFrames);
    state.counters["max_frame_ms"] = maxFrame * 1e3;
    state.counters["stage_after"] = stageAfter;  // 2: the boss fight was won and the stage cleared
    if (maxSec > kWholeMatchLimitSeconds)
        state.SkipWithError(("a whole match took " + std::to_string(maxSec) + " s of wall time, over 1.5 s").c_str());
}

}  // namespace

// Argument: the snakes' level.
BENCHMARK(MatchFrame)->ArgName("enemy_level")->Arg(35)->UseManualTime()->Iterations(3000)->Unit(
    benchmark::kMicrosecond);
BENCHMARK(MatchFrameDrawn)->ArgName("enemy_level")->Arg(35)->UseManualTime()->Iterations(300)->Unit(
    benchmark::kMicrosecond);
BENCHMARK(SteadyPlayAllocations)->ArgName("enemy_level")->Arg(35)->UseManualTime()->Iterations(3000)->Unit(
    benchmark::kMicrosecond);
BENCHMARK(WholeMatch)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
