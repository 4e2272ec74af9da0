// Shared helpers: number texts, haptics, outline colour, delayed calls, scale-in, absorb and
// Bezier movement.
#include <gtest/gtest.h>

#include <cmath>

#include "appcore/UserData.h"
#include "engine/audio/Haptics.h"
#include "engine/render/Renderer.h"
#include "gameplay/Helper.h"
#include "tests/gameplay/GameplayFixture.h"

using namespace engine;
using namespace Ashgrove;

namespace gameplay_test {
namespace {

// Checks the shared gameplay helpers in two ways. Pure functions such as number texts, Remap and
// Bezier points are called directly and compared with worked values, while delays, tweens and
// absorbs are started and then driven by Frames, which steps the game by 1/60 s. Callbacks are
// counted or listed in order, so a missing, repeated or misplaced call shows up. The empty
// behaviour exists because a coroutine needs a component to run on.
struct Host : Behaviour {};

class HelperTest : public GameplayFixture {
protected:
    void SetUp() override {
        GameplayFixture::SetUp();
        // The haptic setting is static and outlives a test, so it is saved here and put back in
        // TearDown; otherwise a test that switches it off would change later ones.
        hapticOn = UserData::IsHapticOn;
        // The journal is shared too. Clearing it before and after lets a test count pulses from
        // zero.
        Haptics::ClearJournal();
    }
    void TearDown() override {
        UserData::IsHapticOn = hapticOn;
        Haptics::ClearJournal();
        GameplayFixture::TearDown();
    }
    bool hapticOn = true;
};

// The digits are cut, not rounded: 1099 gives 1.0K where rounding would give 1.1K, and 999999
// stays 999.9K. There is no larger unit, so a million reads 1000.0K, and values below 1000,
// negatives included, are printed as they are.
TEST(HelperText, StandardValueTruncatesToOneDecimalOfThousands) {
    struct Case {
        int value;
        const char* text;
    } cases[] = {{0, "0"},         {999, "999"},         {1000, "1.0K"},      {1050, "1.0K"},     {1099, "1.0K"},
                 {1999, "1.9K"},   {12345, "12.3K"},     {999999, "999.9K"},  {1000000, "1000.0K"}, {-5, "-5"}};
    for (const Case& c : cases) EXPECT_EQ(Helper::GetStandardValue(c.value), c.text) << c.value;
}

// The suffix depends on the whole number, not on its last digit: 21 and 22 get "th" like 11 and
// 12, and so do zero and negatives.
TEST(HelperText, RankSuffixIsOnlySpecialForOneTwoThree) {
    struct Case {
        int num;
        const char* suffix;
    } cases[] = {{1, "st"}, {2, "nd"},  {3, "rd"},  {4, "th"},  {0, "th"},  {-1, "th"},
                 {11, "th"}, {12, "th"}, {13, "th"}, {21, "th"}, {22, "th"}, {101, "th"}};
    for (const Case& c : cases) EXPECT_EQ(Helper::GetRankText(c.num), c.suffix) << c.num;
}

TEST(HelperMath, RemapIsUnclampedAndParabolaPeaksInTheMiddle) {
    EXPECT_FLOAT_EQ(Helper::Remap(5, 0, 10, 0, 100), 50);
    EXPECT_FLOAT_EQ(Helper::Remap(15, 0, 10, 0, 100), 150);
    // The target range may run backwards: 2 lies half way from 1 to 3, so the result is half way
    // from 10 down to 0.
    EXPECT_FLOAT_EQ(Helper::Remap(2, 1, 3, 10, 0), 5);
    const Vector3 top = Helper::Parabola({0, 0, 0}, {10, 2, 0}, 3, 0.5f);
    EXPECT_FLOAT_EQ(top.x, 5);
    // The arc's height is added to the straight line between the ends: 3 at the middle, plus 1 for
    // half of the rise from 0 to 2.
    EXPECT_FLOAT_EQ(top.y, 3 + 1);
}

TEST(HelperMath, BezierReducesToTwoPointsAndFacesTheSecond) {
    // This is a plain TEST without the fixture, so it clears the world itself before and after
    // creating the mover.
    World::Reset();
    auto* t = GameObject::Create("Mover")->transform();
    const std::vector<Vector3> pts{{0, 0, 0}, {0, 0, 10}, {10, 0, 10}};
    // At 0.5 the three points reduce to (0,0,5) and (5,0,10), and those to their middle
    // (2.5,0,7.5). The call returns that point but only turns the mover, which is still at the
    // origin when its angle is checked.
    const Vector3 mid = Helper::GeneralizationBezierCurve(t, 0.5f, true, pts);
    EXPECT_NEAR(mid.x, 2.5f, 1e-5);
    EXPECT_NEAR(mid.z, 7.5f, 1e-5);
    // The last two points are (0,0,5) and (5,0,10): the mover at the origin turns toward (5,0,10).
    EXPECT_NEAR(t->eulerAngles().y, std::atan2(5.0f, 10.0f) * Mathf::Rad2Deg, 1e-3);
    // With facing switched off the transform is not needed, so null is accepted.
    EXPECT_EQ(Helper::GeneralizationBezierCurve(nullptr, -1, false, pts), pts[0]);  // amount clamped
    EXPECT_EQ(Helper::GeneralizationBezierCurve(nullptr, 2, false, pts), pts[2]);
    World::Reset();
}

TEST_F(HelperTest, HapticsPulseOnlyWhenThePlayerHasThemOn) {
    UserData::IsHapticOn = false;
    Helper::Haptic();
    EXPECT_TRUE(Haptics::journal().empty());
    UserData::IsHapticOn = true;
    Helper::Haptic(HapticTypes::MediumImpact);
    ASSERT_EQ(Haptics::journal().size(), 1u);
    EXPECT_FLOAT_EQ(Haptics::journal()[0].duration, 0.1f);
    EXPECT_FLOAT_EQ(Haptics::journal()[0].intensity, 0.1f);
    EXPECT_FLOAT_EQ(Haptics::journal()[0].sharpness, 0.1f);
    EXPECT_EQ(Helper::LastHapticType(), HapticTypes::MediumImpact);
}

TEST_F(HelperTest, OutlineColourGoesThroughThePropertyBlock) {
    Helper::ChangeOutlineMat(nullptr, Color::red());  // nothing to do, nothing breaks
    auto* r = GameObject::Create("Seg")->AddComponent<MeshRenderer>();
    r->SetSharedMaterial(Material::Create(Color::green()));
    MaterialPropertyBlock own;
    own.SetFloat("_OutlineWidth", 0.2f);
    // A block set beforehand stands for another system's override: the helper has to merge its
    // colour into the block, because replacing it would lose the outline width.
    r->SetPropertyBlock(own);
    Helper::ChangeOutlineMat(r, Color::red());
    EXPECT_EQ(r->EffectiveColor("_OutlineColor"), Color::red());
    EXPECT_FLOAT_EQ(r->EffectiveFloat("_OutlineWidth"), 0.2f);  // earlier overrides kept
    // The colour must not reach a material. An instance would be a copy for this renderer, and a
    // change to the shared one would recolour its other users.
    EXPECT_FALSE(r->hasMaterialInstance());
    EXPECT_EQ(r->sharedMaterial()->GetColor("_OutlineColor"), Color::clear());
}

TEST_F(HelperTest, DelayedCallAndScaleUp) {
    auto* host = GameObject::Create("Host")->AddComponent<Host>();
    int calls = 0;
    host->StartCoroutine(Helper::DelayCallRoutine(0.5f, [&] { ++calls; }));
    // Half a second is 30 frames, so 29 must not fire the call and 31 must have fired it once.
    Frames(29);
    EXPECT_EQ(calls, 0);
    Frames(2);
    EXPECT_EQ(calls, 1);

    auto* t = GameObject::Create("Pop")->transform();
    t->SetLocalScale({2, 2, 2});
    bool done = false;
    Helper::ScaleUp(t, 0.25f, [&] { done = true; });
    // The scale drops to zero inside the call itself, so the object is not seen at full size for a
    // frame. The scale it had before, here 2, is remembered as the target.
    EXPECT_EQ(t->localScale(), Vector3::zero());
    // One frame more than the 15 that 0.25 s takes.
    Frames(16);
    EXPECT_TRUE(done);
    EXPECT_EQ(t->localScale(), (Vector3{2, 2, 2}));
}

TEST_F(HelperTest, AbsorbClosesInOnAMovingTargetThenCompletes) {
    auto* owner = GameObject::Create("Snake");
    auto* item = GameObject::Create("Item")->transform();
    auto* head = GameObject::Create("Head")->transform();
    item->SetPosition({10, 0, 0});
    head->SetPosition({0, 0, 0});
    std::vector<std::string> calls;
    Helper::Absorb(owner, 0.2f, item, head, [&] { calls.push_back("start"); }, [&] { calls.push_back("stop"); },
                   [&] { calls.push_back("complete"); }, AnimationCurve::Linear(0, 0, 1, 1));
    // The start callback has already run when Absorb returns, before a frame has passed.
    EXPECT_EQ(calls, (std::vector<std::string>{"start"}));
    float last = 10;
    for (int i = 0; i < 6; ++i) {
        head->SetPosition({0, 0, static_cast<float>(i)});
        Frames(1);
        const float d = Vector3::Distance(item->position(), head->position());
        // The head moves one unit a frame from the second pass on, so the gap may grow by that
        // much even while the item closes in.
        EXPECT_LT(d, last + 1.0f);
        last = d;
    }
    Frames(10);
    // Completion and stop exclude each other: a pull that runs its 12 frames reports "complete"
    // and no "stop".
    EXPECT_EQ(calls, (std::vector<std::string>{"start", "complete"}));
}

TEST_F(HelperTest, AbsorbStopsWhenItsOwnerGoesAndEndsSilentlyWhenATransformGoes) {
    auto* owner = GameObject::Create("Snake");
    auto* item = GameObject::Create("Item")->transform();
    auto* head = GameObject::Create("Head")->transform();
    int stops = 0, completes = 0;
    Helper::Absorb(owner, 0.5f, item, head, {}, [&] { ++stops; }, [&] { ++completes; },
                   AnimationCurve::Linear(0, 0, 1, 1));
    Frames(2);
    // Deactivating the owner cuts the pull short, which is reported through the stop callback
    // once, and the remaining 40 frames add nothing.
    owner->SetActive(false);
    Frames(40);
    EXPECT_EQ(stops, 1);
    EXPECT_EQ(completes, 0);

    owner->SetActive(true);
    Helper::Absorb(owner, 0.5f, item, head, {}, [&] { ++stops; }, [&] { ++completes; },
                   AnimationCurve::Linear(0, 0, 1, 1));
    Frames(2);
    // Losing the target is a different ending: neither callback runs, so the stop count keeps the
    // 1 from the first half.
    Object::Destroy(head->gameObject());
    Frames(40);
    EXPECT_EQ(stops, 1);
    EXPECT_EQ(completes, 0);
}

TEST_F(HelperTest, BezierTweenRunsThePathAndItsCallbacksOnce) {
    auto* mover = GameObject::Create("Boss")->transform();
    std::vector<Ref<Transform>> pts;
    const Vector3 at[] = {{0, 0, 0}, {0, 0, 20}, {20, 0, 20}};
    for (const Vector3& p : at) {
        auto* t = GameObject::Create("P")->transform();
        t->SetPosition(p);
        pts.emplace_back(t);
    }
    int began = 0, after = 0;
    Helper::DoMoveToBezierCurve(mover, 0.5f, true, [&] { ++began; }, [&] { ++after; }, pts);
    // Ten of the 30 frames: the path has begun and has left the start. The next 30 run past its
    // end, to show that the closing callback does not repeat.
    Frames(10);
    EXPECT_EQ(began, 1);
    EXPECT_GT(mover->position().z, 0);
    Frames(30);
    EXPECT_EQ(after, 1);
    EXPECT_NEAR(mover->position().x, 20, 1e-4);
    EXPECT_NEAR(mover->position().z, 20, 1e-4);
    EXPECT_NEAR(mover->eulerAngles().y, 90, 1.0);  // heading along the last leg, toward +x
}

}  // namespace
}  // namespace gameplay_test
