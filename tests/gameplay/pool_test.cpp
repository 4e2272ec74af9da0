// The gameplay's object pool: oldest out first, growth by the caller's step, never shrinking.
#include <gtest/gtest.h>

#include <deque>
#include <set>
#include <vector>

#include "engine/resources/ComponentRegistry.h"
#include "gameplay/ObjectPool.h"
#include "gameplay/Snake/SnakeBody.h"
#include "tests/gameplay/GameplayFixture.h"

using namespace engine;
using Ashgrove::ObjectPool;
using Ashgrove::SnakeBody;

namespace gameplay_test {
namespace {

// Numbers its objects in the order they wake up (the order the pool made them).
struct MadeOrder : Behaviour {
    // Static, so it runs on over all pools; only the differences between serials mean anything.
    static inline int next = 0;
    int serial = -1;
    void Awake() override { serial = next++; }
};
// The string must match the component type in the Probe template below, which is how Parse finds
// this class.
ENGINE_REGISTER_COMPONENT(MadeOrder, "gameplay_test::MadeOrder");

class FieldPoolTest : public GameplayFixture {
protected:
    void SetUp() override {
        GameplayFixture::SetUp();
        segment = Parse(R"({"name": "Seg", "components": [{"type": "Ashgrove::SnakeBody"}]})");
        root = GameObject::Create("PoolRoot")->transform();
    }
    std::shared_ptr<Template> segment;
    Transform* root = nullptr;
};

TEST_F(FieldPoolTest, MakesItsSizeHiddenUnderTheParentAndHandsOutOldestFirst) {
    ObjectPool<SnakeBody> pool(segment, 3, root);
    ASSERT_EQ(pool.Count(), 3u);
    ASSERT_EQ(root->childCount(), 3);
    std::vector<SnakeBody*> made;
    // The order is read from the children before the first Pop, because Pop detaches an object
    // from the root.
    for (Transform* c : root->children()) {
        EXPECT_FALSE(c->gameObject()->activeSelf());
        made.push_back(c->GetComponent<SnakeBody>());
    }
    SnakeBody* a = pool.Pop(5);
    EXPECT_EQ(a, made[0]);
    EXPECT_TRUE(a->gameObject()->activeSelf());
    EXPECT_EQ(a->transform()->parent(), nullptr);  // detached to the scene root
    pool.Push(a);
    EXPECT_FALSE(a->gameObject()->activeSelf());
    // A pushed object queues behind the ones that waited longer.
    EXPECT_EQ(pool.Pop(5), made[1]);
    EXPECT_EQ(pool.Pop(5), made[2]);
    EXPECT_EQ(pool.Pop(5), a);
    EXPECT_EQ(pool.MadeCount(), 3u);
}

// Growth happens on a Pop that finds the queue empty, and adds a whole step: 10 at the start and
// 11 pops with step 10 make 20, with 9 left idle; 2 at the start and 5 pops with step 1 grow three
// times, to 5.
TEST_F(FieldPoolTest, GrowsOnlyWhenDryByExactlyTheCallersStepAndNeverShrinks) {
    struct Case {
        uint32_t initial, pops, step, made;
    } cases[] = {{0, 1, 30, 30}, {10, 10, 10, 10}, {10, 11, 10, 20}, {2, 5, 1, 5}, {3, 4, 10, 13}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.initial << " then " << c.pops << " pops, step " << c.step);
        ObjectPool<SnakeBody> pool(segment, c.initial, root);
        std::vector<SnakeBody*> out;
        for (uint32_t i = 0; i < c.pops; ++i) out.push_back(pool.Pop(c.step));
        EXPECT_EQ(pool.MadeCount(), c.made);
        EXPECT_EQ(pool.Count(), c.made - c.pops);
        for (auto* o : out) pool.Push(o);
        EXPECT_EQ(pool.Count(), c.made);  // everything back, nothing dropped
    }
}

TEST_F(FieldPoolTest, OldestFirstHoldsAcrossLongRunsOfTakingGivingBackAndGrowing) {
    // A match takes and returns objects for minutes; the idle queue wraps around and grows.
    ObjectPool<SnakeBody> pool(segment, 5, root);
    // A plain deque serves as the model: it gets the same pushes and pops as the pool, so its
    // front is the object the pool must hand out next.
    std::deque<SnakeBody*> expected;
    for (Transform* c : root->children()) expected.push_back(c->GetComponent<SnakeBody>());
    std::vector<SnakeBody*> out;
    std::set<SnakeBody*> known(expected.begin(), expected.end());
    uint32_t seed = 7;
    auto next = [&seed](uint32_t n) {
        seed = seed * 1664525u + 1013904223u;
        // The higher bits are used because the lowest bits of a generator modulo 2^32 repeat after
        // short periods; the fixed seed makes each run take the same steps.
        return (seed >> 8) % n;
    };
    for (int step = 0; step < 400; ++step) {
        // Takes about two times out of three, so more objects go out than come back and the pool
        // has to grow.
        if (out.empty() || next(3) != 0) {
            SnakeBody* got = pool.Pop(3);
            ASSERT_NE(got, nullptr);
            if (expected.empty()) {
                EXPECT_TRUE(known.insert(got).second) << "a grown object is a new one";
                // The rest of the batch waits under the parent, in the order it was made.
                for (Transform* c : root->children()) {
                    expected.push_back(c->GetComponent<SnakeBody>());
                    known.insert(expected.back());
                }
            } else {
                EXPECT_EQ(got, expected.front()) << step;
                expected.pop_front();
            }
            out.push_back(got);
        } else {
            const size_t k = next(static_cast<uint32_t>(out.size()));
            SnakeBody* back = out[k];
            out.erase(out.begin() + static_cast<std::ptrdiff_t>(k));
            pool.Push(back);
            expected.push_back(back);
        }
        ASSERT_EQ(pool.Count(), expected.size());
    }
    EXPECT_GT(pool.MadeCount(), 5u);
}

// An empty pool asked with step 4 makes all four on the first Pop, so the serials must come out
// rising and 3 apart from first to last.
TEST_F(FieldPoolTest, TheFirstObjectOfAGrownBatchIsTheOldestOfIt) {
    auto probe = Parse(R"({"name": "Probe", "components": [{"type": "gameplay_test::MadeOrder"}]})");
    ObjectPool<MadeOrder> pool(probe, 0, root);
    std::vector<int> serials;
    for (int i = 0; i < 4; ++i) serials.push_back(pool.Pop(4)->serial);
    EXPECT_EQ(pool.MadeCount(), 4u);
    EXPECT_TRUE(std::is_sorted(serials.begin(), serials.end()));
    EXPECT_EQ(serials.back() - serials.front(), 3);
}

TEST_F(FieldPoolTest, NeverMadePoolGivesNothingAndDestroyedIdleObjectsAreSkipped) {
    ObjectPool<SnakeBody> never;
    EXPECT_EQ(never.Pop(10), nullptr);

    ObjectPool<SnakeBody> pool(segment, 2, root);
    SnakeBody* oldest = pool.PeekOldest();
    // The destroyed object was still in the queue. Pop must pass over it and give the second one,
    // without making more: the made count stays 2.
    Object::DestroyImmediate(oldest->gameObject());
    SnakeBody* got = pool.Pop(1);
    ASSERT_NE(got, nullptr);
    EXPECT_TRUE(got->IsAlive());
    EXPECT_EQ(pool.MadeCount(), 2u);
}

// If the second Push queued the object again, two Pops would give it to two owners at once. With
// one entry, the second Pop finds the queue dry and makes another.
TEST_F(FieldPoolTest, AnObjectIsQueuedOnceHoweverOftenItIsPushed) {
    ObjectPool<SnakeBody> pool(segment, 1, root);
    SnakeBody* s = pool.Pop(1);
    pool.Push(s);
    pool.Push(s);
    EXPECT_EQ(pool.Count(), 1u);
    EXPECT_EQ(pool.Pop(1), s);
    EXPECT_EQ(pool.Pop(1) == s, false);  // the second pop had to grow
    EXPECT_EQ(pool.MadeCount(), 2u);
}

// The pool takes a live component as its model as well as a template. The original stays out of
// the pool, so the one popped is a clone and the other is left under the root.
TEST_F(FieldPoolTest, ClonesALiveOriginalToo) {
    auto* origin = GameObject::Create("Origin")->AddComponent<SnakeBody>();
    ObjectPool<SnakeBody> pool(origin, 2, root);
    SnakeBody* s = pool.Pop(1);
    ASSERT_NE(s, nullptr);
    EXPECT_NE(s, origin);
    EXPECT_EQ(root->childCount(), 1);  // the other clone still waits there
}

}  // namespace
}  // namespace gameplay_test
