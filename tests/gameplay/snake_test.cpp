// The snake model, its contacts and its item effects on a small field, with snakes made from the
// shipped templates. The kinds of snake here follow the two win rules: the player beats an equal
// or lower level, a computer snake only a lower one.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>

#include "appcore/UserData.h"
#include "engine/core/Files.h"
#include "engine/core/Layers.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/SdlPainter.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/runtime/HostOptions.h"
#include "engine/runtime/Script.h"
#include "gameplay/CameraManager.h"
#include "gameplay/Effects/EffectPool.h"
#include "gameplay/Items/ObjectManager.h"
#include "gameplay/Snake/SnakeBase.h"
#include "gameplay/Skin/SkinItem.h"
#include "tests/gameplay/GameplayFixture.h"

using namespace engine;
using namespace Ashgrove;

namespace snake_test {

// A snake of either rule with counters for its reactions.
class RuleSnake : public SnakeBase {
public:
    // Selects the win rule in GetWin and the reactions to a denied bite and to a wall; the
    // template the snake was made from doesn't decide this.
    bool player = false;
    float outline = 0.08f;
    int eatHead = 0, eatBody = 0, denied = 0, walls = 0, items = 0, deaths = 0;

    bool IsPlayer() const override { return player; }
    float OutlineWidth() const override { return outline; }
    // Moves the head one step per frame until death. While the wall routine holds the head, the
    // step is left out, since both would write its position, and just the scale and the label go
    // on easing.
    Routine Co_MoveHead() override {
        while (!_isDead) {
            SnakeHead* h = Head();
            if (h && h->IsWallCollide())
                EaseScaleAndLabel();
            else
                MoveHeadStep(h ? h->Speed() + _scaleSpeed + _boosterSpeed : 0.0f);
            co_await NextFrame();
        }
    }
    void LevelUp(bool) override {
        RaiseLevel();
        WriteLabel();
    }
    void WriteLabel() {
        if (TextMesh* label = LevelTMP()) label->text = "Lv" + std::to_string(_level);
    }
    void OnBossFight() override {}
    void OnEatHead() override { ++eatHead; }
    void OnEatBody() override { ++eatBody; }
    // The player is thrown back by the head's own routine; a computer snake turns half round. The
    // true in SetHeadRotation makes the angle relative to the present one, which is why the circle
    // test can pass 2 degrees each frame.
    void OnDenyEat() override {
        ++denied;
        if (player) {
            if (SnakeHead* h = Head()) h->OnCollideBody();
        } else {
            SetHeadRotation(180.0f, true);
        }
    }
    // For the player the head's routine hands back a position and a rotation, and they are copied
    // to HeadPosition and HeadRotation. Without that, the two fields would fall behind the place
    // the routine moved the head to.
    void OnCollideWall() override {
        ++walls;
        if (player) {
            if (SnakeHead* h = Head())
                h->OnCollideWall([this](const Vector3& p, const Quaternion& q) {
                    HeadPosition = p;
                    HeadRotation.y = q.eulerAngles().y;
                });
        } else {
            SetHeadRotation(180.0f, true);
        }
    }
    // A tie is what sets the rules apart: at 10 against 10 the player wins and a computer snake
    // loses, so two computer snakes of one level both lose.
    bool GetWin(int otherLevel) const override { return player ? _level >= otherLevel : _level > otherLevel; }
    void OnGetItem(GameItem* item) override {
        ++items;
        ApplyItem(item);
    }
    // Raises the level first, so the test for a multiple of five uses the new level. PartCount
    // includes the head: at 50 parts one more is still added, which gives the head and 50
    // segments, and at 51 the growth of the body stops.
    void TryAddBody(bool levelUp, bool skipBounce) override {
        if (_isDead) return;
        if (levelUp) LevelUp(skipBounce);
        OnChangeScale();
        if (_level % ADD_BODY_UNIT == 0 && PartCount() <= MAX_PART_COUNT) AddBody();
    }
    // Counts calls, not deaths: the base method may refuse, as it does for an invincible snake,
    // and deaths goes up all the same.
    void Die() override {
        ++deaths;
        SnakeBase::Die();
    }
    // Sets the level without growing the body: no segment comes with it, so snakes of level 10 or
    // 20 in the contact tests still have four parts.
    void SetLevel(int level) {
        SetLevelDirect(level);
        WriteLabel();
    }
    FollowPath& MutablePath() { return _headPosPath; }
    void SetBodyDistance(float d) { _bodyDistance = d; }
};

// MakeSnake writes this name into the shipped template in place of the kind's own component, so
// the two strings must stay the same.
ENGINE_REGISTER_COMPONENT(RuleSnake, "SnakeTest::RuleSnake");

// Runs snakes against the real pools and camera but replaces the spawning of feed with a counter,
// so a test can tell how many segments turned into feed. Tests with a table of worlds call
// SetUp_Field for each case; those that need one world call MakeField.
class SnakeTest : public gameplay_test::GameplayFixture {
protected:
    void SetUp() override {
        GameplayFixture::SetUp();
        savedStage = UserData::Stage;
        savedItemUpgrades = UserData::ItemUpgradeCount;
        SnakeBase::SpawnFeedHook = [this](const Vector3&, const Vector3&, std::shared_ptr<Material>) { ++feeds; };
        Random::InitState(7);
    }
    void TearDown() override {
        // The hook holds this fixture's pointer, so it goes first, before the world and the
        // fixture do.
        SnakeBase::SpawnFeedHook = nullptr;
        SnakePart::ClearIdentifier();
        ClearItemLookup();
        UserData::Stage = savedStage;
        UserData::ItemUpgradeCount = savedItemUpgrades;
        GameplayFixture::TearDown();
    }

    // A fresh world and field for one case of a table.
    void SetUp_Field(float orthoSize = 12.0f) {
        // The first call can use the world SetUp made. From the second on, the lookups are cleared
        // while their objects still exist, the world is torn down and made again, and then the
        // counting hook is set once more.
        if (fieldMade) {
            SnakePart::ClearIdentifier();
            ClearItemLookup();
            GameplayFixture::TearDown();
            GameplayFixture::SetUp();
            SnakeBase::SpawnFeedHook = [this](const Vector3&, const Vector3&, std::shared_ptr<Material>) { ++feeds; };
        }
        MakeField(orthoSize);
    }
    void TearDown_Field() { feeds = 0; }

    // The camera over the field, the object manager's pools and the effect pool.
    void MakeField(float orthoSize = 12.0f) {
        fieldMade = true;
        auto* camGo = GameObject::Create("Main Camera");
        camGo->SetTag("MainCamera");
        camGo->transform()->SetPositionAndRotation({0, 40, 0}, Quaternion::Euler(90, 0, 0));
        auto* cam = camGo->AddComponent<Camera>();
        cam->orthographic = true;
        cam->orthographicSize = orthoSize;
        cam->backgroundColor = Color(0.16f, 0.22f, 0.18f, 1);
        camGo->AddComponent<CameraManager>()->Init();
        manager = Make<ObjectManager>("Ingame/ObjectManager");
        effects = Make<EffectPool>("Ingame/EffectPool");
        ASSERT_TRUE(manager && effects);
        effects->Init();
    }

    // A snake from a shipped template, with the kind's component swapped for the test rule.
    RuleSnake* MakeSnake(const std::string& kind, bool isPlayer, int level, Vector3 headPos, float yaw) {
        // Works on the template's text: the first mention of the kind's component is replaced, for
        // instance Ashgrove::Enemy by SnakeTest::RuleSnake, while the rest stays as shipped. Null
        // comes back if the text is absent or the object can't be made.
        auto text = Resources::Load<TextAsset>("Ingame/Snake/" + kind);
        EXPECT_TRUE(text) << kind;
        if (!text) return nullptr;
        std::string json = text->text();
        const std::string from = "Ashgrove::" + kind;
        json.replace(json.find(from), from.size(), "SnakeTest::RuleSnake");
        auto tmpl = Parse(json);
        auto* snake = tmpl ? InstantiateAs<RuleSnake>(*tmpl) : nullptr;
        EXPECT_TRUE(snake);
        if (!snake) return nullptr;
        snake->player = isPlayer;
        snake->Init([snake] { (void)snake; });
        snake->SetLevel(level);
        // The parts are laid before StartMove, so the movement begins from this line and not from
        // where the template put the snake.
        Lay(snake, headPos, yaw);
        snake->StartMove();
        return snake;
    }

    // Head at `headPos` facing `yaw`, the body in a line behind it one spacing apart.
    static void Lay(RuleSnake* s, Vector3 headPos, float yaw) {
        const Quaternion rot = Quaternion::Euler(0, yaw, 0);
        const Vector3 back = rot * Vector3::back();
        const auto& parts = s->Parts();
        for (size_t i = 0; i < parts.size(); ++i)
            parts[i]->transform()->SetPositionAndRotation(headPos + back * (s->BodyDistance() * static_cast<float>(i)),
                                                         rot);
        s->HeadRotation = {0, yaw, 0};
    }

    // Zeroes the head's own speed alone; Co_MoveHead still adds the scale and booster speed to it.
    static void Hold(RuleSnake* s) { s->Head()->SetSpeed(0); }

    ObjectManager* manager = nullptr;
    EffectPool* effects = nullptr;
    int feeds = 0;
    bool fieldMade = false;
    int savedStage = 1;
    int savedItemUpgrades = 0;
};

// ---------------------------------------------------------------- contact rules

struct HeadCase {
    const char* name;
    bool aPlayer;
    int aLevel;
    bool aInvincible;
    bool bPlayer;
    int bLevel;
    bool bInvincible;
    // Expected: A ate, A turned away, A died; B the same.
    int aEat, aDeny;
    bool aDead;
    int bEat, bDeny;
    bool bDead;
};

// Each side is judged by its own GetWin. At 10 against 10 the player's rule says win and the
// enemy's says lose, so the player eats and the enemy dies; two enemies at 10 both lose and both
// die. If the loser is invincible it lives, and the winner is turned away instead.
TEST_F(SnakeTest, HeadsMeetingHeadOnDecideEachSideByItsOwnRule) {
    const HeadCase cases[] = {
        {"player and enemy of equal level", true, 10, false, false, 10, false, 1, 0, false, 0, 0, true},
        {"two enemies of equal level", false, 10, false, false, 10, false, 0, 0, true, 0, 0, true},
        {"a stronger enemy eats", false, 12, false, false, 10, false, 1, 0, false, 0, 0, true},
        {"the player loses to a higher enemy", true, 9, false, false, 10, false, 0, 0, true, 1, 0, false},
        {"an invincible weaker enemy lives on", true, 10, false, false, 5, true, 0, 1, false, 0, 0, false},
        {"an invincible player lives on", true, 5, true, false, 10, false, 0, 0, false, 0, 1, false},
    };
    for (const HeadCase& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp_Field();
        state = EGameState::Playing;
        // The heads stand 1.4 units apart, face to face and without speed, so the one frame that
        // follows sees the same contact for both.
        RuleSnake* a = MakeSnake(c.aPlayer ? "Player" : "Enemy", c.aPlayer, c.aLevel, {-0.7f, 0, 0}, 90);
        RuleSnake* b = MakeSnake(c.bPlayer ? "Player" : "Enemy", c.bPlayer, c.bLevel, {0.7f, 0, 0}, -90);
        ASSERT_TRUE(a && b);
        Hold(a);
        Hold(b);
        a->Invincibility = c.aInvincible;
        b->Invincibility = c.bInvincible;
        Frames(1);
        EXPECT_EQ(a->eatHead, c.aEat);
        EXPECT_EQ(a->denied, c.aDeny);
        EXPECT_EQ(a->IsDead(), c.aDead);
        EXPECT_EQ(b->eatHead, c.bEat);
        EXPECT_EQ(b->denied, c.bDeny);
        EXPECT_EQ(b->IsDead(), c.bDead);
        TearDown_Field();
    }
}

// One bite into a body. A is the snake whose head touches, B the one touched; the counts are A's
// reactions, and B's remaining parts tell whether it was cut.
struct BodyCase {
    const char* name;
    bool aPlayer;
    int aLevel;
    bool bPlayer;
    int bLevel;
    bool bInvincible;
    int aEatBody, aDeny;
    int bPartsAfter;  // B starts with a head and three body segments; its second is touched
};

// Being turned away and cutting are separate questions. Between equal enemies both rules say lose,
// so A is denied and B is cut all the same, from 4 parts to 2. Against the player at the same
// level B's rule says win, so A is denied and B stays whole.
TEST_F(SnakeTest, AHeadOnABodyCutsOrTurnsAwayByEachSidesRule) {
    const BodyCase cases[] = {
        {"enemy on an enemy of equal level", false, 10, false, 10, false, 0, 1, 2},
        {"enemy on the player of equal level", false, 10, true, 10, false, 0, 1, 4},
        {"player on a higher enemy", true, 12, false, 20, false, 0, 1, 4},
        {"player on a lower enemy", true, 20, false, 10, false, 1, 0, 2},
        {"player on an invincible lower enemy", true, 20, false, 10, true, 0, 1, 4},
    };
    for (const BodyCase& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp_Field();
        state = EGameState::Playing;
        feeds = 0;
        RuleSnake* b = MakeSnake(c.bPlayer ? "Player" : "Enemy", c.bPlayer, c.bLevel, {0, 0, 3}, 180);
        ASSERT_TRUE(b);
        Hold(b);
        ASSERT_EQ(b->PartCount(), 4);
        const Vector3 touched = b->Parts()[2]->transform()->position();
        // A is placed 1.2 units to the side of B's second segment and faces it, so the bite falls
        // on index 2: a cut there leaves the head and one segment.
        RuleSnake* a = MakeSnake(c.aPlayer ? "Player" : "Enemy", c.aPlayer, c.aLevel, touched + Vector3(-1.2f, 0, 0), 90);
        ASSERT_TRUE(a);
        Hold(a);
        b->Invincibility = c.bInvincible;
        const float yawBefore = a->HeadRotation.y;
        Frames(1);
        EXPECT_EQ(a->eatBody, c.aEatBody);
        EXPECT_EQ(a->denied, c.aDeny);
        if (c.aDeny && c.aPlayer) {
            // The knock-back turns the player by 130 to 230 degrees.
            const float turned = a->HeadRotation.y - yawBefore;
            EXPECT_GE(turned, 130.0f);
            EXPECT_LE(turned, 230.0f);
        }
        EXPECT_FALSE(a->IsDead());
        EXPECT_FALSE(b->IsDead());
        EXPECT_EQ(b->PartCount(), c.bPartsAfter);
        // Path holds one point for each part, the head's included, so a cut must shorten both
        // lists together.
        EXPECT_EQ(b->Path().size(), static_cast<size_t>(b->PartCount()));
        EXPECT_EQ(feeds, 4 - c.bPartsAfter);  // every segment that fell off turns into feed
        TearDown_Field();
    }
}

TEST_F(SnakeTest, AHeadOnTwoBodiesAtOnceAndOnItsOwnBody) {
    MakeField();
    state = EGameState::Playing;
    // Three snakes: enemy A (10) pokes between enemy B (10) and the player C (10).
    RuleSnake* b = MakeSnake("Enemy", false, 10, {-0.9f, 0, 3}, 180);
    RuleSnake* c = MakeSnake("Player", true, 10, {0.9f, 0, 3}, 180);
    ASSERT_TRUE(b && c);
    Hold(b);
    Hold(c);
    // The bodies run side by side 1.8 apart, and the head goes halfway between the two tails, so
    // it touches both in one frame and is denied once for each.
    const Vector3 mid = (b->Parts()[3]->transform()->position() + c->Parts()[3]->transform()->position()) * 0.5f;
    RuleSnake* a = MakeSnake("Enemy", false, 10, mid, 0);
    ASSERT_TRUE(a);
    Hold(a);
    Frames(1);
    EXPECT_EQ(a->denied, 2);
    EXPECT_EQ(b->PartCount(), 3);  // B's tail is cut
    EXPECT_EQ(c->PartCount(), 4);  // the player defends
    EXPECT_FALSE(a->IsDead() || b->IsDead() || c->IsDead());

    // A head curled onto its own body meets nothing.
    RuleSnake* d = MakeSnake("Enemy", false, 3, {6, 0, -6}, 0);
    ASSERT_TRUE(d);
    Hold(d);
    d->Head()->transform()->SetPosition(d->Parts()[2]->transform()->position());
    d->HeadPosition = d->Head()->transform()->position();
    Frames(1);
    EXPECT_EQ(d->denied + d->eatBody, 0);
    EXPECT_EQ(d->PartCount(), 4);
}

TEST_F(SnakeTest, WallsTurnEnemiesAndSendThePlayerBackToTheCentre) {
    MakeField();
    state = EGameState::Playing;
    MakeWall(8);

    RuleSnake* enemy = MakeSnake("Enemy", false, 1, {-5, 0, 6.5f}, 0);
    RuleSnake* player = MakeSnake("Player", true, 1, {5, 0, 6.5f}, 0);
    ASSERT_TRUE(enemy && player);
    // Both start at z = 6.5 and run toward the wall at the speed the template gave them. Twelve
    // frames are enough for the hit and few enough that the player's wall routine is still
    // running; after 60 more it must be over.
    Frames(12);
    EXPECT_EQ(enemy->walls, 1);
    EXPECT_FLOAT_EQ(enemy->HeadRotation.y, 180.0f);
    EXPECT_EQ(player->walls, 1);
    EXPECT_TRUE(player->Head()->IsWallCollide());
    Frames(60);
    EXPECT_FALSE(player->Head()->IsWallCollide());
    // The wall routine turned the head toward the origin and moved it that way.
    const Vector3 p = player->Head()->transform()->position();
    EXPECT_LT(p.z, 6.0f);
    EXPECT_LT(p.x, 5.0f);
    EXPECT_FALSE(enemy->IsDead() || player->IsDead());
}

TEST_F(SnakeTest, AKnockBackStopsAtTheWall) {
    MakeField();
    state = EGameState::Playing;
    MakeWall(8);
    // Facing away from the wall, close to it: the push back (5 units at this size) would carry
    // the head through the wall.
    RuleSnake* player = MakeSnake("Player", true, 1, {0, 0, 6}, 180);
    ASSERT_TRUE(player);
    Hold(player);
    player->Head()->OnCollideBody();
    float furthest = 0;
    // The highest point of the push is what counts, so the head is looked at after each of the 15
    // frames. From z = 6 a free push of 5 would reach 11.
    for (int i = 0; i < 15; ++i) {
        Frames(1);
        furthest = std::max(furthest, player->Head()->transform()->position().z);
    }
    EXPECT_GT(furthest, 6.3f);  // pushed back toward the wall
    EXPECT_LT(furthest, 7.5f);  // and never into it
    EXPECT_FALSE(player->IsDead());
}

// ---------------------------------------------------------------- follow path

TEST_F(SnakeTest, TheBodyRetracesThePathWithinAndAcrossSpacings) {
    struct Case {
        const char* name;
        float moved;  // how far the head jumps forward in one frame, in spacings
    };
    const Case cases[] = {{"less than one spacing", 0.4f}, {"exactly one", 1.0f}, {"several", 3.3f}, {"beyond the body", 9.5f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp_Field();
        RuleSnake* s = MakeSnake("Player", true, 1, {0, 0, 0}, 0);
        ASSERT_TRUE(s);
        // The routine is stopped so that FollowStep runs exactly once, by hand, after the jump.
        s->StopMove();
        const float sp = s->BodyDistance();
        s->Head()->transform()->SetPosition({0, 0, c.moved * sp});
        s->FollowStep();
        ASSERT_EQ(s->Path().size(), 4u);
        // steps is the number of whole spacings crossed and t the rest: a jump of 3.3 gives 3 and
        // 0.3, so segment 1 stands at 3 - 1 + 0.3 = 2.3, one spacing behind the head. The small
        // addend keeps a jump of exactly 1 from being rounded down to 0.
        const int steps = static_cast<int>(std::floor(c.moved + 1e-4f));
        const float t = c.moved - static_cast<float>(steps);
        // New points lie along the line toward the head, one spacing apart; the old ones move down.
        for (int i = 0; i < 4; ++i) EXPECT_NEAR(s->Path()[static_cast<size_t>(i)].z, (steps - i) * sp, 1e-3f) << i;
        // Segment i sits i spacings behind the head, inside the current step.
        for (int i = 1; i < 4; ++i) {
            const Vector3 p = s->Parts()[static_cast<size_t>(i)]->transform()->position();
            EXPECT_NEAR(p.z, (steps - i + t) * sp, 1e-3f) << i;
            EXPECT_NEAR(p.x, 0.0f, 1e-4f);
        }
        TearDown_Field();
    }
}

TEST_F(SnakeTest, AMovingSnakeKeepsItsSpacingAlongACurve) {
    MakeField();
    RuleSnake* s = MakeSnake("Player", true, 1, {0, 0, 0}, 0);
    ASSERT_TRUE(s);
    // AddBody is called directly, so the four parts become nine while the level stays at 1 and no
    // growth step is taken.
    for (int i = 0; i < 5; ++i) s->AddBody();
    for (int f = 0; f < 240; ++f) {
        // 240 frames of 2 degrees make 480, more than a full turn, so the body has left its
        // straight start line by the time it is measured.
        s->SetHeadRotation(2.0f, true);  // a steady circle
        Frames(1);
    }
    const auto& parts = s->Parts();
    ASSERT_EQ(parts.size(), 9u);
    EXPECT_EQ(s->Path().size(), 9u);
    for (size_t i = 1; i < parts.size(); ++i) {
        // The gap is a straight line between parts that follow a bent path, so it can come out a
        // little under the spacing; hence the tolerance of 0.1.
        const float gap = Vector3::Distance(parts[i]->transform()->position(), parts[i - 1]->transform()->position());
        EXPECT_NEAR(gap, s->BodyDistance(), 0.1f) << i;
        // Each segment looks toward the one ahead of it.
        const Vector3 ahead = (parts[i - 1]->transform()->position() - parts[i]->transform()->position()).normalized();
        EXPECT_GT(Vector3::Dot(parts[i]->transform()->forward(), ahead), 0.95f) << i;
    }
}

TEST_F(SnakeTest, TheRingPathWrapsWithoutLosingOrder) {
    // Ten turns of the ring leave -10, -9, -8, -7. Erasing index 1 takes out the -9, so -8 moves
    // up, and the two pushes make five points in a ring made for four.
    FollowPath path(4);
    for (int i = 0; i < 4; ++i) path.push_back({static_cast<float>(i), 0, 0});
    for (int k = 1; k <= 10; ++k) {
        path.push_front({static_cast<float>(-k), 0, 0});
        path.pop_back();
    }
    ASSERT_EQ(path.size(), 4u);
    for (size_t i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(path[i].x, -10.0f + static_cast<float>(i));
    path.erase(1);
    EXPECT_EQ(path.size(), 3u);
    EXPECT_FLOAT_EQ(path[1].x, -8.0f);
    path.push_back({5, 0, 0});
    path.push_back({6, 0, 0});  // grows past its first capacity
    EXPECT_EQ(path.size(), 5u);
    EXPECT_FLOAT_EQ(path[0].x, -10.0f);
    EXPECT_FLOAT_EQ(path[4].x, 6.0f);
}

// ---------------------------------------------------------------- growth

TEST_F(SnakeTest, GrowthAddsASegmentEveryFifthLevelUpToTheCap) {
    MakeField();
    RuleSnake* s = MakeSnake("Player", true, 1, {0, 0, 0}, 0);
    ASSERT_TRUE(s);
    const float spacing0 = s->BodyDistance();
    // Each of the four steps adds 0.05 to the speed and 0.025 to the spacing, which gives the 0.2
    // and 0.1 checked below.
    for (int i = 0; i < 4; ++i) s->TryAddBody(true, true);  // levels 2..5
    EXPECT_EQ(s->Level(), 5);
    EXPECT_EQ(s->PartCount(), 5);
    EXPECT_EQ(s->Path().size(), 5u);
    EXPECT_NEAR(s->ScaleSpeed(), 0.2f, 1e-5f);
    EXPECT_NEAR(s->BodyDistance(), spacing0 + 4 * 0.025f, 1e-5f);
    // The new tail stands one spacing behind the old one on the ground.
    const Vector3 tail = s->TailTF()->position();
    const Vector3 before = s->Parts()[3]->transform()->position();
    EXPECT_NEAR(Vector3::Distance(tail, before), spacing0 + 4 * 0.025f, 1e-3f);
    EXPECT_FLOAT_EQ(tail.y, 0.0f);

    // The body is full long before the end: from 4 parts at level 1, the 47th multiple of five,
    // level 235, brings the 51st part. The remaining steps raise the level and the transformation
    // but not the body.
    for (int i = 0; i < 400; ++i) s->TryAddBody(true, true);
    EXPECT_EQ(s->Level(), 405);
    EXPECT_EQ(s->PartCount(), SnakeBase::MAX_PART_COUNT + 1);  // the head and 50 segments
    EXPECT_EQ(s->Path().size(), 51u);
    EXPECT_EQ(s->TransformationLevel(), 3);
    // Size, spacing and speed stop once the scale reaches 7; the last step may pass it.
    EXPECT_GE(s->TargetScale().x, SnakeBase::MAX_SCALE_SIZE);
    EXPECT_LT(s->TargetScale().x, SnakeBase::MAX_SCALE_SIZE + 0.02f + 1e-4f);
    const float speed = s->ScaleSpeed();
    // The scale grows by 0.02 from 1, so 300 steps bring it to about 7; this step comes after that
    // and must leave the speed alone.
    s->TryAddBody(true, true);
    EXPECT_FLOAT_EQ(s->ScaleSpeed(), speed);
}

TEST_F(SnakeTest, ABounceRunsDownTheBodyOneStepPerSegment) {
    // Segment i starts (i - 1) x step after the call, step = clamp(0.05 - 0.0003 x parts, 0.02,
    // 0.05); a body longer than one wave still bounces to its tail.
    for (const int parts : {8, 70}) {
        SCOPED_TRACE(parts);
        SetUp_Field();
        RuleSnake* s = MakeSnake("Enemy", false, 1, {0, 0, 0}, 0);
        ASSERT_TRUE(s);
        Hold(s);
        while (s->PartCount() < parts) s->AddBody();
        // AddBody itself has no cap, the limit sits in TryAddBody; that is how 70 parts can be
        // made here.
        Frames(1);
        const float step = std::clamp(0.05f - 0.0003f * static_cast<float>(parts), 0.02f, 0.05f);
        // The frames are shorter than the wait between two segments, about 5.7 frames for 8 parts
        // and 3.5 for 70, so the starts can be told apart.
        const double dt = 1.0 / 120.0;
        std::vector<int> started(static_cast<size_t>(parts), -1);
        s->Bounce();
        for (int f = 0; f <= static_cast<int>(parts * step / dt) + 4; ++f) {
            for (size_t i = 1; i < started.size(); ++i) {
                SnakePart* p = s->Parts()[i].get();
                if (started[i] < 0 && !(p->transform()->localScale() == p->OriginScale())) started[i] = f;
            }
            Frames(1, dt);
        }
        for (size_t i = 1; i < started.size(); ++i) {
            ASSERT_GE(started[i], 0) << i;
            // The frame the segment's own wait ends; its scale shows from the next tween step.
            const int due = static_cast<int>(std::ceil(static_cast<double>(static_cast<float>(i - 1) * step) / dt - 1e-9));
            // For 8 parts the step is 0.0476 s, or 5.712 frames: segment 2 is due at frame 6 and
            // must show its scale at 7, give or take one.
            EXPECT_NEAR(started[i], due + 1, 1) << i;
        }
        TearDown_Field();
    }
}

TEST_F(SnakeTest, LevelsSetDirectlyCountTheTransformationsReached) {
    const std::pair<int, int> table[] = {{1, 0}, {49, 0}, {50, 1}, {199, 1}, {200, 2}, {400, 3}, {450, 3}};
    for (auto [level, expected] : table) EXPECT_EQ(SnakeBase::TransformationLevelFor(level), expected) << level;
    MakeField();
    RuleSnake* s = MakeSnake("Enemy", false, 49, {0, 0, 0}, 0);
    ASSERT_TRUE(s);
    // The step from 49 to 50 reaches the threshold and counts once; the step to 51 must not count
    // it again.
    s->TryAddBody(true, true);
    EXPECT_EQ(s->TransformationLevel(), 1);
    s->TryAddBody(true, true);
    EXPECT_EQ(s->TransformationLevel(), 1);
    // SetScale rebuilds size and spacing from the origin values.
    s->SetScale(10);
    // The two growth steps before leave no trace: 10 steps from the origin give 1.2, not 1.24, and
    // a spacing of 1.5.
    EXPECT_NEAR(s->TargetScale().x, 1.0f + 10 * 0.02f, 1e-4f);
    EXPECT_NEAR(s->BodyDistance(), 1.25f + 10 * 0.025f, 1e-4f);
    EXPECT_NEAR(s->ScaleSpeed(), 0.5f, 1e-5f);
}

TEST_F(SnakeTest, GrowthAndCuttingWithoutASkinNeverFail) {
    MakeField();
    state = EGameState::Playing;
    RuleSnake* s = MakeSnake("Enemy", false, 4, {0, 0, 0}, 0);
    ASSERT_TRUE(s);
    s->SetSkinItem(nullptr);  // a skin draw that found nothing
    s->RefreshSkin();
    EXPECT_TRUE(log->Contains("스킨 아이템이 설정되어있지 않습니다."));
    s->TryAddBody(true, false);
    EXPECT_EQ(s->PartCount(), 5);
    // The new segment wears what the old tail wears.
    EXPECT_EQ(s->TailNode()->MainRenderer()->sharedMaterial(), s->Parts()[1]->MainRenderer()->sharedMaterial());
    s->CutBody(s->Parts()[3].get());
    EXPECT_EQ(s->PartCount(), 3);
    EXPECT_EQ(s->Path().size(), 3u);
    EXPECT_EQ(InkColorType::Rainbow, s->InkColorType());
}

TEST_F(SnakeTest, ASkinDressesEverySegmentForItsTransformationLevel) {
    MakeField();
    auto skin = Resources::Load<Skin::SkinItem>("Skin/Skin_101");
    ASSERT_TRUE(skin);
    // Level 49 stands one step below the first transformation and also below a multiple of five,
    // so a single TryAddBody changes the dress and adds a segment.
    RuleSnake* s = MakeSnake("Player", true, 49, {0, 0, 0}, 0);
    ASSERT_TRUE(s);
    s->SetSkinItem(skin);
    s->RefreshSkin();
    auto kindOf = [](SnakePart* p) { return p->MainRenderer()->shape.kind; };
    EXPECT_EQ(kindOf(s->HeadNode()), skin->GetHeadMesh(0)->kind);
    EXPECT_EQ(kindOf(s->Parts()[1].get()), skin->GetBodyMesh(0)->kind);
    EXPECT_EQ(kindOf(s->TailNode()), skin->GetTailMesh(0)->kind);
    EXPECT_EQ(s->TailNode()->MainRenderer()->sharedMaterial(), skin->Material());
    s->TryAddBody(true, false);  // level 50: the first transformation, and a new tail
    EXPECT_EQ(s->TransformationLevel(), 1);
    EXPECT_EQ(s->HeadNode()->MainRenderer()->shape.size.x, skin->GetHeadMesh(1)->size.x);
    EXPECT_EQ(s->TailNode()->MainRenderer()->shape.size.x, skin->GetTailMesh(1)->size.x);
    // Index 3 was the tail before the step; with a new tail behind it, it must now wear the body
    // mesh.
    EXPECT_EQ(s->Parts()[3]->MainRenderer()->shape.size.x, skin->GetBodyMesh(1)->size.x);
    EXPECT_EQ(s->InkColorType(), skin->InkColorType());
}

// ---------------------------------------------------------------- cutting and death

TEST_F(SnakeTest, CuttingDropsEverythingFromTheTouchedSegment) {
    MakeField();
    state = EGameState::Playing;
    RuleSnake* s = MakeSnake("Enemy", false, 4, {0, 0, 0}, 0);
    ASSERT_TRUE(s);
    for (int i = 0; i < 3; ++i) s->AddBody();
    ASSERT_EQ(s->PartCount(), 7);
    // Taken after the three added segments left the pool. The check further down asks for at least
    // those three back; it leaves open whether the template's own segments join them.
    const size_t spares = manager->BodyPool().Count();

    s->CutBody(s->TailNode());  // the tail alone
    EXPECT_EQ(s->PartCount(), 6);
    EXPECT_EQ(feeds, 1);
    s->CutBody(s->Parts()[1].get());  // the first body segment: the whole body
    EXPECT_EQ(s->PartCount(), 1);
    EXPECT_EQ(s->Path().size(), 1u);
    EXPECT_EQ(feeds, 6);
    // With no body left, the head counts as the tail, so code that reads TailTF still gets a
    // transform.
    EXPECT_EQ(s->TailTF(), s->HeadTF());
    EXPECT_GE(manager->BodyPool().Count(), spares + 3);  // pooled spares went back

    // A segment of another snake is not found; an invincible snake is not cut.
    RuleSnake* other = MakeSnake("Enemy", false, 4, {5, 0, 0}, 0);
    ASSERT_TRUE(other);
    s->CutBody(other->Parts()[2].get());
    EXPECT_TRUE(log->Contains(" 타겟 노드를 찾을 수 없습니다."));
    other->Invincibility = true;
    other->CutBody(other->Parts()[2].get());
    EXPECT_EQ(other->PartCount(), 4);
}

// The game state decides what death does to the body. In play the segments are released as 3 feeds
// and the whole object is switched off; at End the head alone disappears and the four parts stay.
TEST_F(SnakeTest, DeathInPlayTurnsTheBodyToFeedAndInTheBossFightLeavesIt) {
    struct Case {
        EGameState st;
        bool rootActive;
        int parts;
        int feed;
    };
    const Case cases[] = {{EGameState::Playing, false, 1, 3}, {EGameState::End, true, 4, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.st));
        SetUp_Field();
        state = c.st;
        feeds = 0;
        RuleSnake* s = MakeSnake("Enemy", false, 4, {0, 0, 0}, 0);
        ASSERT_TRUE(s);
        int died = 0;
        s->Init([&died] { ++died; });
        s->Die();
        EXPECT_TRUE(s->IsDead());
        EXPECT_EQ(died, 1);
        EXPECT_FALSE(s->Head()->gameObject()->activeSelf());
        EXPECT_EQ(s->gameObject()->activeSelf(), c.rootActive);
        EXPECT_EQ(s->PartCount(), c.parts);
        EXPECT_EQ(feeds, c.feed);
        s->Die();  // once only
        EXPECT_EQ(died, 1);
        TearDown_Field();
    }
    // An invincible snake does not die.
    SetUp_Field();
    state = EGameState::Playing;
    RuleSnake* s = MakeSnake("Enemy", false, 4, {0, 0, 0}, 0);
    ASSERT_TRUE(s);
    s->Invincibility = true;
    s->Die();
    EXPECT_FALSE(s->IsDead());
}

// In play this bite would cut everything from index 3 on; at End it takes out that one segment and
// no feed falls. Path must lose the entry of the same index, so that each point still belongs to
// its part.
TEST_F(SnakeTest, ABossFightContactTakesOneSegmentOutOfListAndPath) {
    MakeField();
    state = EGameState::End;
    RuleSnake* boss = MakeSnake("Enemy", false, 5, {0, 0, 3}, 180);
    ASSERT_TRUE(boss);
    Hold(boss);
    for (int i = 0; i < 3; ++i) boss->AddBody();
    ASSERT_EQ(boss->PartCount(), 7);
    const Vector3 touched = boss->Parts()[3]->transform()->position();
    const Vector3 behind = boss->Parts()[4]->transform()->position();
    RuleSnake* player = MakeSnake("Player", true, 30, touched + Vector3(-1.2f, 0, 0), 90);
    ASSERT_TRUE(player);
    Hold(player);
    Frames(1);
    EXPECT_EQ(boss->PartCount(), 6);
    EXPECT_EQ(boss->Path().size(), 6u);
    EXPECT_EQ(feeds, 0);
    // The segment behind keeps its breadcrumb: it does not jump forward.
    EXPECT_NEAR(Vector3::Distance(boss->Parts()[3]->transform()->position(), behind), 0.0f, 0.05f);
    // Half a second later more segments may be gone, so the lists are compared with each other and
    // not with 6.
    Frames(30);
    EXPECT_EQ(boss->Path().size(), static_cast<size_t>(boss->PartCount()));
}

// ---------------------------------------------------------------- items

TEST_F(SnakeTest, AFeedReachedByTwoMouthsIsEatenOnceAndReturnsOnce) {
    struct Case {
        const char* name;
        float orthoSize;  // small: the heads are off screen and eat at once
    };
    const Case cases[] = {{"on screen", 12.0f}, {"off screen", 0.5f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp_Field(c.orthoSize);
        state = EGameState::Playing;
        RuleSnake* a = MakeSnake("Enemy", false, 1, {-4, 0, -4}, 90);
        RuleSnake* b = MakeSnake("Enemy", false, 1, {4, 0, -4}, -90);
        ASSERT_TRUE(a && b);
        Hold(a);
        Hold(b);
        // The two mouths stand apart; the feed lies where both reach it.
        a->Head()->transform()->SetPosition({-1.0f, 0, 5});
        b->Head()->transform()->SetPosition({1.0f, 0, 5});
        a->HeadPosition = a->Head()->transform()->position();
        b->HeadPosition = b->Head()->transform()->position();
        ObjectPool<GameItem>* pool = manager->GetItemPool(GameItemType::Feed);
        GameItem* feed = pool->Pop(10);
        ASSERT_TRUE(feed);
        feed->Spawn({0, 0, 5}, Vector3::one() * 0.5f);
        // Read after the feed was taken, so one return must bring it to idle + 1; a second return
        // by the other mouth would show as idle + 2.
        const size_t idle = pool->Count();
        Frames(30);
        EXPECT_EQ(a->items + b->items, 1);
        EXPECT_EQ(a->Level() + b->Level(), 3);
        EXPECT_TRUE(feed->IsInPool());
        EXPECT_EQ(pool->Count(), idle + 1);
        feed->Return();  // a late second return changes nothing
        EXPECT_EQ(pool->Count(), idle + 1);
        TearDown_Field();
    }
}

TEST_F(SnakeTest, AMagnetAndAnotherMouthInOnePassTakeTheItemOnce) {
    MakeField();
    state = EGameState::Playing;
    RuleSnake* puller = MakeSnake("Player", true, 1, {-3, 0, 0}, 0);
    RuleSnake* eater = MakeSnake("Enemy", false, 1, {1.0f, 0, -0.75f}, 0);
    ASSERT_TRUE(puller && eater);
    Hold(puller);
    Hold(eater);
    // The magnet lasts 2 seconds, longer than the 45 frames of the test, so it is on during the
    // whole race for the item.
    puller->ActiveMagnet(2.0f);
    GameItem* speed = manager->GetItemPool(GameItemType::Speed)->Pop(5);
    GameItem* magnetItem = manager->GetItemPool(GameItemType::Magnet)->Pop(5);
    ASSERT_TRUE(speed && magnetItem);
    speed->Spawn({1.0f, 0, 0}, Vector3::one());  // in the magnet's reach and in the eater's mouth
    magnetItem->Spawn({-3.0f, 0, 3.5f}, Vector3::one());  // in the magnet's reach only
    Frames(45);
    EXPECT_EQ(puller->items + eater->items, 1);
    EXPECT_TRUE(puller->IsBoosting() != eater->IsBoosting());
    EXPECT_TRUE(speed->IsInPool());
    // The magnet never pulls a magnet item.
    EXPECT_FALSE(magnetItem->IsInPool());
    EXPECT_NEAR(Vector3::Distance(magnetItem->transform()->position(), {-3.0f, 0, 3.5f}), 0.0f, 1.1f);
}

TEST_F(SnakeTest, ItemEffectsLastByKindAndUpgrades) {
    MakeField();
    state = EGameState::Playing;
    UserData::ItemUpgradeCount = 5;
    RuleSnake* player = MakeSnake("Player", true, 1, {-4, 0, 0}, 0);
    RuleSnake* enemy = MakeSnake("Enemy", false, 1, {4, 0, 0}, 0);
    ASSERT_TRUE(player && enemy);
    // The player's times grow by 0.1 second per upgrade: 3.0 + 0.5 and 0.5 + 0.5. The enemy keeps
    // 3.0 and 0.5, since the upgrades belong to the player.
    EXPECT_FLOAT_EQ(player->ItemEffectDuration(), 3.5f);
    EXPECT_FLOAT_EQ(player->MagnetItemDuration(), 1.0f);
    EXPECT_FLOAT_EQ(enemy->ItemEffectDuration(), 3.0f);
    EXPECT_FLOAT_EQ(enemy->MagnetItemDuration(), 0.5f);
    enemy->SetLevel(450);
    // The peak depends on the transformation reached: 17, 23 and 30 at the first, second and
    // third.
    EXPECT_FLOAT_EQ(enemy->BoostPeak(), 30.0f);
    enemy->SetLevel(200);
    EXPECT_FLOAT_EQ(enemy->BoostPeak(), 23.0f);
    player->SetLevel(60);
    EXPECT_FLOAT_EQ(player->BoostPeak(), 17.0f);

    // A boost ramps up over 20 %, holds, ramps down and ends after its duration.
    player->BoostSpeed();
    // The ramp takes 20 percent of the player's 3.5 seconds, which is just these 42 frames.
    Frames(42, 1.0 / 60.0);  // 0.7 s: at the peak
    EXPECT_FLOAT_EQ(player->BoosterSpeed(), 17.0f);
    EXPECT_TRUE(player->Head()->BoosterParticles()[0]->gameObject()->activeSelf());
    // A second boost falls back and climbs again from zero.
    player->BoostSpeed();
    Frames(6);
    EXPECT_LT(player->BoosterSpeed(), 17.0f * 0.5f);
    // With the 6 frames before, this is 3.1 seconds after the second start, inside the 3.5;
    // another 60 frames make 4.1, past it.
    Frames(60 * 3);
    EXPECT_TRUE(player->IsBoosting());
    Frames(60);
    EXPECT_FALSE(player->IsBoosting());
    EXPECT_FLOAT_EQ(player->BoosterSpeed(), 0.0f);
    EXPECT_FALSE(player->Head()->BoosterParticles()[0]->gameObject()->activeSelf());

    // Invincibility: no death, no cut; the head's outline doubles for its duration.
    enemy->ActiveInvincible();
    EXPECT_TRUE(enemy->Invincibility);
    EXPECT_FLOAT_EQ(enemy->Head()->MainRenderer()->EffectiveFloat("_OutlineWidth"), 2 * enemy->outline);
    enemy->Die();
    enemy->CutBody(enemy->Parts()[1].get());
    EXPECT_FALSE(enemy->IsDead());
    EXPECT_EQ(enemy->PartCount(), 4);
    Frames(60 * 3 + 5);
    EXPECT_FALSE(enemy->Invincibility);
    EXPECT_FLOAT_EQ(enemy->Head()->MainRenderer()->EffectiveFloat("_OutlineWidth"), enemy->outline);

    // The magnet period switches the trigger on and off again.
    player->ActiveMagnet(player->MagnetItemDuration());
    EXPECT_TRUE(player->Head()->MagnetCollider()->enabled());
    Frames(66);
    EXPECT_FALSE(player->Head()->MagnetCollider()->enabled());

    // An inactive snake ignores every request; a seasonal item only goes back to its pool.
    enemy->gameObject()->SetActive(false);
    enemy->BoostSpeed();
    enemy->ActiveInvincible();
    enemy->ActiveMagnet(1);
    EXPECT_FALSE(enemy->IsBoosting() || enemy->Invincibility);
    GameItem* bells = manager->GetItemPool(GameItemType::Bells)->Pop(5);
    ASSERT_TRUE(bells);
    const int level = player->Level();
    player->ApplyItem(bells);
    EXPECT_TRUE(bells->IsInPool());
    EXPECT_EQ(player->Level(), level);
}

// ---------------------------------------------------------------- a picture

TEST_F(SnakeTest, SnakesMovingEatingAndCuttingReadFromAbove) {
    namespace fs = std::filesystem;
    MakeField(9.0f);
    state = EGameState::Playing;
    auto* ground = GameObject::Create("Ground");
    ground->transform()->SetPosition({0, -0.2f, 0});
    auto* gr = ground->AddComponent<MeshRenderer>();
    gr->shape.kind = MeshKind::Box;
    gr->shape.size = {9.8f, 0.01f, 17.6f};
    gr->sortingOrder = -10;
    gr->SetSharedMaterial(Material::Create(Color(0.33f, 0.55f, 0.35f, 1)));

    // Feed on the player's way and scattered around; segments that fall off scatter more.
    ObjectPool<GameItem>* feedPool = manager->GetItemPool(GameItemType::Feed);
    auto feedAt = [&](Vector3 at) {
        if (GameItem* f = feedPool->Pop(10)) {
            f->Spawn(at, Vector3::one() * 0.45f);
            f->SetMaterial(manager->BaseFoodMaterial);
        }
    };
    for (int i = 0; i < 4; ++i) feedAt({-1.5f, 0, -3.6f + 0.9f * static_cast<float>(i)});
    for (int i = 0; i < 14; ++i)
        feedAt({-4.0f + 0.6f * static_cast<float>((i * 7) % 14), 0, 5.0f + 0.5f * static_cast<float>((i * 3) % 6)});
    // This hook replaces the fixture's: it still counts, and also puts three real feeds around the
    // spot, 0.8 away at 20, 140 and 260 degrees. It refers to locals of the test; TearDown removes
    // it before it takes the world down.
    SnakeBase::SpawnFeedHook = [&](const Vector3& at, const Vector3&, std::shared_ptr<Material>) {
        ++feeds;
        for (int k = 0; k < 3; ++k) feedAt(at + Quaternion::Euler(0, 120.0f * static_cast<float>(k) + 20.0f, 0) * Vector3(0, 0, 0.8f));
    };
    GameItem* speed = manager->GetItemPool(GameItemType::Speed)->Pop(5);
    speed->Spawn({-1.5f, 0, -0.5f}, Vector3::one() * 1.1f);
    GameItem* star = manager->GetItemPool(GameItemType::Invincibility)->Pop(5);
    star->Spawn({3.2f, 0, 6.0f}, Vector3::one() * 1.1f);
    GameItem* magnet = manager->GetItemPool(GameItemType::Magnet)->Pop(5);
    magnet->Spawn({-3.2f, 0, -6.5f}, Vector3::one() * 1.1f);

    RuleSnake* player = MakeSnake("Player", true, 14, {-1.5f, 0, -6.5f}, 0);
    RuleSnake* prey = MakeSnake("Enemy", false, 6, {-3.6f, 0, 2.0f}, -90);
    RuleSnake* other = MakeSnake("Enemy", false, 20, {2.0f, 0, -4.0f}, -60);
    ASSERT_TRUE(player && prey && other);
    for (int i = 0; i < 3; ++i) player->AddBody();
    for (int i = 0; i < 4; ++i) prey->AddBody();
    for (int i = 0; i < 3; ++i) other->AddBody();
    // The added segments have to join the line too, so both enemies are laid again and StartMove
    // is called again to move on from there.
    Lay(prey, {-3.6f, 0, 2.0f}, -90);
    Lay(other, {2.0f, 0, -4.0f}, -60);
    prey->StartMove();
    other->StartMove();
    // The prey hardly moves while the player passes at 6, so the cut comes within the 84 frames.
    prey->Head()->SetSpeed(0.3f);
    other->Head()->SetSpeed(3.0f);
    player->Head()->SetSpeed(6.0f);
    for (int f = 0; f < 84; ++f) {
        // The player runs straight over its feeds first and turns in the last 17 frames, by 25.5
        // degrees in all.
        if (f > 66) player->SetHeadRotation(1.5f, true);
        other->SetHeadRotation(1.6f, true);
        Frames(1);
    }
    EXPECT_GE(player->items, 4);
    EXPECT_LT(prey->PartCount(), 8);  // the player has cut through the prey
    EXPECT_GT(feeds, 0);
    EXPECT_FALSE(player->IsDead() || prey->IsDead() || other->IsDead());

    // The picture is taken the way a player's run takes it: by the headless script's command.
    const fs::path data = fs::temp_directory_path() / ("ashgrove-snakes-" + std::to_string(::getpid()));
    // The screenshot goes under the persistent data path, so that is pointed at a folder of this
    // process first and reset before the folder is deleted.
    Paths::SetPersistentDataPath(data.string());
    HostOptions opts;
    EXPECT_EQ(Script::Run("frames 1\nscreenshot shots/snakes.png\n", opts, "snakes"), 0);
    const fs::path out = data / "shots/snakes.png";
    PixelBuffer px;
    ASSERT_TRUE(DecodeImageFile(out.string(), px, nullptr));
    ASSERT_EQ(px.width, 900);
    // Set this variable to an existing folder to keep the picture; otherwise it goes with the
    // temporary folder.
    if (const char* keep = std::getenv("ASHGROVE_KEEP_SHOTS"))
        fs::copy_file(out, fs::path(keep) / "snakes.png", fs::copy_options::overwrite_existing);
    Paths::SetPersistentDataPath("");
    fs::remove_all(data);
}

}  // namespace snake_test
