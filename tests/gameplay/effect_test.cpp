// Pooled effects: per-side rate limits, on-screen test, delayed bubbles, timed returns, inks.
#include <gtest/gtest.h>

#include "engine/core/Find.h"
#include "engine/render/Camera.h"
#include "gameplay/CameraManager.h"
#include "gameplay/Effects/EffectPool.h"
#include "tests/gameplay/GameplayFixture.h"

using namespace engine;
using namespace Ashgrove;

namespace gameplay_test {
namespace {

// Tests request effects from one pool and read the result from how many objects remain idle in it.
// The camera is set up first because particle requests depend on what is on screen: it looks down
// from above the origin with a half-height of 10. The rate timers move only through PlayingFrame,
// so a test that needs a rate-limited effect must run one first.
class EffectTest : public GameplayFixture {
protected:
    void SetUp() override {
        GameplayFixture::SetUp();
        auto* camGo = GameObject::Create("Main Camera");
        camGo->SetTag("MainCamera");
        camGo->transform()->SetPositionAndRotation({0, 40, 0}, Quaternion::Euler(90, 0, 0));
        auto* cam = camGo->AddComponent<Camera>();
        cam->orthographic = true;
        cam->orthographicSize = 10;
        camera = camGo->AddComponent<CameraManager>();
        camera->Init();
        pool = Make<EffectPool>("Ingame/EffectPool");
        ASSERT_NE(pool, nullptr);
        pool->Init();
        // Any message logged while the scene is built stops the test here and is shown. The
        // streamed text is evaluated only on failure, so front() is not called on an empty list.
        ASSERT_TRUE(log->lines.empty()) << log->Texts().front();
    }
    void TearDown() override {
        // The source is static and some tests store a lambda holding a raw Transform pointer. It
        // is cleared before the scene goes, or a later test could call it with a dead pointer.
        EffectPool::PlayerHeadSource = nullptr;
        GameplayFixture::TearDown();
    }
    // One Playing frame as the scene root runs it: the frame, then the rate timers.
    void PlayingFrame(double dt = 1.0 / 60.0) {
        Frames(1, dt);
        pool->Refresh();
    }
    // Counts the objects waiting in the pool, so a spawn shows as a drop of one.
    size_t Idle(InGameEffectType t) { return pool->InGamePool(t)->Count(); }

    CameraManager* camera = nullptr;
    EffectPool* pool = nullptr;
};

TEST_F(EffectTest, EachSideIsRateLimitedOnItsOwnAndOffScreenCostsNothing) {
    const Vector3 onScreen{1, 0, 1}, offScreen{100, 0, 0};
    struct Step {
        const char* what;
        double refreshSeconds;  // Playing time before the request (0: none)
        bool isPlayer;
        Vector3 at;
        bool spawns;
    };
    // The rows build on each other: timers carry over from row to row, so their order matters.
    // After a spawn the player may ask again one frame later, while the others are still refused
    // at 1/60 s and must wait 0.05 s. An off-screen request must leave the allowance unspent,
    // which the row after it proves.
    const Step steps[] = {
        {"fresh scene: the player's timer is 0", 0, true, onScreen, false},
        {"fresh scene: others too", 0, false, onScreen, false},
        {"0.05 s of play later the player may", 0.05, true, onScreen, true},
        {"but not twice in one frame", 0, true, onScreen, false},
        {"others have their own allowance", 0, false, onScreen, true},
        {"a second other within 0.05 s is dropped", 0, false, onScreen, false},
        {"next frame: the player again", 1.0 / 60, true, onScreen, true},
        {"others still wait", 0, false, onScreen, false},
        {"0.05 s later, off screen: nothing", 0.05, false, offScreen, false},
        {"and the allowance is still there", 0, false, onScreen, true},
        {"the player off screen: nothing", 1.0 / 60, true, offScreen, false},
        {"still allowed on screen", 0, true, onScreen, true},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        // A row with 0 runs no frame, so its request falls in the same frame as the previous
        // row's.
        if (s.refreshSeconds > 0) PlayingFrame(s.refreshSeconds);
        const size_t before = Idle(InGameEffectType::ItemEffect);
        pool->SpawnParticle(s.isPlayer, InGameEffectType::ItemEffect, s.at);
        // The whole table plays for about 0.13 s, far less than the two seconds an effect is
        // shown, so no return upsets the difference.
        EXPECT_EQ(before - Idle(InGameEffectType::ItemEffect), s.spawns ? 1u : 0u);
    }
}

TEST_F(EffectTest, OutsidePlayingTheTimersStandStill) {
    Frames(120);  // two seconds of lobby: the scene root does not refresh the timers
    EXPECT_FLOAT_EQ(pool->PlayerTimer(), 0.0f);
    const size_t before = Idle(InGameEffectType::LevelUp);
    pool->SpawnParticle(true, InGameEffectType::LevelUp, {0, 0, 0});
    EXPECT_EQ(Idle(InGameEffectType::LevelUp), before);
}

TEST_F(EffectTest, AnEffectShowsAtItsPointAndReturnsAfterTwoSeconds) {
    // One refreshed frame lifts the player's timer off 0, without which the request would be
    // refused.
    PlayingFrame();
    const size_t before = Idle(InGameEffectType::LevelUp);
    pool->SpawnParticle(true, InGameEffectType::LevelUp, {2, 0, 3}, Vector3{2, 2, 2});
    ASSERT_EQ(Idle(InGameEffectType::LevelUp), before - 1);
    Effect* shown = nullptr;
    // A shown effect has no parent, while a returned one hangs under the pool again, as the last
    // check confirms. The one without a parent is therefore the one just spawned.
    for (Effect* e : FindObjectsOfType<Effect>())
        if (e->transform()->parent() == nullptr) shown = e;
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->transform()->position(), (Vector3{2, 0, 3}));
    EXPECT_EQ(shown->transform()->localScale(), (Vector3{2, 2, 2}));
    // 119 frames are 1.98 s and 121 are 2.02 s, so the checks fall on either side of two seconds
    // without relying on rounding at frame 120.
    Frames(119);
    EXPECT_TRUE(shown->gameObject()->activeSelf());
    Frames(2);
    EXPECT_FALSE(shown->gameObject()->activeSelf());
    EXPECT_EQ(Idle(InGameEffectType::LevelUp), before);
    EXPECT_EQ(shown->transform()->parent(), pool->transform());
}

TEST_F(EffectTest, BubblesComeAFifthOfASecondLater) {
    PlayingFrame(0.05);
    const size_t before = Idle(InGameEffectType::Bubble);
    EXPECT_EQ(before, 20u);
    pool->SpawnParticle(false, InGameEffectType::Bubble, {0, 0, 0});
    // The request is accepted, but nothing leaves the pool yet. The object is taken only when the
    // delay ends, between frame 11 (0.18 s) and frame 13 (0.22 s).
    EXPECT_EQ(Idle(InGameEffectType::Bubble), before);
    Frames(11);
    EXPECT_EQ(Idle(InGameEffectType::Bubble), before);
    Frames(2);
    EXPECT_EQ(Idle(InGameEffectType::Bubble), before - 1);
}

TEST_F(EffectTest, ShieldGrowsOneAtATimeTheOthersByTen) {
    PlayingFrame(0.05);
    ObjectPool<Effect>* shields = pool->InGamePool(InGameEffectType::Shield);
    ObjectPool<Effect>* hits = pool->InGamePool(InGameEffectType::ShieldAttack);
    // Eleven rounds of 0.06 s last 0.66 s, so the effects pile up instead of being reused. The
    // step is longer than the 0.05 s wait, and the two kinds use different sides, so neither
    // blocks the other. Eleven shields need exactly 11 objects, while the other pool, growing by
    // ten, ends at 20.
    for (int i = 0; i < 11; ++i) {
        pool->SpawnParticle(true, InGameEffectType::Shield, {0, 0, 0});
        pool->SpawnParticle(false, InGameEffectType::ShieldAttack, {0, 0, 0});
        PlayingFrame(0.06);
    }
    EXPECT_EQ(shields->MadeCount(), 11u);
    EXPECT_EQ(hits->MadeCount(), 20u);
}

TEST_F(EffectTest, InksTakeTheirColourAndGoBackAfterFiveSeconds) {
    // Inks are handed out directly, with no frame played beforehand, so the rate timers do not
    // hold them back.
    SnakeInk* ink = pool->GetInk(InkColorType::Blue);
    ASSERT_NE(ink, nullptr);
    auto* splat = ink->transform()->Find("Splat/Main")->GetComponent<MeshRenderer>();
    Color blue;
    ASSERT_TRUE(TryParseHtmlString("#3A86FFD9", blue));
    EXPECT_EQ(splat->EffectiveColor(), blue);
    // Counted while the ink is out, so its return shows as one more. Frames 299 and 301 lie on
    // either side of five seconds.
    const size_t idle = pool->InkPool().Count();
    Frames(299);
    EXPECT_TRUE(ink->gameObject()->activeSelf());
    Frames(2);
    EXPECT_FALSE(ink->gameObject()->activeSelf());
    EXPECT_EQ(pool->InkPool().Count(), idle + 1);

    SnakeInk* rainbow = pool->GetInk(InkColorType::Rainbow);
    ASSERT_NE(rainbow, nullptr);
    auto* drop = rainbow->transform()->Find("Splat/Drop1")->GetComponent<MeshRenderer>();
    EXPECT_EQ(drop->EffectiveColor(), drop->sharedMaterial()->color());  // its own colours
    // Rainbow inks have a pool of their own, and taking one leaves it one short of its starting
    // size.
    EXPECT_EQ(pool->RainbowInkPool().Count(), EffectPool::BASIC_POOL_SIZE - 1);
}

TEST_F(EffectTest, AnInkKindWithoutAColourGivesNoInk) {
    // This pool has an ink prefab and a colour for Red only, and no effect templates. Kinds and
    // colours are two lists matched by position.
    auto t = Parse(R"({"name": "Pool2", "components": [{"type": "Ashgrove::EffectPool", "fields": {
        "_inkPrefab": {"asset": "Ingame/Effects/Ink"},
        "_inkColorType": ["Red"], "_inkColors": ["#FF0000FF"]}}]})");
    // The old pool must be gone at once, since a second pool beside a living one does not become
    // the instance. From here on the fixture's pool pointer is dead, so the test uses only the new
    // one.
    Object::DestroyImmediate(pool->gameObject());
    auto* other = InstantiateAs<EffectPool>(*t);
    ASSERT_EQ(EffectPool::Instance(), other);
    other->Init();
    EXPECT_EQ(other->GetInk(InkColorType::Green), nullptr);
    EXPECT_NE(other->GetInk(InkColorType::Red), nullptr);
    EXPECT_EQ(other->InGamePool(InGameEffectType::ItemEffect), nullptr);
    other->SpawnParticle(true, InGameEffectType::ItemEffect, {0, 0, 0});  // no template: nothing, no crash
}

TEST_F(EffectTest, UpgradeEffectsOnlyNearThePlayer) {
    auto* head = GameObject::Create("Head")->transform();
    head->SetPosition({0, 0, 0});
    // The pool gets the head through a function, so the test can supply a bare transform without
    // building a snake.
    EffectPool::PlayerHeadSource = [head] { return head; };
    const auto level = static_cast<Korvane::Statics::EUpgradeType>(1);
    ObjectPool<Effect>* ups = pool->UpgradePool(level);
    ASSERT_NE(ups, nullptr);
    EXPECT_EQ(ups->Count(), 5u);
    // The distance to the head decides: 11 is beyond the camera's size of 10 and leaves all five
    // idle, while 9 is within it. The two requests at 9 come in the same moment and both count,
    // leaving 3.
    pool->SpawnUpgradeEffect(level, {0, 0, 11});  // beyond the orthographic size 10
    EXPECT_EQ(ups->Count(), 5u);
    pool->SpawnUpgradeEffect(level, {0, 0, 9});  // no rate limit, no on-screen test
    pool->SpawnUpgradeEffect(level, {0, 0, 9});
    EXPECT_EQ(ups->Count(), 3u);
}

TEST_F(EffectTest, MagnetEffectFollowsThePlayersHeadWhenShown) {
    auto* head = GameObject::Create("Head")->transform();
    head->SetPosition({4, 0, -2});
    EffectPool::PlayerHeadSource = [head] { return head; };
    Transform* fx = pool->transform()->Find("MagnetRVEffect");
    ASSERT_NE(fx, nullptr);
    EXPECT_FALSE(fx->gameObject()->activeSelf());
    // No frame runs between this call and the position check, so showing the effect must itself
    // place it on the head.
    pool->ShowMagnetEffect(true);
    EXPECT_TRUE(fx->gameObject()->activeSelf());
    EXPECT_EQ(fx->position(), (Vector3{4, 0, -2}));
    pool->ShowMagnetEffect(false);
    EXPECT_FALSE(fx->gameObject()->activeSelf());
}

TEST_F(EffectTest, ASecondPoolIsLoggedAndInert) {
    // The message comes from creating the second pool, before any Init, and the first pool stays
    // the instance.
    auto* second = Make<EffectPool>("Ingame/EffectPool");
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(log->Contains("EffectPool를 2개 이상 생성하려고 합니다."));
    EXPECT_EQ(EffectPool::Instance(), pool);
}

}  // namespace
}  // namespace gameplay_test
