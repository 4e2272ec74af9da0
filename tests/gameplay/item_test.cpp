// Field items and the object manager: pools per type from the shipped templates, taking an item
// once, returning it once, and bobbing that stops with the return.
#include <gtest/gtest.h>

#include "engine/core/Layers.h"
#include "engine/physics/Collider.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/render/Sprite.h"
#include "gameplay/Items/GameItem.h"
#include "gameplay/Items/ObjectManager.h"
#include "tests/gameplay/GameplayFixture.h"

using namespace engine;
using namespace Ashgrove;

namespace gameplay_test {
namespace {

// A mouth that eats whatever item it reaches, for the snake it belongs to.
struct TestMouth : Behaviour {
    // Items are claimed in the name of this object, not of the mouth, so two mouths with the same
    // snake share one claim.
    Object* snake = nullptr;
    int eaten = 0;
    bool returnAtOnce = true;
    void OnTriggerEnter(Collider* other) override {
        auto* item = other->GetComponent<GameItem>();
        // TryTake is the gate: a refused claim leaves the count and the item untouched, which lets
        // the tests read the number of successful takes from the counter.
        if (!item || !item->TryTake(snake)) return;
        ++eaten;
        if (returnAtOnce) item->Return();
    }
};

// Builds the object manager from its shipped template for each test, so the pools have their real
// contents and sizes.
class ItemTest : public GameplayFixture {
protected:
    void SetUp() override {
        GameplayFixture::SetUp();
        manager = Make<ObjectManager>("Ingame/ObjectManager");
        // A fatal failure in SetUp makes the framework skip the test body, so the tests can use
        // the manager without checking it.
        ASSERT_NE(manager, nullptr);
    }
    // Pop only takes the item out of its pool; Spawn is what puts it on the field at the given
    // place and scale.
    GameItem* SpawnFeed(Vector3 at) {
        GameItem* item = manager->GetItemPool(GameItemType::Feed)->Pop(30);
        item->Spawn(at, Vector3::one());
        return item;
    }
    TestMouth* MakeMouth(const std::string& name, Vector3 at, Object* snake) {
        auto* go = GameObject::Create(name);
        // The layer decides what the trigger can meet, so it is set before the collider is added.
        go->SetLayer(ObjectLayer::EatColliderLayerID());
        go->transform()->SetPosition(at);
        go->AddComponent<SphereCollider>()->SetRadius(0.4f);
        auto* m = go->AddComponent<TestMouth>();
        // Set before a frame has run, so the first trigger already finds the owner.
        m->snake = snake;
        return m;
    }
    ObjectManager* manager = nullptr;
};

TEST_F(ItemTest, EveryDrawableTypeHasAPoolOfItsOwnTemplate) {
    const GameItemType types[] = {GameItemType::Speed,       GameItemType::Invincibility, GameItemType::Magnet,
                                  GameItemType::Feed,        GameItemType::Beads,         GameItemType::Leaves,
                                  GameItemType::Bells,       GameItemType::SantaGloves,   GameItemType::Cane,
                                  GameItemType::Pudding,     GameItemType::CupCake_Blue,  GameItemType::CupCake_Pink,
                                  GameItemType::Donut_Black, GameItemType::Donut_Pink};
    for (GameItemType t : types) {
        SCOPED_TRACE(GameItemTypeName(t));
        ObjectPool<GameItem>* pool = manager->GetItemPool(t);
        ASSERT_NE(pool, nullptr);
        // Peeking leaves the item in its pool, which is why the count of 300 below still holds
        // after the loop.
        GameItem* item = pool->PeekOldest();
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->Type(), t);
        ASSERT_NE(item->MainCollider(), nullptr);
        EXPECT_FALSE(item->MainCollider()->enabled());  // idle items cannot be met
        EXPECT_EQ(item->gameObject()->layer(), ObjectLayer::GameItemLayerID());
        EXPECT_NE(item->MainRenderer(), nullptr);
    }
    EXPECT_EQ(manager->GetItemPool(GameItemType::Feed)->Count(), 300u);
    EXPECT_EQ(manager->BodyPool().Count(), ObjectManager::kBodyPoolSize);
    // Building the manager and asking for these pools must log nothing; the first logged text is
    // printed when it does.
    EXPECT_TRUE(log->lines.empty()) << log->Texts().front();
}

TEST_F(ItemTest, ATypeWithoutAPoolIsLoggedAndItsItemStaysPut) {
    // A type without a pool gives null and a log line instead of an exception, so a caller has to
    // test the result.
    EXPECT_EQ(manager->GetItemPool(GameItemType::Unknown), nullptr);
    EXPECT_TRUE(log->Contains("Unknown타입이 풀에 없습니다."));
}

TEST_F(ItemTest, ASecondManagerIsLoggedAndInert) {
    auto* second = Make<ObjectManager>("Ingame/ObjectManager");
    // The duplicate object is still created; it just does not replace the first one as the
    // instance.
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(log->Contains("ObjectManager를 2개 이상 생성하려고 합니다."));
    EXPECT_EQ(ObjectManager::Instance(), manager);
}

TEST_F(ItemTest, TwoMouthsInOnePassEatAnItemOnceAndItReturnsOnce) {
    // Counts are compared with the number before the spawn, so the test does not depend on the
    // pool's size.
    const size_t idleBefore = manager->GetItemPool(GameItemType::Feed)->Count();
    GameItem* item = SpawnFeed({0, 0, 0});
    auto* snakeA = GameObject::Create("SnakeA");
    auto* snakeB = GameObject::Create("SnakeB");
    TestMouth* a = MakeMouth("MouthA", {0.3f, 0, 0}, snakeA);
    TestMouth* b = MakeMouth("MouthB", {-0.3f, 0, 0}, snakeB);
    // Both mouths lie 0.3 from the item with a radius of 0.4, so a single physics pass reports it
    // to both.
    Frames(1);
    // The sum is checked because either mouth may be served first; the rule is one take in total.
    EXPECT_EQ(a->eaten + b->eaten, 1);
    EXPECT_TRUE(item->IsInPool());
    EXPECT_FALSE(item->MainCollider()->enabled());
    EXPECT_EQ(manager->GetItemPool(GameItemType::Feed)->Count(), idleBefore);
    item->Return();  // a late second hand-back changes nothing
    EXPECT_EQ(manager->GetItemPool(GameItemType::Feed)->Count(), idleBefore);
}

TEST_F(ItemTest, ClaimsDecideWhoTakesAnItemWhileItIsPulledIn) {
    auto* snakeA = GameObject::Create("SnakeA");
    auto* snakeB = GameObject::Create("SnakeB");
    struct Step {
        const char* what;
        Object* taker;
        bool release;
        bool expected;
    };
    GameItem* item = SpawnFeed({5, 0, 5});
    const uint32_t generation = item->Generation();
    // Each step builds on the claim left by the one before, so their order matters. A claim is
    // exclusive between snakes but can be repeated by its holder.
    const Step steps[] = {
        {"A's magnet reaches it", snakeA, false, true},
        {"B's mouth in the same pass", snakeB, false, false},
        {"A's own mouth goes on with it", snakeA, false, true},
        {"A's pull is cut short", snakeA, true, false},
        {"now B may take it", snakeB, false, true},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        // In a release step the expected value is not read; the check is that the claim is gone.
        if (s.release) {
            item->ReleaseTake(s.taker);
            EXPECT_FALSE(item->IsTaken());
            continue;
        }
        EXPECT_EQ(item->TryTake(s.taker), s.expected);
    }
    item->Return();
    EXPECT_FALSE(item->TryTake(snakeA));  // back in the pool: nobody takes it
    // Reused, it is a new item: a fresh generation and no claim left over.
    GameItem* again = nullptr;
    auto* pool = manager->GetItemPool(GameItemType::Feed);
    // The pool hands out its oldest item first, so the one just returned comes last and the others
    // have to be drawn before it.
    while ((again = pool->Pop(30)) != item) {}
    again->Spawn({1, 0, 1}, Vector3::one());
    // The pointer is the same after reuse, so the generation is what tells a later use of the
    // object from the earlier one.
    EXPECT_NE(again->Generation(), generation);
    // B held the last claim before the return, so this check, not B's take below, shows that the
    // claim was cleared.
    EXPECT_FALSE(again->IsTaken());
    EXPECT_TRUE(again->TryTake(snakeB));
}

// The claim alone cannot prevent a double take here, since the same snake may take its own item
// again. The second trigger is refused because the first one has already returned the item to the
// pool.
TEST_F(ItemTest, AMouthAndAMagnetOfOneSnakeEatItOnce) {
    GameItem* item = SpawnFeed({0, 0, 0});
    auto* snake = GameObject::Create("Snake");
    TestMouth* mouth = MakeMouth("Mouth", {0.2f, 0, 0}, snake);
    TestMouth* magnet = MakeMouth("Magnet", {-0.2f, 0, 0}, snake);
    // Changed before the first frame, so the pass already sees this mouth on the magnet layer.
    magnet->gameObject()->SetLayer(ObjectLayer::MagnetColliderLayerID());
    Frames(1);
    EXPECT_EQ(mouth->eaten + magnet->eaten, 1);
    EXPECT_TRUE(item->IsInPool());
}

TEST_F(ItemTest, ReturnStopsTheBobbingSoAReusedItemStaysOnTheGround) {
    auto* pool = manager->GetItemPool(GameItemType::Speed);
    GameItem* item = pool->Pop(10);
    item->Spawn({0, 0, 0}, Vector3::one());
    item->Bounce();
    Frames(9);  // 0.15 s: half way up
    EXPECT_NEAR(item->Height(), 0.5f, 0.05f);
    item->Return();
    // A tween left on the transform would go on moving the item after its next spawn.
    EXPECT_FALSE(Tweens::IsTweening(item->transform()));
    // The pool hands out the oldest first; cycle until this one comes back.
    GameItem* again = nullptr;
    while ((again = pool->Pop(10)) != item) {}
    again->Spawn({3, 0, 3}, Vector3::one());
    // Twenty frames is a third of a second, long enough for a leftover bounce to have lifted the
    // item visibly.
    Frames(20);
    EXPECT_FLOAT_EQ(again->Height(), 0.0f);
}

TEST_F(ItemTest, BounceLoopsBetweenItsHeightAndOneAbove) {
    GameItem* item = manager->GetItemPool(GameItemType::Magnet)->Pop(10);
    item->Spawn({0, 0.5f, 0}, Vector3::one());
    // The bounce starts from the height given at the spawn, so 0.5 rises to 1.5 and returns, with
    // a full loop of 36 frames.
    item->Bounce();
    Frames(18);  // 0.3 s: the top
    EXPECT_NEAR(item->Height(), 1.5f, 0.02f);
    Frames(18);  // and back down
    EXPECT_NEAR(item->Height(), 0.5f, 0.02f);
}

TEST_F(ItemTest, SetMaterialGivesTheItemItsOwnOutlinedCopy) {
    GameItem* item = SpawnFeed({0, 0, 0});
    auto shared = Material::Create(Color::red());
    // The width and the bump map are set to values the item's copy must change, so a plain copy of
    // the shared material would fail the checks below.
    shared->SetFloat("_OutlineWidth", 0.1f);
    shared->SetTexture("_BumpMap", Sprite::White());
    item->SetMaterial(shared);
    Renderer* r = item->MainRenderer();
    // The renderer keeps pointing to the shared material while drawing with its own instance, so
    // the origin of the copy can still be read.
    EXPECT_EQ(r->sharedMaterial(), shared);
    ASSERT_TRUE(r->hasMaterialInstance());
    EXPECT_FLOAT_EQ(r->material()->GetFloat("_OutlineWidth"), 0.5f);
    EXPECT_EQ(r->material()->GetTexture("_BumpMap"), nullptr);
    EXPECT_EQ(r->material()->color(), Color::red());
    EXPECT_FLOAT_EQ(shared->GetFloat("_OutlineWidth"), 0.1f);  // the shared one is left alone
}

TEST_F(ItemTest, SpareBodySegmentsComeAndGoThroughTheirPool) {
    SnakeBody* s = manager->GetSnakePart();
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(s->gameObject()->activeSelf());
    manager->Return(s);
    // The second return must be ignored: a segment queued twice could later be handed to two
    // snakes at once.
    manager->Return(s);
    EXPECT_FALSE(s->gameObject()->activeSelf());
    EXPECT_EQ(manager->BodyPool().Count(), ObjectManager::kBodyPoolSize);
    // Returning also moves the segment back under the pool's object, so it no longer hangs on a
    // snake's hierarchy.
    EXPECT_EQ(s->transform()->parent()->name(), "SnakeBodyPool");
}

}  // namespace
}  // namespace gameplay_test
