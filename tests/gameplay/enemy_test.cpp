// Computer snakes: the sensor's steering rule, the win rule, and what a respawn resets.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "appcore/UserData.h"
#include "engine/core/Layers.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "gameplay/CameraManager.h"
#include "gameplay/Effects/EffectPool.h"
#include "gameplay/Enemy.h"
#include "gameplay/Items/ObjectManager.h"
#include "gameplay/Snake/SnakePart.h"
#include "tests/gameplay/GameplayFixture.h"

using namespace engine;
using namespace Ashgrove;

namespace enemy_test {

using Decision = EnemyAI::Decision;

TEST(EnemyAIDecide, ItemsAreEatenWeakerHeadsChasedStrongerFledTheRestIgnored) {
    struct Case {
        bool item, head;
        int other, own;
        Decision want;
    } cases[] = {
        {true, false, 0, 5, Decision::Eat},   {false, true, 4, 5, Decision::Chase},
        {false, true, 6, 5, Decision::Flee},  {false, true, 5, 5, Decision::None},
        {false, false, 1, 5, Decision::None},  // a body, a wall: the enemy roams on
        {false, true, 0, 1, Decision::Chase},  // a head without a snake reads as level 0
    };
    for (const Case& c : cases)
        EXPECT_EQ(EnemyAI::Decide(c.item, c.head, c.other, c.own), c.want)
            << c.item << c.head << " other " << c.other << " own " << c.own;
}

class EnemyTest : public gameplay_test::GameplayFixture {
protected:
    void SetUp() override {
        GameplayFixture::SetUp();
        state = EGameState::Playing;
        savedStage = UserData::Stage;
        Random::InitState(11);
        auto* camGo = GameObject::Create("Main Camera");
        camGo->SetTag("MainCamera");
        camGo->transform()->SetPositionAndRotation({0, 40, 0}, Quaternion::Euler(90, 0, 0));
        auto* cam = camGo->AddComponent<Camera>();
        cam->orthographic = true;
        cam->orthographicSize = 12.0f;
        camGo->AddComponent<CameraManager>()->Init();
        ASSERT_TRUE(Make<ObjectManager>("Ingame/ObjectManager"));
        auto* effects = Make<EffectPool>("Ingame/EffectPool");
        ASSERT_TRUE(effects);
        effects->Init();
    }
    void TearDown() override {
        SnakePart::ClearIdentifier();
        ClearItemLookup();
        UserData::Stage = savedStage;
        GameplayFixture::TearDown();
    }

    // An enemy from the shipped template at `level`, head at `pos` facing +z, standing still.
    Enemy* MakeEnemy(int level, Vector3 pos) {
        Enemy* e = Make<Enemy>("Ingame/Snake/Enemy");
        EXPECT_TRUE(e);
        if (!e) return nullptr;
        e->Init([] {});
        e->SetLevelDirect(level);
        e->transform()->SetPosition(pos);
        e->HeadRotation = {0, 0, 0};
        e->Head()->SetSpeed(0);
        return e;
    }

    int savedStage = 1;
};

TEST_F(EnemyTest, BeatsOnlyALowerLevel) {
    Enemy* e = MakeEnemy(7, {});
    ASSERT_TRUE(e);
    EXPECT_TRUE(e->GetWin(6));
    EXPECT_FALSE(e->GetWin(7));
    EXPECT_FALSE(e->GetWin(8));
}

// A head enters the sensor: the heading the enemy takes, and whether the sensor rests after it.
TEST_F(EnemyTest, SensorTurnsTowardWeakerHeadsAndAwayFromStrongerOnes) {
    struct Case {
        const char* name;
        int other;
        Vector3 otherPos;
        bool turns;
        Vector3 facing;  // the heading taken, before any wobble
        float slack;     // a flight wobbles at once
    } cases[] = {
        {"weaker ahead: chase", 3, {2, 0, 3}, true, {2, 0, 3}, 0.01f},
        {"stronger behind: flee", 8, {2, 0, -1}, true, {-2, 0, 1}, 10.01f},
        {"equal: roam on", 5, {2, 0, 3}, false, {0, 0, 1}, 0.01f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Enemy* e = MakeEnemy(5, {0, 0, 0});
        Enemy* other = MakeEnemy(c.other, c.otherPos);
        ASSERT_TRUE(e && other);
        Frames(1);
        EXPECT_NEAR(e->HeadRotation.y, Enemy::YawOf(c.facing.normalized()), c.slack);
        EXPECT_EQ(e->AI()->IsEnabled(), !c.turns);
        Object::Destroy(other->gameObject(), 0);
        Object::Destroy(e->gameObject(), 0);
        Frames(1);
    }
}

TEST_F(EnemyTest, ChaseHoldsItsHeadingThenWobblesAndListensAgain) {
    Enemy* e = MakeEnemy(5, {0, 0, 0});
    Enemy* prey = MakeEnemy(2, {2, 0, 3});
    ASSERT_TRUE(prey);
    Frames(1);
    const float chase = Enemy::YawOf(Vector3{2, 0, 3}.normalized());
    // Gone from the sensor, so the sensor has nothing to hear once it listens again.
    prey->transform()->SetPosition({40, 0, 40});
    Frames(20);  // well inside the shortest hold of 0.5 s
    EXPECT_NEAR(e->HeadRotation.y, chase, 0.01f);
    EXPECT_FALSE(e->AI()->IsEnabled());
    Frames(60 * 2 + 10);  // longest hold 1.5 s plus the longest chase wobble 0.5 s
    EXPECT_TRUE(e->AI()->IsEnabled());
    EXPECT_LE(std::fabs(e->HeadRotation.y - chase), 5.0f * 32);
}

TEST_F(EnemyTest, AHeadSteeredOutwardInAWallsContactTurnsBackIn) {
    MakeWall(8);
    // A big head (7 times the first size) already touching the wall.
    Enemy* e = MakeEnemy(600, {0, 0, 5.5f});
    ASSERT_TRUE(e);
    e->SetScale(600);
    e->Head()->SetSpeed(6);
    e->StartMove();
    float furthest = 0;
    for (int i = 0; i < 90; ++i) {
        // As a flight from a stronger head would: outward again while the head still touches the wall.
        if (i % 4 == 2) e->HeadRotation = {0, 0, 0};
        Frames(1);
        furthest = std::max(furthest, e->Head()->transform()->position().z);
    }
    EXPECT_LT(furthest, 8.0f);
}

TEST_F(EnemyTest, RespawnStartsOverSmallAtTheGivenLevel) {
    struct Case {
        int level, wantLevel, wantTransformation;
    } cases[] = {{3, 3, 0}, {49, 49, 0}, {50, 50, 1}, {450, 450, 3}, {0, 1, 0}, {-4, 1, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        Enemy* e = MakeEnemy(1, {0, 0, 0});
        ASSERT_TRUE(e);
        e->SetLevel(250);
        e->StartMove();
        Frames(1);
        e->Die();
        ASSERT_TRUE(e->IsDead());
        EXPECT_FALSE(e->gameObject()->activeSelf());
        e->Revive({6, 0, -4}, c.level);
        EXPECT_FALSE(e->IsDead());
        EXPECT_TRUE(e->gameObject()->activeSelf());
        EXPECT_FALSE(e->Invincibility());
        EXPECT_EQ(e->Level(), c.wantLevel);
        EXPECT_EQ(e->TransformationLevel(), c.wantTransformation);
        EXPECT_EQ(e->BodyCount(), SnakeBase::MIN_BODY_COUNT);
        EXPECT_EQ(e->PartCount(), 1 + SnakeBase::MIN_BODY_COUNT);
        EXPECT_TRUE(e->AI()->IsEnabled());
        // The head routine takes its first step as it starts, before the new level slows it.
        const Vector3 head = e->HeadTF()->position();
        EXPECT_LT((Vector3{head.x, 0, head.z} - Vector3{6, 0, -4}).magnitude(), 0.25f);
        Object::Destroy(e->gameObject(), 0);
        Frames(1);
    }
}

TEST_F(EnemyTest, OutlineShowsWhetherItCanEatThePlayer) {
    Enemy* e = MakeEnemy(12, {});
    ASSERT_TRUE(e);
    e->RefreshOutline(2, 12);
    EXPECT_EQ(e->LevelTMP()->color, Color::white());
    e->RefreshOutline(1, 12);
    EXPECT_EQ(e->LevelTMP()->color, Color::black());
    e->RefreshOutline(2, 11);
    EXPECT_EQ(e->LevelTMP()->color, Color::red());
}

}  // namespace enemy_test
