// One frame of a busy match: 13 snakes of 51 segments (head, mouth, magnet) made from the enemy
// template, 2,000 feed items on a 200 x 200 field, every snake circling and eating. Each timed
// iteration is one whole frame (the contact pass, the snakes' pending cuts, their head and body
// routines); allocations inside it are counted through the global operator new below.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <new>
#include <random>
#include <string>
#include <vector>

#include "engine/core/Layers.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Template.h"
#include "engine/runtime/FrameLoop.h"
#include "engine/runtime/Systems.h"
#include "gameplay/CameraManager.h"
#include "gameplay/EGameState.h"
#include "gameplay/Effects/EffectPool.h"
#include "gameplay/Items/ObjectManager.h"
#include "gameplay/ObjectLayer.h"
#include "gameplay/Snake/SnakeBase.h"

// The counter hands out malloc'd blocks and frees them the same way.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

namespace {
// Raised only around the timed FrameLoop::Step in RunFrames, so allocations made while building
// the match, warming up or storing samples stay out of g_allocs.
bool g_counting = false;
long long g_allocs = 0;
}  // namespace

// A zero-byte request still asks malloc for one byte, because operator new must return a non-null
// pointer or throw, while malloc(0) may return null.
void* operator new(std::size_t n) {
    if (g_counting) ++g_allocs;
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n) { return operator new(n); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
    if (g_counting) ++g_allocs;
    return std::malloc(n ? n : 1);
}
void* operator new[](std::size_t n, const std::nothrow_t& t) noexcept { return operator new(n, t); }
// std::aligned_alloc expects a size that is a multiple of the alignment, so n is rounded up: 40
// bytes at alignment 32 become (40 + 31) / 32 * 32 = 64.
void* operator new(std::size_t n, std::align_val_t a) {
    if (g_counting) ++g_allocs;
    const std::size_t al = static_cast<std::size_t>(a);
    if (void* p = std::aligned_alloc(al, (n + al - 1) / al * al)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n, std::align_val_t a) { return operator new(n, a); }
// Every delete form ends in std::free, which accepts blocks from both malloc and aligned_alloc, so
// the size and alignment arguments can be ignored.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }

using namespace engine;
using namespace Ashgrove;

namespace {

constexpr int kSnakes = 13;
constexpr int kSegments = 51;  // head included
constexpr int kItems = 2000;
constexpr float kHalfField = 100.0f;
constexpr double kDt = 1.0 / 60.0;

// One generator with a fixed seed feeds both the first placement of the items and their respawns.
// It is not reseeded between matches, so a second benchmark run in the same process continues the
// sequence instead of repeating it.
std::mt19937& Rng() {
    static std::mt19937 rng(12345);
    return rng;
}

// A computer snake that circles; what it eats is put down again elsewhere, so the field keeps
// its 2,000 items.
class BenchSnake : public SnakeBase {
public:
    float turn = 0.75f;
    long long eaten = 0;

    bool IsPlayer() const override { return false; }
    float OutlineWidth() const override { return 0.1f; }
    // Each pass hands the same turn to SetHeadRotation, moves the head one step and then waits for
    // the next frame, which gives the circling path. A missing head moves at speed 0, and the loop
    // ends once _isDead is set.
    Routine Co_MoveHead() override {
        while (!_isDead) {
            SetHeadRotation(turn, true);
            SnakeHead* h = Head();
            MoveHeadStep(h ? h->Speed() + _scaleSpeed + _boosterSpeed : 0.0f);
            co_await NextFrame();
        }
    }
    void LevelUp(bool) override { RaiseLevel(); }
    void OnBossFight() override {}
    void OnEatHead() override {}
    void OnEatBody() override {}
    void OnDenyEat() override { SetHeadRotation(180.0f, true); }
    void OnCollideWall() override { SetHeadRotation(180.0f, true); }
    bool GetWin(int otherLevel) const override { return _level > otherLevel; }
    // The margin of 2 keeps respawned items between -98 and 98, clear of the walls, whose inner
    // faces are at 100. The level is raised directly and not through TryAddBody, so this handler
    // itself adds no segment.
    void OnGetItem(GameItem* item) override {
        ++eaten;
        RaiseLevel();
        std::uniform_real_distribution<float> field(-kHalfField + 2, kHalfField - 2);
        item->Spawn({field(Rng()), 0, field(Rng())}, item->Scale());
    }
    // A segment is added only when the level is a multiple of ADD_BODY_UNIT, which is why the
    // level is raised before that test. The scale is refreshed either way.
    void TryAddBody(bool levelUp, bool skipBounce) override {
        if (_isDead) return;
        if (levelUp) LevelUp(skipBounce);
        OnChangeScale();
        if (_level % ADD_BODY_UNIT == 0 && PartCount() <= MAX_PART_COUNT) AddBody();
    }
};

// This name must stay equal to the one that Match writes into the enemy template's text, since
// that text says which component to create.
ENGINE_REGISTER_COMPONENT(BenchSnake, "SnakeBench::BenchSnake");

// Builds the playing field in its constructor and resets the engine's global state again in its
// destructor, so that one run doesn't inherit from another. Because that state is global, only one
// Match may exist at a time.
class Match {
public:
    explicit Match(bool cameraOverField) {
        World::Reset();
        FrameLoop::ResetSystems();
        InstallEngineSystems();
        Physics::Reset();
        Resources::UnloadAll();
        SceneManager::SetBuildList({{"Bench", [](Scene&) {}}});
        SceneManager::LoadSceneNow(0);
        ObjectLayer::SetLayer();
        SetLayerMatrix();
        GameStateSource::Get = [] { return EGameState::Playing; };

        // The camera shows a 60 x 107 part of the field around its centre, as in play.
        auto* camGo = GameObject::Create("Main Camera");
        camGo->SetTag("MainCamera");
        // In the off-screen case the camera sits at x = 10000, far from a field that ends near
        // 101, while the rest of the set-up stays the same.
        camGo->transform()->SetPositionAndRotation({cameraOverField ? 0.0f : 10000.0f, 60, 0}, Quaternion::Euler(90, 0, 0));
        auto* cam = camGo->AddComponent<Camera>();
        cam->orthographic = true;
        cam->orthographicSize = 53;
        camGo->AddComponent<CameraManager>()->Init();

        manager_ = InstantiateAs<ObjectManager>(Resources::Load<Template>("Ingame/ObjectManager"));
        if (auto* effects = InstantiateAs<EffectPool>(Resources::Load<Template>("Ingame/EffectPool"))) effects->Init();

        // The walls are 1 thick and centred at 100.5, so their inner faces lie at 100, the edge of
        // the field. Their length of 202 reaches from -101 to 101, which closes the corners.
        const float h = kHalfField + 0.5f;
        const struct {
            float x, z, sx, sz;
        } walls[] = {{0, h, 202, 1}, {0, -h, 202, 1}, {h, 0, 1, 202}, {-h, 0, 1, 202}};
        for (auto& w : walls) {
            auto* go = GameObject::Create("Wall");
            go->SetLayer(LayerMask::NameToLayer("Wall"));
            go->transform()->SetPosition({w.x, 0, w.z});
            go->AddComponent<BoxCollider>()->SetSize({w.sx, 1, w.sz});
        }

        std::uniform_real_distribution<float> field(-kHalfField + 2, kHalfField - 2);
        ObjectPool<GameItem>* feed = manager_ ? manager_->GetItemPool(GameItemType::Feed) : nullptr;
        for (int i = 0; feed && i < kItems; ++i)
            if (GameItem* item = feed->Pop(100)) item->Spawn({field(Rng()), 0, field(Rng())}, Vector3::one() * 0.5f);

        // The enemy template with its kind swapped for the bench's.
        auto text = Resources::Load<TextAsset>("Ingame/Snake/Enemy");
        std::string json = text ? text->text() : std::string();
        const std::string from = "Ashgrove::Enemy";
        if (auto at = json.find(from); at != std::string::npos) json.replace(at, from.size(), "SnakeBench::BenchSnake");
        std::string error;
        auto tmpl = Template::Parse(json, "bench.json", error);
        for (int i = 0; tmpl && i < kSnakes; ++i) {
            auto* s = InstantiateAs<BenchSnake>(*tmpl);
            if (!s) continue;
            s->Init([] {});
            // A 4 x 4 grid of loops, 45 units apart, so that the snakes keep to themselves.
            const float cx = -67.5f + 45.0f * static_cast<float>(i % 4);
            // i % 4 picks the column and i / 4 the row: snake 5 starts at (-22.5, -22.5), and
            // snake 12 is alone in the last row at (-67.5, 67.5).
            const float cz = -67.5f + 45.0f * static_cast<float>(i / 4);
            s->turn = (i % 2) ? 0.75f : -0.75f;
            s->Head()->transform()->SetPositionAndRotation({cx, 0, cz}, Quaternion::identity());
            s->StartMove();
            while (s->PartCount() < kSegments) s->AddBody();
            s->SetLevelDirect(1000);
            // Contacts still run their course, but nobody is cut or dies, so the match stays the same.
            s->Invincibility = true;
            snakes_.push_back(s);
        }
    }
    ~Match() {
        GameStateSource::Get = nullptr;
        World::Reset();
        Physics::Reset();
        FrameLoop::ResetSystems();
        InstallEngineSystems();
        Resources::UnloadAll();
    }

    long long Eaten() const {
        long long n = 0;
        for (auto* s : snakes_) n += s->eaten;
        return n;
    }
    int Segments() const {
        int n = 0;
        for (auto* s : snakes_) n += s->PartCount();
        return n;
    }

private:
    // All 32 x 32 layer pairs are switched off first and the five that should meet are switched on
    // afterwards; in the reverse order the loop would wipe those out.
    static void SetLayerMatrix() {
        auto L = [](const char* n) { return LayerMask::NameToLayer(n); };
        for (int a = 0; a < 32; ++a)
            for (int b = 0; b < 32; ++b) Physics::IgnoreLayerCollision(a, b, true);
        auto meet = [&](const char* a, const char* b) { Physics::IgnoreLayerCollision(L(a), L(b), false); };
        meet("GameItem", "Eat Collider");
        meet("GameItem", "Magnet Collider");
        meet("Head Part", "Body Part");
        meet("Head Part", "Head Part");
        meet("Head Part", "Wall");
    }

    ObjectManager* manager_ = nullptr;
    std::vector<BenchSnake*> snakes_;
};

// The 600 warm-up frames cover 10 simulated seconds, so the timed frames start from a match
// already in motion. The eaten count is read after them, which keeps warm-up meals out of
// eaten_per_frame.
void RunFrames(benchmark::State& state) {
    Match match(state.range(0) != 0);
    for (int i = 0; i < 600; ++i) FrameLoop::Step(kDt);  // warm-up
    const long long eatenBefore = match.Eaten();
    std::vector<double> micros;
    micros.reserve(static_cast<size_t>(state.max_iterations));
    long long allocs = 0;
    for (auto _ : state) {
        g_allocs = 0;
        g_counting = true;
        const auto t0 = std::chrono::steady_clock::now();
        FrameLoop::Step(kDt);
        const auto t1 = std::chrono::steady_clock::now();
        g_counting = false;
        allocs += g_allocs;
        const double sec = std::chrono::duration<double>(t1 - t0).count();
        // The benchmark is registered with manual time, so this value is what it reports, and the
        // bookkeeping around the Step isn't measured.
        state.SetIterationTime(sec);
        micros.push_back(sec * 1e6);
    }
    std::sort(micros.begin(), micros.end());
    // At least 1, so that a run without samples doesn't divide by zero.
    const double n = static_cast<double>(std::max<size_t>(micros.size(), 1));
    // Entries are picked from the sorted list by index: with 3000 samples the median is entry 1500
    // and the p90 entry 2700.
    state.counters["median_us"] = micros.empty() ? 0 : micros[micros.size() / 2];
    state.counters["p90_us"] = micros.empty() ? 0 : micros[micros.size() * 9 / 10];
    state.counters["allocs_per_frame"] = static_cast<double>(allocs) / n;
    state.counters["eaten_per_frame"] = static_cast<double>(match.Eaten() - eatenBefore) / n;
    state.counters["segments"] = match.Segments();
}

}  // namespace

// Argument 1: the camera looks at the middle of the field (items eaten there fly into the mouth);
// 0: every snake is off screen and eats at once.
BENCHMARK(RunFrames)->ArgName("on_screen")->Arg(0)->Arg(1)->UseManualTime()->Iterations(3000)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
