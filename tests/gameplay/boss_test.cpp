// The boss: untouchable on its patrol, takes no field item, and decides contacts by a strictly
// higher level.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "gameplay/Boss.h"
#include "gameplay/CameraManager.h"
#include "gameplay/Effects/EffectPool.h"
#include "gameplay/Items/GameItem.h"
#include "gameplay/Items/ObjectManager.h"
#include "gameplay/Skin/SkinItem.h"
#include "tests/gameplay/GameplayFixture.h"

using namespace engine;
using namespace Ashgrove;

namespace boss_test {

// Every test starts with a camera looking straight down, an initialised camera manager and effect
// pool, an object manager, and four patrol points. A boss is made per test through MakeBoss, once
// all of that exists.
class BossTest : public gameplay_test::GameplayFixture {
protected:
    void SetUp() override {
        GameplayFixture::SetUp();
        auto* camGo = GameObject::Create("Main Camera");
        camGo->SetTag("MainCamera");
        camGo->transform()->SetPositionAndRotation({0, 40, 0}, Quaternion::Euler(90, 0, 0));
        auto* cam = camGo->AddComponent<Camera>();
        cam->orthographic = true;
        cam->orthographicSize = 12;
        camGo->AddComponent<CameraManager>()->Init();
        manager = Make<ObjectManager>("Ingame/ObjectManager");
        auto* effects = Make<EffectPool>("Ingame/EffectPool");
        // A fatal assertion leaves SetUp at once, so a prefab that fails to load is reported here
        // and the pool is not used through a null pointer.
        ASSERT_TRUE(manager && effects);
        effects->Init();
        // The order of the points is the route: a square with sides of 8 whose first leg runs from
        // z 0 to z 8 along x 0. The patrol test places its feed on that leg.
        for (Vector3 at : {Vector3{0, 0, 0}, Vector3{0, 0, 8}, Vector3{8, 0, 8}, Vector3{8, 0, 0}}) {
            auto* go = GameObject::Create("Point");
            go->transform()->SetPosition(at);
            points.emplace_back(go->transform());
        }
    }
    // These two calls need no object, so what they clear is not tied to one test's scene. They run
    // before the base class takes the scene down.
    void TearDown() override {
        SnakePart::ClearIdentifier();
        ClearItemLookup();
        GameplayFixture::TearDown();
    }

    // Returns null when the prefab gives no boss, so callers assert on the result before using it.
    // It passes the points gathered in SetUp.
    Boss* MakeBoss(int level) {
        auto* b = Make<Boss>("Ingame/Snake/Boss");
        if (!b) return nullptr;
        b->Init([] {});
        b->OnInit(1, Resources::Load<Skin::SkinItem>("Skin/Skin_101"), level, points, 1.0f);
        return b;
    }

    ObjectManager* manager = nullptr;
    std::vector<Ref<Transform>> points;
};

TEST_F(BossTest, ThePatrollingBossLeavesItemsLyingAndCannotBeTouched) {
    state = EGameState::Playing;
    Boss* boss = MakeBoss(30);
    ASSERT_TRUE(boss);
    EXPECT_FALSE(boss->Head()->MainCollider()->enabled());
    GameItem* feed = manager->GetItemPool(GameItemType::Feed)->Pop(10);
    ASSERT_TRUE(feed);
    // On the first leg of the loop, just ahead of the head.
    feed->Spawn({0, 0, 2}, Vector3::one() * 0.5f);
    Frames(60);
    // Being past z 4 proves the head went over the feed at z 2. Without this check, a boss that
    // never moved would also leave the feed untaken.
    EXPECT_GT(boss->HeadTF()->position().z, 4.0f);
    EXPECT_FALSE(feed->IsTaken());
    EXPECT_FALSE(feed->IsInPool());
    EXPECT_EQ(boss->Level(), 30);

    // An item that still reaches it is handed back at once.
    boss->OnGetItem(feed);
    EXPECT_TRUE(feed->IsInPool());
}

TEST_F(BossTest, TheFightSwitchesItsCollidersOnAndItWinsOnlyWhenHigher) {
    Boss* boss = MakeBoss(31);
    ASSERT_TRUE(boss);
    boss->OnBossFight();
    for (const auto& part : boss->Parts()) EXPECT_TRUE(part->MainCollider()->enabled());
    EXPECT_TRUE(boss->LevelTMP()->gameObject()->activeSelf());
    EXPECT_EQ(boss->LevelTMP()->text, "Lv31");
    // A level 31 boss beats 30 but not 31, so a tie is not a win for it.
    EXPECT_TRUE(boss->GetWin(30));
    EXPECT_FALSE(boss->GetWin(31));
}

}  // namespace boss_test
