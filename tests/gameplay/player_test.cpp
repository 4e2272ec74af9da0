// The player's snake: its speed formula, the nickname listener's lifetime, transformations and
// the camera's zoom, what a revive keeps, item coins and the skin's ability.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "appcore/Statics/DataBase.h"
#include "appcore/Statics/Records.h"
#include "appcore/UserData.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "gameplay/CameraManager.h"
#include "gameplay/Effects/EffectPool.h"
#include "gameplay/Items/GameItem.h"
#include "gameplay/Items/ObjectManager.h"
#include "gameplay/Player.h"
#include "gameplay/RVRewardManager.h"
#include "gameplay/Skin/SkinItem.h"
#include "tests/gameplay/GameplayFixture.h"

using namespace engine;
using namespace Ashgrove;

namespace player_test {

// One row of the speed table: the seven arguments of Player::SpeedFor in call order, then the
// expected speed and the expected buff in percent of the base. skin and start are shares of the
// base speed (0.1 of 10 adds 1), while scale and boost add units as they are.
struct SpeedCase {
    const char* name;
    float base;
    int upgrades;
    float skin, start, scale, boost;
    int transformation;
    float speed, buff;
};

// The rows fit a sum of base, 0.05 per upgrade, base x skin, base x start held to 7 at most, scale
// and boost, cut to a cap of 25, 35 or 55 at transformation 0, 1 or 3. Row two gives 10 + 0.2 + 7
// = 17.2; row eight gives 20 + 10 + 7 + 30 = 67, cut to 55.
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
        // The buff follows no cap: with skin 0.5, start 2 and boost 17 on a base of 10 it is 50 +
        // 200 + 170 = 420 percent, though the speed itself stops at 25 or 35. Upgrades and growth
        // are not among its arguments.
        EXPECT_NEAR(Player::BuffSpeedFor(c.base, c.skin, c.start, c.boost), c.buff, 1e-3f);
    }
}

// Gives each test an overhead camera with its manager, the object manager and the effect pool, and
// puts back the nickname afterwards. No player is made here: a test sets the game state it needs
// and then calls MakePlayer.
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
    // Undoes the static state first and leaves the base fixture for last, the reverse of SetUp.
    // Without it, what one test wrote to the statics would reach the next.
    void TearDown() override {
        UserData::NickName = savedName;
        RVRewardManager::ResetForTests();
        SnakePart::ClearIdentifier();
        ClearItemLookup();
        GameplayFixture::TearDown();
    }

    // Loads the shipped template, then dresses it before Init, OnStart and StartMove run in that
    // order. Returns null if the template can't be made, so callers assert the result before use.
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
    // The list is static and may hold other listeners, so the test compares with this count rather
    // than with fixed numbers.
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

    // Destroy takes effect with the next frame, so the counts are read after Frames(1). A listener
    // left behind would hold a player that is gone and be called by the rename below.
    Object::Destroy(p->gameObject());
    Frames(1);
    EXPECT_EQ(UserData::OnChangedNickNameEvent.size(), before);
    EXPECT_FALSE(RVRewardManager::Hooks.SetStartBonusSpeed);
    EXPECT_FALSE(RVRewardManager::Hooks.TryAddBody);
    UserData::SetPlayer_NickName("Moss");  // nobody left to rename
}

// A new player has a head and three segments. Ten steps take it from level 1 to 11 and pass 5 and
// 10, which makes 6 parts, of which 5 are body. The first death in play drops the body, so a
// second count taken then would overwrite the 5 with 0.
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

    // Taking the listener away stops the calls but not the counting: cane stays -1 while the tally
    // for the currency goes to 1.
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

namespace player_test {

TEST_F(PlayerTest, TransformationsAt50_200_400ZoomOutAndPushTheCrownArrow) {
    state = EGameState::Playing;
    std::vector<float> navigation;
    // The hook is static and writes into a vector of this test by reference, so it is set before
    // the player is made and cleared on the last line, before the vector goes.
    Player::AddNavigationOffsetHook = [&](float d) { navigation.push_back(d); };
    Player* p = MakePlayer();
    ASSERT_TRUE(p);
    CameraManager* cam = CameraManager::Instance();
    ASSERT_TRUE(cam);
    const float size0 = cam->CurOrthoSize();
    const Vector3 move0 = cam->BonusMovePos();

    struct Step {
        int level, transformation;
        float zoom;  // the camera's size over its start size
    };
    // Each transformation widens the view by 12 x its new level: +12, +24, +36. Levels between
    // the thresholds change nothing.
    const Step steps[] = {{49, 0, 0}, {50, 1, 12}, {51, 1, 12}, {199, 1, 12}, {200, 2, 36},
                          {399, 2, 36}, {400, 3, 72}, {450, 3, 72}};
    size_t transformations = 0;
    // The levels must rise from step to step, since growth counts upwards. The expected zoom is
    // the running sum: 12 at level 50, 12 + 24 = 36 at 200 and 36 + 36 = 72 at 400, with one push
    // of 30 for the arrow at each of them.
    for (const Step& s : steps) {
        SCOPED_TRACE(s.level);
        while (p->Level() < s.level) p->TryAddBody(true, true);
        ASSERT_EQ(p->Level(), s.level);
        EXPECT_EQ(p->TransformationLevel(), s.transformation);
        EXPECT_FLOAT_EQ(cam->CurOrthoSize() - size0, s.zoom);
        // The zoom step also lifts the camera and pulls it back by as much as it widens.
        EXPECT_FLOAT_EQ(cam->BonusMovePos().y - move0.y, s.zoom);
        EXPECT_FLOAT_EQ(move0.z - cam->BonusMovePos().z, s.zoom);
        EXPECT_FLOAT_EQ(cam->BonusMovePos().x, move0.x);
        transformations = static_cast<size_t>(s.transformation);
        EXPECT_EQ(navigation, std::vector<float>(transformations, 30.0f));
    }
    EXPECT_EQ(p->LevelTMP()->text, "Lv450\n" + p->gameObject()->name());
    // Following the head, the camera eases toward the wider view and the higher stand.
    cam->SetTarget(p->HeadTF());
    Frames(1);
    // The size is read after one frame on the target, so the 30 frames that follow measure the
    // easing alone. It must grow but not pass the aimed size, the start size plus 72.
    const float sizeBefore = cam->OrthoSize();
    const float heightBefore = cam->transform()->position().y;
    Frames(30);
    EXPECT_GT(cam->OrthoSize(), sizeBefore);
    EXPECT_LE(cam->OrthoSize(), size0 + 72.0f);
    EXPECT_GT(cam->transform()->position().y, heightBefore);
    Player::AddNavigationOffsetHook = nullptr;
}

// Each case uses a fresh player with three segments. No growth gives 3, raised to 4 by the revive;
// 10 steps give 3 + 2 = 5; 150 steps end at level 151 and pass 30 multiples of five, so 3 + 30 =
// 33. Level and scale must come through unchanged.
TEST_F(PlayerTest, AReviveBringsBackTheFormerLengthAndAtLeastFourSegments) {
    state = EGameState::Playing;
    const struct {
        int levels;  // growth steps before the death
        int bodyAtDeath, bodyAfterRevive;
    } cases[] = {{0, 3, 4}, {10, 5, 5}, {150, 33, 33}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.levels);
        Player* p = MakePlayer();
        ASSERT_TRUE(p);
        for (int i = 0; i < c.levels; ++i) p->TryAddBody(true, true);
        ASSERT_EQ(p->PartCount() - 1, c.bodyAtDeath);
        const int level = p->Level();
        const Vector3 scale = p->TargetScale();
        const int stageRevives = UserData::StageReviveAttempts;
        const int totalRevives = UserData::TotalReviveAttempts;
        p->Die();
        ASSERT_TRUE(p->IsDead());
        EXPECT_FALSE(p->gameObject()->activeSelf());

        p->Revive();
        EXPECT_FALSE(p->IsDead());
        EXPECT_TRUE(p->gameObject()->activeSelf());
        EXPECT_EQ(p->PartCount() - 1, c.bodyAfterRevive);
        EXPECT_EQ(p->Level(), level);
        EXPECT_EQ(p->TargetScale(), scale);
        EXPECT_TRUE(p->Invincibility());
        EXPECT_TRUE(UserData::IsCurStageTryReviveAttempt);
        EXPECT_EQ(UserData::StageReviveAttempts, stageRevives + 1);
        EXPECT_EQ(UserData::TotalReviveAttempts, totalRevives + 1);
        Object::Destroy(p->gameObject());
        Frames(1);
    }
}

// Adds the skin sheet to the player tests. The parsed rows live in a static list, so the database
// is cleared on both sides of a test: rows parsed by one test don't reach the next.
class PlayerSkinTest : public PlayerTest {
protected:
    void SetUp() override {
        PlayerTest::SetUp();
        Korvane::Statics::DataBase::Clear();
    }
    void TearDown() override {
        Korvane::Statics::DataBase::Clear();
        PlayerTest::TearDown();
    }
    // The skin asset with the ability of a sheet row, as the catalogue makes it.
    static std::shared_ptr<Skin::SkinItem> SkinOf(const Korvane::Statics::SkinData& row) {
        auto skin = Resources::Load<Skin::SkinItem>(row.skin_path);
        EXPECT_TRUE(skin) << row.skin_path;
        if (skin) skin->Init(row);
        return skin;
    }
    // The first row of the shipped skin sheet with that ability.
    static std::shared_ptr<Korvane::Statics::SkinData> ShippedRow(Korvane::Statics::EAbilityType type) {
        if (Korvane::Statics::SkinData::SkinDataList.empty()) {
            auto sheet = Resources::Load<TextAsset>("text/statics/SkinData_1");
            EXPECT_TRUE(sheet);
            if (sheet) Korvane::Statics::DataBase::Parse<Korvane::Statics::SkinData>(sheet->text());
        }
        // Rows with a value of 0 are passed over, since such an ability would change nothing and
        // the checks would hold even if it were not applied.
        for (const auto& row : Korvane::Statics::SkinData::SkinDataList)
            if (row && row->EAbilityType == type && row->ability_value > 0) return row;
        ADD_FAILURE() << "the skin sheet has no skin with that ability";
        return nullptr;
    }
};

TEST_F(PlayerSkinTest, TheSheetsSkinAbilitiesApplyAndLeaveWithTheSkin) {
    using A = Korvane::Statics::EAbilityType;
    state = EGameState::Playing;
    Player* p = MakePlayer();
    ASSERT_TRUE(p);
    auto plain = Resources::Load<Skin::SkinItem>("Skin/Skin_101");
    const std::string name = p->gameObject()->name();

    const auto level = ShippedRow(A::Start_Level);
    ASSERT_TRUE(level);
    p->ChangeSkin(SkinOf(*level));
    const int bonus = static_cast<int>(level->ability_value);
    EXPECT_EQ(p->Level(), 1 + bonus);
    EXPECT_EQ(p->LevelTMP()->text, "Lv" + std::to_string(1 + bonus) + "\n" + name);
    EXPECT_EQ(p->PartCount(), 4);  // a level bonus is no growth
    // A new skin's bonus replaces the former one and doesn't add to it: the same skin twice still
    // gives 1 + bonus, and the gold skin below brings the level back to 1.
    p->ChangeSkin(SkinOf(*level));  // worn again: counted once
    EXPECT_EQ(p->Level(), 1 + bonus);

    const auto gold = ShippedRow(A::Gold_Amount);
    ASSERT_TRUE(gold);
    p->ChangeSkin(SkinOf(*gold));
    EXPECT_EQ(p->Level(), 1);
    EXPECT_FLOAT_EQ(p->SkinGold_Mult(), gold->ability_value * 0.01f);

    const auto speed = ShippedRow(A::Move_Speed);
    ASSERT_TRUE(speed);
    p->ChangeSkin(SkinOf(*speed));
    EXPECT_FLOAT_EQ(p->SkinGold_Mult(), 0);
    // MakePlayer left the base speed at 0, and the buff is a percentage of that base, so a speed
    // is set first and one frame lets the player work the buff out.
    p->Head()->SetSpeed(10);
    Frames(1);
    EXPECT_NEAR(p->BuffSpeed(), speed->ability_value, 1e-3f);  // in percent of the base speed

    p->ChangeSkin(plain);
    Frames(1);
    EXPECT_FLOAT_EQ(p->BuffSpeed(), 0);
    EXPECT_EQ(p->Level(), 1);
    p->ChangeSkin(nullptr);
    EXPECT_TRUE(log->Contains("Player.ChangeSkin 착용 요청한 스킨 아이템이 null입니다."));
    EXPECT_EQ(p->Level(), 1);
}

TEST_F(PlayerSkinTest, EveryItemEatenPaysCoinsWithTheSkinsGoldBonus) {
    state = EGameState::Playing;
    Player* p = MakePlayer();
    ASSERT_TRUE(p);
    Korvane::Statics::SkinData gold;
    gold.EAbilityType = Korvane::Statics::EAbilityType::Gold_Amount;
    gold.ability_value = 50;
    gold.skin_path = "Skin/Skin_102";
    p->ChangeSkin(SkinOf(gold));

    // The item range (1, 3) at its ends: r = 1 pays 1; r = 3 pays 3 + floor(1.5) = 4.
    const struct {
        RandomState draw;  // the generator's next value() is 0 or exactly 1
        GameItemType item;
        int coins, score;
    } cases[] = {{{0, 1, 0, 0}, GameItemType::Feed, 1, 1},
                 {{0, 0, 0, 0x7FFFF0}, GameItemType::Feed, 4, 1},
                 {{0, 0, 0, 0x7FFFF0}, GameItemType::Bells, 4, 0}};
    for (const auto& c : cases) {
        const int coins = p->EarnedCoin(), score = p->Score();
        GameItem* item = manager->GetItemPool(c.item)->Pop(5);
        ASSERT_TRUE(item);
        // Set after the pop and right before the pickup, so that the coin draw is the next one.
        // With the 50 percent skin a roll of r pays r + floor(r x 0.5).
        Random::SetState(c.draw);
        p->OnGetItem(item);
        EXPECT_EQ(p->EarnedCoin() - coins, c.coins);
        EXPECT_EQ(p->Score() - score, c.score);
    }
    // Any other draw pays 1, 3 (r = 2) or 4.
    Random::InitState(7);
    for (int i = 0; i < 40; ++i) {
        const int coins = p->EarnedCoin();
        p->OnGetItem(manager->GetItemPool(GameItemType::Feed)->Pop(5));
        const int gain = p->EarnedCoin() - coins;
        EXPECT_TRUE(gain == 1 || gain == 3 || gain == 4) << gain;
    }
}

}  // namespace player_test
