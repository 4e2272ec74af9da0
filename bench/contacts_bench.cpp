// One contact pass of a busy match: 13 snakes of 51 segments with head, mouth, magnet and sensor,
// 2,000 field items on a 200 x 200 field inside four walls, every snake moving every frame.
// Only the pass is timed; moving the snakes happens between passes. Allocations made inside the pass
// are counted by the replaced global operator new (bench/AllocCounter.h).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <new>
#include <random>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/physics/Physics.h"
#include "engine/runtime/FrameLoop.h"

#include "bench/AllocCounter.h"

using namespace engine;

namespace {

constexpr int kSnakes = 13;
constexpr int kSegments = 51;
constexpr int kItems = 2000;
constexpr float kHalfField = 100.0f;
// Half a unit between segments whose radius is also 0.5, so neighbours on the path overlap.
constexpr float kSpacing = 0.5f;
constexpr float kSpeed = 8.0f;  // units per second
// One step at 60 frames per second, which moves a snake 8 / 60, about 0.13 units.
constexpr float kDt = 1.0f / 60.0f;

// The game's receivers do a little work; so does this one.
struct Receiver : Behaviour {
    int enters = 0;
    void OnTriggerEnter(Collider* /*other*/) override { ++enters; }
};

// Holds plain pointers into the world and frees nothing, so a Snake must not be used after
// World::Reset.
struct Snake {
    GameObject* root = nullptr;
    Transform* head = nullptr;
    std::vector<Transform*> segments;
    float cx = 0, cz = 0, radius = 20, s = 0, dir = 1;

    // A wavy loop around (cx, cz); `s` is the distance along it.
    Vector3 At(float d) const {
        // The angle comes from the mean radius, so d is only roughly the distance travelled. With
        // radius 20 and dir 1, d = 0 gives (cx, cz + 20); d = 31.4 is a quarter turn, where the
        // wave takes off 2 and the point is about (cx + 18, cz).
        const float a = dir * d / radius;
        const float r = radius + 2.0f * std::sin(3.0f * a);
        return {cx + r * std::sin(a), 0, cz + r * std::cos(a)};
    }
    void Move(float dt) {
        s += kSpeed * dt;
        // The heading comes from a second point 0.1 further along. The radius is at least 12, so
        // the two points differ and give a direction.
        const Vector3 p = At(s), ahead = At(s + 0.1f);
        head->SetPositionAndRotation(p, Quaternion::LookRotation(ahead - p));
        // Each segment is placed from the path itself and not from its neighbour, so no error
        // builds up: the first trails the head by 0.5, the last by 25.5.
        for (int k = 0; k < kSegments; ++k) segments[static_cast<size_t>(k)]->SetPosition(At(s - (k + 1) * kSpacing));
    }
};

int L(const char* name) { return LayerMask::NameToLayer(name); }

// The owner is the snake's root for all parts of a snake and null for items. Body segments are
// added without a receiver.
SphereCollider* AddCircle(GameObject* go, float r, Object* owner, bool receiver) {
    auto* c = go->AddComponent<SphereCollider>();
    c->SetRadius(r);
    c->SetOwner(owner);
    if (receiver) go->AddComponent<Receiver>();
    return c;
}

// Builds the scene in its constructor and clears it in its destructor. It adds 4 walls, 2,000
// items and 55 colliders for each snake (head, three sensing parts, 51 segments): 2,719 in all.
class Match {
public:
    Match() {
        // World and physics are global and the benchmarks run one after another in one process, so
        // each match starts by clearing what the last one left.
        World::Reset();
        FrameLoop::ResetSystems();
        Physics::Reset();
        SceneManager::SetBuildList({{"Bench", [](Scene&) {}}});
        SceneManager::LoadSceneNow(0);
        SetLayerMatrix();

        // The fixed seed gives the same layout on each run with the same standard library. Values
        // are drawn in sequence, so an added draw shifts everything placed after it and makes
        // timings hard to compare.
        std::mt19937 rng(12345);
        std::uniform_real_distribution<float> field(-kHalfField + 2, kHalfField - 2);
        // Keeps the loops inside the field: a centre at 70 plus a radius of 26 plus the wave of 2
        // reaches 98, short of the walls' inner faces at 100.
        std::uniform_real_distribution<float> centre(-kHalfField + 30, kHalfField - 30);
        std::uniform_real_distribution<float> radius(12, 26);

        // Walls, one unit thick, around the field.
        const float h = kHalfField + 0.5f;
        const struct {
            float x, z, sx, sz;
        } walls[] = {{0, h, 202, 1}, {0, -h, 202, 1}, {h, 0, 1, 202}, {-h, 0, 1, 202}};
        for (auto& w : walls) {
            auto* go = GameObject::Create("Wall");
            go->SetLayer(L("Wall"));
            go->transform()->SetPosition({w.x, 0, w.z});
            go->AddComponent<BoxCollider>()->SetSize({w.sx, 1, w.sz});
        }

        for (int i = 0; i < kItems; ++i) {
            auto* go = GameObject::Create("Item");
            go->SetLayer(L("GameItem"));
            go->transform()->SetPosition({field(rng), 0, field(rng)});
            AddCircle(go, 0.25f, nullptr, true);
        }

        for (int i = 0; i < kSnakes; ++i) {
            Snake sn;
            sn.root = GameObject::Create("Snake");
            sn.cx = centre(rng);
            sn.cz = centre(rng);
            sn.radius = radius(rng);
            sn.dir = (i % 2) ? 1.0f : -1.0f;
            // Only spreads the starting points: the radius distribution is reused as a number
            // source, giving 120 to 260 units along the path.
            sn.s = radius(rng) * 10;

            auto* head = GameObject::Create("Head");
            head->SetLayer(L("Head Part"));
            AddCircle(head, 0.5f, sn.root, true)->SetContinuous(true);
            sn.head = head->transform();
            const struct {
                const char* name;
                const char* layer;
                float r, ahead;
            } parts[] = {{"Mouth", "Eat Collider", 0.6f, 0.4f},
                         {"Magnet", "Magnet Collider", 3.0f, 0},
                         {"Sensor", "Enemy Sensor", 6.0f, 2.0f}};
            for (auto& p : parts) {
                // Children of the head, so moving the head carries them along; the offset points
                // along its heading and turns with it.
                auto* go = GameObject::Create(p.name, sn.head);
                go->SetLayer(L(p.layer));
                go->transform()->SetLocalPosition({0, 0, p.ahead});
                AddCircle(go, p.r, sn.root, true);
            }
            for (int k = 0; k < kSegments; ++k) {
                // Created without a parent, so Move has to set the position of each segment
                // itself.
                auto* seg = GameObject::Create("Body");
                seg->SetLayer(L("Body Part"));
                AddCircle(seg, 0.5f, sn.root, false);
                sn.segments.push_back(seg->transform());
            }
            snakes_.push_back(std::move(sn));
        }
        // Heads and bodies have no position of their own until this first step puts them on their
        // paths.
        MoveAll();
    }
    ~Match() {
        World::Reset();
        Physics::Reset();
    }

    void MoveAll() {
        for (auto& s : snakes_) s.Move(kDt);
    }

private:
    // Items meet mouths and magnets; heads meet bodies, heads and walls; sensors meet heads and bodies.
    static void SetLayerMatrix() {
        // Switches off all layer pairs first, so that the ones listed below are the only ones that
        // meet. Bodies, for instance, are never paired with other bodies.
        for (int a = 0; a < 32; ++a)
            for (int b = 0; b < 32; ++b) Physics::IgnoreLayerCollision(a, b, true);
        auto meet = [](const char* a, const char* b) { Physics::IgnoreLayerCollision(L(a), L(b), false); };
        meet("GameItem", "Eat Collider");
        meet("GameItem", "Magnet Collider");
        meet("Head Part", "Body Part");
        meet("Head Part", "Head Part");
        meet("Head Part", "Wall");
        meet("Enemy Sensor", "Head Part");
        meet("Enemy Sensor", "Body Part");
    }

    std::vector<Snake> snakes_;
};

void RunPasses(benchmark::State& state, bool moving) {
    Match match;
    // Has to follow the construction of Match, which resets the physics. An argument of 30 means
    // cells of 3.0 units.
    if (state.range(0) > 0) Physics::SetCellSize(static_cast<float>(state.range(0)) / 10.0f);
    // Warm-up: grid, pair tables and scratch lists reach their working size.
    for (int i = 0; i < 300; ++i) {
        // The snakes move here for the idle benchmark too, so both variants enter the timed loop
        // from the same state.
        match.MoveAll();
        Physics::RunContactPass();
    }
    std::vector<double> micros;
    micros.reserve(static_cast<size_t>(state.max_iterations));
    long long allocs = 0, pairs = 0, entered = 0;
    for (auto _ : state) {
        if (moving) match.MoveAll();
        AllocCounter::allocs = 0;
        // Counting is on just for the pass and the two clock reads, so moving the snakes and
        // storing the sample are left out.
        AllocCounter::counting = true;
        const auto t0 = std::chrono::steady_clock::now();
        Physics::RunContactPass();
        const auto t1 = std::chrono::steady_clock::now();
        AllocCounter::counting = false;
        allocs += AllocCounter::allocs;
        const double sec = std::chrono::duration<double>(t1 - t0).count();
        // The benchmarks are registered with UseManualTime, so this value is the time reported and
        // the work around the pass does not enter it.
        state.SetIterationTime(sec);
        micros.push_back(sec * 1e6);
        const auto st = Physics::stats();
        pairs += st.pairs;
        entered += st.newPairs;
    }
    std::sort(micros.begin(), micros.end());
    // At least 1, so that the averages below do not divide by zero when no sample was taken.
    const double n = static_cast<double>(std::max<size_t>(micros.size(), 1));
    // With 5,000 sorted samples this is index 2500, and the 90th percentile below is index 4500.
    state.counters["median_us"] = micros.empty() ? 0 : micros[micros.size() / 2];
    state.counters["p90_us"] = micros.empty() ? 0 : micros[micros.size() * 9 / 10];
    state.counters["allocs_per_pass"] = static_cast<double>(allocs) / n;
    state.counters["pairs"] = static_cast<double>(pairs) / n;
    state.counters["entered_per_pass"] = static_cast<double>(entered) / n;
    state.counters["colliders"] = Physics::stats().colliders;
}

void ContactPass(benchmark::State& state) { RunPasses(state, true); }
// The same match standing still: what the pass costs when nothing moved.
void ContactPassIdle(benchmark::State& state) { RunPasses(state, false); }

}  // namespace

// Argument: cell size in tenths of a unit (0: the default).
BENCHMARK(ContactPass)->Arg(0)->UseManualTime()->Iterations(5000)->Unit(benchmark::kMicrosecond);
// Tries cells of 3, 4, 6 and 12 units; the largest equals the diameter of the sensor, the widest
// circle in the match.
BENCHMARK(ContactPass)
    ->ArgName("cell_x10")
    ->Arg(30)
    ->Arg(40)
    ->Arg(60)
    ->Arg(120)
    ->UseManualTime()
    ->Iterations(3000)
    ->Unit(benchmark::kMicrosecond);

BENCHMARK(ContactPassIdle)->Arg(0)->UseManualTime()->Iterations(3000)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
