// Capacity-bounded pools: hand-out order, capacity rules, hook order, failures, scene components.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/MainThread.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/runtime/FrameLoop.h"
#include "tests/toolkit/LogCapture.h"
#include "toolkit/Util/ObjectPool.h"
#include "toolkit/Util/PoolBase.h"

using Korvane::Util::IPoolBase;
using Korvane::Util::IPoolObject;
using Korvane::Util::ObjectPool;
using Korvane::Util::PoolBase;
using toolkit_test::LogCapture;

namespace {

// Items, pools and the terminator all append here, so one list shows the order of calls across the
// three. Tests clear it before the step they want to look at.
std::vector<std::string> g_trace;

struct Item : IPoolObject {
    explicit Item(std::string n) : name(std::move(n)) {}
    std::string name;
    // Set by the pool through SetOwnPool; the item does not own it.
    IPoolBase* pool = nullptr;
    bool throwOnGenerate = false;
    void SetOwnPool(IPoolBase* p) override { pool = p; }
    IPoolBase* OwnPool() const override { return pool; }
    void OnGenerate() override {
        // Recorded before the throw, so a failing hook still appears in the trace.
        g_trace.push_back("obj.generate " + name);
        if (throwOnGenerate) throw std::runtime_error("bad item");
    }
    void OnGet() override { g_trace.push_back("obj.get " + name); }
    void OnReturn() override { g_trace.push_back("obj.return " + name); }
    void OnTerminate() override { g_trace.push_back("obj.terminate " + name); }
};

// Names items i0, i1, ... in creation order; the terminator deletes them.
struct Factory {
    // Numbers the items and counts those really made; a generator call that throws leaves it
    // unchanged.
    int made = 0;
    bool throwNext = false;
    bool badItemNext = false;
    PoolBase<Item>::Generator Generator() {
        // The generator keeps a pointer to this factory, so the factory must outlive every pool
        // that uses it. The tests do this with a fixture member, or with a local declared before
        // the pool.
        return [this](Item*) -> Item* {
            if (throwNext) {
                // Cleared before throwing, so only one call fails and the next one works again.
                throwNext = false;
                throw std::runtime_error("generator down");
            }
            auto* it = new Item("i" + std::to_string(made++));
            if (badItemNext) {
                badItemNext = false;
                it->throwOnGenerate = true;
            }
            return it;
        };
    }
    static void Delete(Item* item) {
        // The name has to be read before the item is deleted.
        g_trace.push_back("terminator " + item->name);
        delete item;
    }
};

// Records the pool's own hooks beside those of the items. Setup and Clear are called from this
// class's constructor and destructor because virtual calls made while only the base part exists
// would not reach the overrides below.
class TracingPool : public PoolBase<Item> {
public:
    TracingPool(Factory& f, int capacity) : PoolBase(DeferPrepare{}, nullptr, f.Generator(), &Factory::Delete) {
        Setup(capacity);
    }
    ~TracingPool() override { Clear(); }

protected:
    void OnGenerate(Item* i) override { g_trace.push_back("pool.generate " + i->name); }
    void OnGet(Item* i) override { g_trace.push_back("pool.get " + i->name); }
    void OnReturn(Item* i) override { g_trace.push_back("pool.return " + i->name); }
    void OnTerminate(Item* i) override { g_trace.push_back("pool.terminate " + i->name); }
};

class PoolTest : public ::testing::Test {
protected:
    void SetUp() override { g_trace.clear(); }
    Factory factory;
};

using Trace = std::vector<std::string>;

TEST_F(PoolTest, HookOrderThroughAnObjectsLife) {
    TracingPool pool(factory, 1);
    // An object prepared up front passes the return hooks after the generate hooks, since it goes
    // straight into the available list. At each stage the pool's hook runs before the object's.
    EXPECT_EQ(g_trace, (Trace{"pool.generate i0", "obj.generate i0", "pool.return i0", "obj.return i0"}));
    g_trace.clear();
    Item* a = pool.Get();
    EXPECT_EQ(a->OwnPool(), &pool);
    pool.Return(a);
    // The item is already back in the pool, so terminating it does not run the return hooks again.
    pool.Terminate(a);
    EXPECT_EQ(g_trace, (Trace{"pool.get i0", "obj.get i0", "pool.return i0", "obj.return i0", "pool.terminate i0",
                              "obj.terminate i0", "terminator i0"}));
    g_trace.clear();
    // A handed-out object passes the return hooks before it is terminated; a new one made by
    // Get skips them.
    Item* b = pool.Get();
    EXPECT_EQ(g_trace, (Trace{"pool.generate i1", "obj.generate i1", "pool.get i1", "obj.get i1"}));
    g_trace.clear();
    pool.Terminate(b);
    EXPECT_EQ(g_trace,
              (Trace{"pool.return i1", "obj.return i1", "pool.terminate i1", "obj.terminate i1", "terminator i1"}));
    EXPECT_EQ(pool.Count(), 0);
}

TEST_F(PoolTest, HandsOutTheLastReturnedFirst) {
    TracingPool pool(factory, 3);
    EXPECT_EQ(pool.InactiveCount(), 3);
    EXPECT_EQ(pool.ActiveCount(), 0);
    Item* a = pool.Get();
    Item* b = pool.Get();
    pool.Return(a);
    pool.Return(b);
    // Available objects work as a stack: b went in last and comes out first.
    EXPECT_EQ(pool.Get(), b);
    EXPECT_EQ(pool.Get(), a);
}

TEST_F(PoolTest, GrowsByOneOnDemandUnlessTold) {
    TracingPool pool(factory, 3);
    for (int i = 0; i < 3; ++i) ASSERT_NE(pool.Get(), nullptr);
    // With false the pool refuses to grow, so an exhausted pool answers null and keeps its
    // capacity of 3; the plain Get below raises it to 4.
    EXPECT_EQ(pool.Get(false), nullptr);
    EXPECT_EQ(pool.Capacity(), 3);
    ASSERT_NE(pool.Get(), nullptr);
    EXPECT_EQ(pool.Capacity(), 4);
    EXPECT_EQ(pool.Count(), 4);
    EXPECT_EQ(pool.AvailableCount(), 0);
}

TEST_F(PoolTest, ReturnIgnoresStrangersAndRepeats) {
    TracingPool pool(factory, 2);
    Factory otherFactory;
    TracingPool other(otherFactory, 1);
    Item* a = pool.Get();
    Item* stranger = other.Get();
    pool.Return(a);
    // Clears the trace after the one valid return, so any hook run by the three calls below would
    // show up.
    g_trace.clear();
    pool.Return(a);
    pool.Return(stranger);
    pool.Return(nullptr);
    EXPECT_TRUE(g_trace.empty());
    EXPECT_EQ(pool.InactiveCount(), 2);
    EXPECT_FALSE(pool.Contains(stranger));
    EXPECT_TRUE(pool.Contains(a));
    // Through the untyped view a pooled object returns itself.
    Item* b = pool.Get();
    // Code that knows only the item can give it back through the pool pointer it was handed.
    b->OwnPool()->Return(b);
    EXPECT_EQ(pool.ActiveCount(), 0);
    EXPECT_TRUE(static_cast<IPoolBase&>(pool).Contains(b));
    EXPECT_FALSE(static_cast<IPoolBase&>(pool).Contains(stranger));
}

TEST_F(PoolTest, ResizeRules) {
    TracingPool pool(factory, 10);
    std::vector<Item*> out;
    // The pool makes i0 to i9 and hands them out from the end, i9 first, so out[4] is i5 and
    // out[5] is i4.
    for (int i = 0; i < 6; ++i) out.push_back(pool.Get());
    pool.Return(out[5]);
    pool.Return(out[4]);  // 4 handed out, 6 available; i4, then i5 were returned last

    {
        LogCapture log;
        // Refused without a log line, since four objects are still handed out; the single line
        // expected below belongs to the next call.
        pool.Resize(3);  // below ActiveCount
        // One more than the largest capacity allowed, 2147483591.
        pool.Resize(2147483592);
        EXPECT_EQ(pool.Capacity(), 10);
        EXPECT_EQ(log.Texts(),
                  std::vector<std::string>{"Resize : capacity greater than Limit(2147483592/2147483591)"});
        // A negative capacity is logged as an exception and does not throw to the caller.
        pool.Resize(-1);
        EXPECT_EQ(pool.Capacity(), 10);
        EXPECT_TRUE(log.Contains("capacity"));
        EXPECT_EQ(log.lines.back().type, engine::LogType::Exception);
    }

    g_trace.clear();
    // Ten objects have to become eight, so two available ones are terminated, starting at the end
    // that Get would take from: i5, then i4. Those handed out are left alone.
    pool.Resize(8);
    EXPECT_EQ(pool.Capacity(), 8);
    EXPECT_EQ(pool.Count(), 8);
    EXPECT_EQ(g_trace, (Trace{"pool.terminate i5", "obj.terminate i5", "terminator i5", "pool.terminate i4",
                              "obj.terminate i4", "terminator i4"}));
    pool.Resize(20);  // growing makes nothing
    EXPECT_EQ(pool.Count(), 8);
    // Empty places are capacity minus existing objects: 20 - 8 = 12.
    EXPECT_EQ(pool.EmptyCount(), 12);
}

TEST_F(PoolTest, PrepareFillsAllOrNothing) {
    TracingPool pool(factory, 3);
    pool.Get();
    pool.Resize(6);  // EmptyCount 3
    // Five do not fit in the three empty places and false forbids growing, so none are made, not
    // even the three that would fit.
    pool.Prepare(5, false);
    EXPECT_EQ(pool.Count(), 3);
    pool.Prepare(3, false);
    EXPECT_EQ(pool.Count(), 6);
    // All six places are taken, so the capacity goes up to 8. One of the eight objects is still
    // handed out, which leaves seven available.
    pool.Prepare(2);  // raises the capacity to fit
    EXPECT_EQ(pool.Capacity(), 8);
    EXPECT_EQ(pool.InactiveCount(), 7);
    // Zero and negative counts do nothing.
    pool.Prepare(0);
    pool.Prepare(-4);
    EXPECT_EQ(pool.Count(), 8);
}

TEST_F(PoolTest, ClearAndReturnAll) {
    TracingPool pool(factory, 2);
    Item* a = pool.Get();
    pool.ReturnAll();
    EXPECT_EQ(pool.ActiveCount(), 0);
    EXPECT_EQ(pool.InactiveCount(), 2);
    a = pool.Get();
    // Copies the name now, because Clear deletes the item.
    const std::string n = a->name;
    const std::string other = n == "i0" ? "i1" : "i0";
    g_trace.clear();
    // The handed-out item is returned first, which puts it at the end of the available list, and
    // so it is also the first to be terminated. The objects go but the capacity stays.
    pool.Clear(true);
    EXPECT_EQ(g_trace, (Trace{"pool.return " + n, "obj.return " + n, "pool.terminate " + n, "obj.terminate " + n,
                              "terminator " + n, "pool.terminate " + other, "obj.terminate " + other,
                              "terminator " + other}));
    EXPECT_EQ(pool.Count(), 0);
    EXPECT_EQ(pool.Capacity(), 2);
}

TEST_F(PoolTest, FailuresAreLoggedAndNeverLeaveThePool) {
    LogCapture log;
    // With capacity 0 nothing is made up front, so the flags set below act on the first Get that
    // needs a new item.
    TracingPool pool(factory, 0);
    factory.throwNext = true;
    EXPECT_EQ(pool.Get(), nullptr);
    EXPECT_TRUE(log.Contains("generator down"));
    EXPECT_EQ(pool.Count(), 0);

    // A generate hook that fails: the new object is terminated and none is handed out.
    factory.badItemNext = true;
    g_trace.clear();
    EXPECT_EQ(pool.Get(), nullptr);
    EXPECT_TRUE(log.Contains("bad item"));
    // Still i0, because the generator call that threw did not use up a number.
    EXPECT_EQ(g_trace.back(), "terminator i0");
    EXPECT_EQ(pool.Count(), 0);

    // A failing terminator is logged; the object is gone from the pool anyway.
    PoolBase<Item> plain(
        nullptr, [](Item*) { return new Item("p"); },
        [](Item* i) {
            // Deletes before throwing, so the item is freed and the pool must not touch it again
            // after the failure.
            delete i;
            throw std::runtime_error("terminator down");
        },
        1);
    plain.Clear();
    EXPECT_TRUE(log.Contains("terminator down"));
    EXPECT_EQ(plain.Count(), 0);
    // Each failure in this test, whether from the generator, a hook or the terminator, is logged
    // with the exception type.
    for (auto& l : log.lines) EXPECT_EQ(l.type, engine::LogType::Exception) << l.text;
}

TEST_F(PoolTest, MissingFunctionsAreRefused) {
    LogCapture log;
    // The missing function is noticed in the constructor, so the capacity of 3 prepares nothing
    // and Get later answers null.
    PoolBase<Item> noGenerator(nullptr, nullptr, &Factory::Delete, 3);
    PoolBase<Item> noTerminator(nullptr, factory.Generator(), nullptr, 3);
    EXPECT_EQ(log.Texts(), (std::vector<std::string>{"PoolBase : generator is null", "PoolBase : terminator is null"}));
    EXPECT_EQ(noGenerator.Count(), 0);
    EXPECT_EQ(noGenerator.Get(), nullptr);
    EXPECT_EQ(noTerminator.Count(), 0);
    // The generator was not called for the pool without a terminator, so no item exists that the
    // pool could not dispose of.
    EXPECT_EQ(factory.made, 0);
}

TEST_F(PoolTest, SortInactivesChangesTheNextHandOut) {
    TracingPool pool(factory, 3);
    // Sorting by descending name puts i0 at the end, which is where Get takes from; unsorted, i2
    // would have come first.
    pool.SortInactives([](Item* a, Item* b) { return a->name > b->name; });
    EXPECT_EQ(pool.Get()->name, "i0");
    EXPECT_EQ(pool.CloneInactives().size(), 2u);
    EXPECT_EQ(pool.CloneActives().size(), 1u);
}

TEST(PoolCapacityTest, OptimalCapacityTable) {
    // Counts round up to a power of two, with 4 as the smallest: 5 gives 8 and 1000 gives 1024.
    // Above 1 << 30 the next power would not fit in int32_t, so the result is the limit,
    // 2147483591.
    const std::pair<int64_t, int32_t> cases[] = {
        {-5, 4},       {0, 4},       {3, 4},       {4, 4},       {5, 8},
        {8, 8},        {9, 16},      {1000, 1024}, {1 << 30, 1 << 30}, {(1 << 30) + 1, 2147483591},
        {2147483591, 2147483591},    {2147483647, 2147483591},
    };
    for (auto [count, expected] : cases) EXPECT_EQ(PoolBase<int>::GetOptimalCapacity(count), expected) << count;
}

// ---------------------------------------------------------------- scene components

struct Row : engine::Behaviour, IPoolObject {
    IPoolBase* pool = nullptr;
    // Counts hand-outs, which shows that the hook also reaches a scene component.
    int gets = 0;
    void SetOwnPool(IPoolBase* p) override { pool = p; }
    IPoolBase* OwnPool() const override { return pool; }
    void OnGet() override { ++gets; }
};

class ObjectPoolTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::World::Reset();
        engine::FrameLoop::ResetSystems();
        engine::MainThread::Clear();
        engine::Time::Reset();
        engine::SceneManager::SetBuildList({{"A", [](engine::Scene&) {}}});
        // Loads an empty scene after the reset, so the objects made below have a scene to live in.
        engine::SceneManager::LoadSceneNow(0);
        parent = engine::GameObject::Create("rows");
    }
    void TearDown() override { engine::World::Reset(); }
    ObjectPool<Row>::Generator Generator() {
        // Every row is created under the shared parent, so the parent's child count shows whether
        // a pool left any behind.
        return [this](Row*) { return engine::GameObject::Create("row", parent->transform())->AddComponent<Row>(); };
    }
    engine::GameObject* parent = nullptr;
};

TEST_F(ObjectPoolTest, ObjectsAreInactiveUntilTheCallerShowsThem) {
    ObjectPool<Row> pool(nullptr, Generator(), 3);
    ASSERT_EQ(pool.InactiveCount(), 3);
    for (Row* r : pool.GetInactives()) EXPECT_FALSE(r->gameObject()->activeSelf());
    Row* r = pool.Get();
    EXPECT_FALSE(r->gameObject()->activeSelf());  // Get does not reactivate
    EXPECT_EQ(r->gets, 1);
    r->gameObject()->SetActive(true);
    // Returning switches the row off again, so the caller shows a row after each Get but does not
    // hide it before giving it back.
    r->OwnPool()->Return(r);
    EXPECT_FALSE(r->gameObject()->activeSelf());
}

TEST_F(ObjectPoolTest, TerminateDestroysAndOutsideDestroysAreDropped) {
    ObjectPool<Row> pool(nullptr, Generator(), 2);
    Row* a = pool.Get();
    // Turns false once the row is destroyed, where the plain pointer could not tell.
    engine::Ref<Row> ra(a);
    pool.Terminate(a);
    EXPECT_TRUE(ra);  // destroyed at the end of the frame
    engine::FrameLoop::Step(1.0 / 60);
    EXPECT_FALSE(ra);

    // An available row destroyed by someone else is never handed out again.
    Row* b = pool.GetInactives().back();
    engine::Ref<Row> rb(b);
    engine::Object::Destroy(b->gameObject());
    engine::FrameLoop::Step(1.0 / 60);
    ASSERT_FALSE(rb);
    // One row was terminated and the other destroyed from outside, so Get drops the dead entry and
    // makes a new row, which is why the count is 1.
    Row* c = pool.Get();
    ASSERT_NE(c, nullptr);
    EXPECT_TRUE(engine::Ref<Row>(c));
    EXPECT_EQ(pool.Count(), 1);
    pool.Clear();
    // Clear destroys the rows at the end of the frame, so a step is needed before the children are
    // counted.
    engine::FrameLoop::Step(1.0 / 60);
    EXPECT_EQ(parent->transform()->childCount(), 0);
}

}  // namespace
