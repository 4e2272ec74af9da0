// The player's snake: its speed formula, the nickname listener's lifetime, what a revive keeps.
#include <gtest/gtest.h>

#include <string>

#include "appcore/UserData.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "gameplay/CameraManager.h"
#include "gameplay/Effects/EffectPool.h"
#include "gameplay/Items/GameItem.h"
#include "gameplay/Items/ObjectManager.h"
#include "gameplay/Player.h"
#include "gameplay/RVRewardManager.h"
#include "screens/Skin/SkinItem.h"
#include "tests/gameplay/GameplayFixture.h"

using namespace engine;
using namespace Ashgrove;

namespace player_test {

struct SpeedCase {
    const char* name;
    float base;
    int upgrades;
    float skin, start, scale, boost;
    int transformation;
    float speed, buff;
};

TEST(PlayerSpeed, FollowsTheFormulaAndItsCaps) {
    const SpeedCase cases[] = {
        {"plain base speed", 10, 0, 0, 0, 0, 0, 0, 10.0f, 0},
        {"upgrades and a start boost capped at 7", 10, 4, 0, 1.0f, 0, 0, 0, 17.2f, 100},
        {"small start boost under its cap", 10, 0, 0, 0.3f, 0, 0, 0, 13.0f, 30},
        {"skin speed", 10, 0, 0.1f, 0, 0, 0, 0, 11.0f, 10},
        {"growth and item boost", 10, 2, 0, 0, 1.5f, 3.0f, 0, 14.6f, 30},
        {"capped at 25 before any transformation", 10, 20, 0.5f, 2.0f, 2.0f, 17.0f, 0, 25.0f, 420},
        {"the cap rises with the transformation", 10, 20, 0.5f, 2.0f, 2.0f, 17.0f, 1, 35.0f, 420},
        {"cap 55 at the last transformation", 20, 0, 0.5f, 2.0f, 0, 30.0f, 3, 55.0f, 400},
        {"under the cap at the last transformation", 10, 0, 0, 0, 0, 30.0f, 3, 40.0f, 300},
    };
    for (const SpeedCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(Player::SpeedFor(c.base, c.upgrades, c.skin, c.start, c.scale, c.boost, c.transformation), c.speed,
                    1e-4f);
        EXPECT_NEAR(Player::BuffSpeedFor(c.base, c.skin, c.start, c.boost), c.buff, 1e-3f);
    }
}

class PlayerTest : public gameplay_test::GameplayFixture {
protected:
    void SetUp() override {
        GameplayFixture::SetUp();
        savedName = UserData::NickName;
        auto* camGo = GameObject::Create("Main Camera");
        camGo->SetTag("MainCamera");
        camGo->transform()->SetPositionAndRotation({0, 40, 0}, Quaternion::Euler(90, 0, 0));
        auto* cam = camGo->AddComponent<Camera>();
        cam->orthographic = true;
        cam->orthographicSize = 12;
        camGo->AddComponent<CameraManager>()->Init();
        manager = Make<ObjectManager>("Ingame/ObjectManager");
        auto* effects = Make<EffectPool>("Ingame/EffectPool");
        ASSERT_TRUE(manager && effects);
        effects->Init();
    }
    void TearDown() override {
        UserData::NickName = savedName;
        RVRewardManager::ResetForTests();
        SnakePart::ClearIdentifier();
        ClearItemLookup();
        GameplayFixture::TearDown();
    }

    Player* MakePlayer() {
        auto* p = Make<Player>("Ingame/Snake/Player");
        if (!p) return nullptr;
        p->SetSkinItem(Resources::Load<Skin::SkinItem>("Skin/Skin_101"));
        p->Init([] {});
        p->OnStart();
        p->StartMove();
        p->Head()->SetSpeed(0);
        return p;
    }

    ObjectManager* manager = nullptr;
    std::string savedName;
};

TEST_F(PlayerTest, TheNicknameListenerAndBoostHooksLeaveWithThePlayer) {
    const size_t before = UserData::OnChangedNickNameEvent.size();
    Player* p = MakePlayer();
    ASSERT_TRUE(p);
    EXPECT_EQ(UserData::OnChangedNickNameEvent.size(), before + 1);
    UserData::SetPlayer_NickName("Fern");
    EXPECT_EQ(p->gameObject()->name(), "Fern");
    EXPECT_EQ(p->LevelTMP()->text, "Lv1\nFern");
    RVRewardManager::BonusSpeed = 0.5f;
    RVRewardManager::ActiveBonusSpeed();
    EXPECT_FLOAT_EQ(p->StartBonusSpeed(), 0.5f);

    Object::Destroy(p->gameObject());
    Frames(1);
    EXPECT_EQ(UserData::OnChangedNickNameEvent.size(), before);
    EXPECT_FALSE(RVRewardManager::Hooks.SetStartBonusSpeed);
    EXPECT_FALSE(RVRewardManager::Hooks.TryAddBody);
    UserData::SetPlayer_NickName("Moss");  // nobody left to rename
}

TEST_F(PlayerTest, ASecondDeathKeepsTheLengthForTheRevive) {
    state = EGameState::Playing;
    Player* p = MakePlayer();
    ASSERT_TRUE(p);
    for (int i = 0; i < 10; ++i) p->TryAddBody(true, true);  // levels 5 and 10 add a segment each
    ASSERT_EQ(p->PartCount(), 6);
    p->Die();
    ASSERT_TRUE(p->IsDead());
    EXPECT_EQ(p->KeptBodyCount(), 5);
    p->Die();  // the match manager's outside kill, say, on a snake already dead
    EXPECT_EQ(p->KeptBodyCount(), 5);
}

}  // namespace player_test

namespace player_test {

TEST_F(PlayerTest, ASeasonalItemCountsForItsCurrencyAndTellsOnlyItsListeners) {
    state = EGameState::Playing;
    Player* p = MakePlayer();
    ASSERT_TRUE(p);
    using C = Player::ECurrencyType;
    int bells = -1, cane = -1;
    p->RegistOnGetEventItem(C::Christmas_Bells, [&](int n) { bells = n; });
    const auto caneToken = p->RegistOnGetEventItem(C::Christmas_Cane, [&](int n) { cane = n; });
    for (int i = 0; i < 2; ++i) {
        GameItem* item = manager->GetItemPool(GameItemType::Bells)->Pop(5);
        ASSERT_TRUE(item);
        p->OnGetItem(item);
        EXPECT_TRUE(item->IsInPool());
    }
    EXPECT_EQ(bells, 2);
    EXPECT_EQ(cane, -1);
    EXPECT_EQ(p->GetGetEventItemCount(C::Christmas_Bells), 2);
    EXPECT_EQ(p->GetGetEventItemCount(C::Snack_Pudding), 0);
    EXPECT_EQ(p->Score(), 0);

    p->UnregistOnGetEventItem(C::Christmas_Cane, caneToken);
    GameItem* caneItem = manager->GetItemPool(GameItemType::Cane)->Pop(5);
    ASSERT_TRUE(caneItem);
    p->OnGetItem(caneItem);
    EXPECT_EQ(cane, -1);
    EXPECT_EQ(p->GetGetEventItemCount(C::Christmas_Cane), 1);

    // The tally keeps the order of first collection, not the currencies' id order.
    GameItem* beads = manager->GetItemPool(GameItemType::Beads)->Pop(5);
    ASSERT_TRUE(beads);
    p->OnGetItem(beads);
    EXPECT_EQ(p->EventItemCountDict(),
              (Player::EventItemCounts{{C::Christmas_Bells, 2}, {C::Christmas_Cane, 1}, {C::Christmas_Beads, 1}}));
}

}  // namespace player_test
