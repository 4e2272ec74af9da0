// Anchor and pivot presets, full stretch, yaw-only facing, colour helpers, the buffered value
// and the visible follower.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/MainThread.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/runtime/FrameLoop.h"
#include "engine/runtime/Systems.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "toolkit/Util/BufferedValue.h"
#include "toolkit/Util/ColorExtensions.h"
#include "toolkit/Util/TransformExtensions.h"
#include "toolkit/Util/VisibleFollower.h"

using namespace engine;
using Korvane::Util::BufferedValue;
using Korvane::Util::ColorExtensions;
using Korvane::Util::TransformExtensions;
using Korvane::Util::VisibleFollower;
using AnchorType = TransformExtensions::AnchorType;
using PivotType = TransformExtensions::PivotType;

namespace {

// Gives each test a fresh world with one empty scene, a 400 x 300 parent and a child below it. The
// tests that need no objects use plain TEST instead.
class ValueHelpersTest : public ::testing::Test {
protected:
    void SetUp() override {
        World::Reset();
        FrameLoop::ResetSystems();
        InstallEngineSystems();
        MainThread::Clear();
        Time::Reset();
        // The scene's build function does nothing, so the objects in the world are those made by
        // the fixture and the test. They are created after the load, when there is a scene to hold
        // them.
        SceneManager::SetBuildList({{"A", [](Scene&) {}}});
        SceneManager::LoadSceneNow(0);
        parent = static_cast<RectTransform*>(GameObject::CreateWith<RectTransform>("parent")->transform());
        parent->SetSizeDelta({400, 300});
        child = static_cast<RectTransform*>(GameObject::CreateWith<RectTransform>("child", parent)->transform());
    }
    void TearDown() override {
        World::Reset();
        FrameLoop::ResetSystems();
        // The engine systems are installed again after the reset, so a later test finds the
        // standard set and nothing that this one may have added.
        InstallEngineSystems();
    }
    RectTransform* parent = nullptr;
    RectTransform* child = nullptr;
};

TEST_F(ValueHelpersTest, FullStretchFillsTheParent) {
    // The start values are chosen to be wrong in each respect. Had the size delta of (30, 40) been
    // left in place, the stretched rect would measure 430 x 340 and not 400 x 300.
    child->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    child->SetSizeDelta({30, 40});
    child->SetAnchoredPosition({12, -7});
    TransformExtensions::SetFullStretch(child);
    EXPECT_EQ(child->anchorMin(), Vector2(0, 0));
    EXPECT_EQ(child->anchorMax(), Vector2(1, 1));
    EXPECT_EQ(child->sizeDelta(), Vector2(0, 0));
    EXPECT_EQ(child->anchoredPosition(), Vector2(0, 0));
    EXPECT_FLOAT_EQ(child->rect().width, 400);
    EXPECT_FLOAT_EQ(child->rect().height, 300);
    // A null transform is accepted and does nothing.
    TransformExtensions::SetFullStretch(nullptr);
}

TEST_F(ValueHelpersTest, AnchorAndPivotPresets) {
    struct AnchorCase {
        AnchorType type;
        Vector2 min, max;
    };
    // Nine presets are points, with equal minimum and maximum. Three stretch vertically at a fixed
    // x, three horizontally at a fixed y, and one both ways. The y axis points up, so Top is 1 and
    // Bottom is 0.
    const std::vector<AnchorCase> anchors{
        {AnchorType::LeftTop, {0, 1}, {0, 1}},           {AnchorType::LeftMiddle, {0, 0.5f}, {0, 0.5f}},
        {AnchorType::LeftBottom, {0, 0}, {0, 0}},        {AnchorType::CenterTop, {0.5f, 1}, {0.5f, 1}},
        {AnchorType::CenterMiddle, {0.5f, 0.5f}, {0.5f, 0.5f}}, {AnchorType::CenterBottom, {0.5f, 0}, {0.5f, 0}},
        {AnchorType::RightTop, {1, 1}, {1, 1}},          {AnchorType::RightMiddle, {1, 0.5f}, {1, 0.5f}},
        {AnchorType::RightBottom, {1, 0}, {1, 0}},       {AnchorType::LeftStretch, {0, 0}, {0, 1}},
        {AnchorType::CenterStretch, {0.5f, 0}, {0.5f, 1}}, {AnchorType::RightStretch, {1, 0}, {1, 1}},
        {AnchorType::TopStretch, {0, 1}, {1, 1}},        {AnchorType::MiddleStretch, {0, 0.5f}, {1, 0.5f}},
        {AnchorType::BottomStretch, {0, 0}, {1, 0}},     {AnchorType::FullStretch, {0, 0}, {1, 1}},
    };
    for (const auto& c : anchors) {
        // The same child is used throughout, so a preset that wrote just one of the two anchors
        // would show values left by the row before.
        TransformExtensions::SetAnchor(child, c.type);
        EXPECT_EQ(child->anchorMin(), c.min) << static_cast<int>(c.type);
        EXPECT_EQ(child->anchorMax(), c.max) << static_cast<int>(c.type);
    }
    struct PivotCase {
        PivotType type;
        Vector2 pivot;
    };
    const std::vector<PivotCase> pivots{
        {PivotType::LeftTop, {0, 1}},   {PivotType::LeftMiddle, {0, 0.5f}},   {PivotType::LeftBottom, {0, 0}},
        {PivotType::CenterTop, {0.5f, 1}}, {PivotType::CenterMiddle, {0.5f, 0.5f}}, {PivotType::CenterBottom, {0.5f, 0}},
        {PivotType::RightTop, {1, 1}},  {PivotType::RightMiddle, {1, 0.5f}},  {PivotType::RightBottom, {1, 0}},
    };
    for (const auto& c : pivots) {
        TransformExtensions::SetPivot(child, c.type);
        EXPECT_EQ(child->pivot(), c.pivot) << static_cast<int>(c.type);
    }
    // The rect is read as origin and size, so the maximum is 0.25 + 0.5 = 0.75 and 0.1 + 0.6 =
    // 0.7.
    TransformExtensions::SetAnchor(child, Rect{0.25f, 0.1f, 0.5f, 0.6f});
    EXPECT_EQ(child->anchorMin(), Vector2(0.25f, 0.1f));
    EXPECT_EQ(child->anchorMax(), Vector2(0.75f, 0.7f));
}

TEST_F(ValueHelpersTest, YawOnlyFacingOnTheGroundPlane) {
    auto* t = GameObject::Create("snake")->transform();
    // The height of 5 differs from that of every target, so a result that took the slope into
    // account would tilt the forward vector or change the angle.
    t->SetPosition({1, 5, 1});
    struct Case {
        Vector3 target;
        float yaw;
    };
    // The yaw is measured from the z axis towards x. From (1, 1) on the ground, the target (3, 1)
    // lies 2 along x and 0 along z, which is 90 degrees. The object keeps its rotation from one
    // case to the next, so the angle must be absolute and not relative to where it faces.
    for (Case c : {Case{{1, 0, 4}, 0}, Case{{3, 9, 1}, 90}, Case{{-2, 0, 1}, -90}, Case{{2, 0, 2}, 45}}) {
        EXPECT_NEAR(TransformExtensions::LookAngle_OnlyYAxis(t, c.target), c.yaw, 1e-4);
        TransformExtensions::LookAt_OnlyYAxis(t, c.target);
        const Vector3 f = t->forward();
        EXPECT_NEAR(f.y, 0, 1e-5);
        // The factor turns radians into degrees. Reading the yaw back from the forward vector
        // checks the rotation itself and not just the computed angle.
        EXPECT_NEAR(std::atan2(f.x, f.z) * 57.29578f, c.yaw, 1e-3);
    }
    // Straight behind, 180 and -180 are the same direction, so the sign is left open.
    EXPECT_NEAR(std::fabs(TransformExtensions::LookAngle_OnlyYAxis(t, Vector3{1, 0, -3})), 180, 1e-4);
    auto* other = GameObject::Create("other")->transform();
    other->SetPosition({4, 0, 1});
    EXPECT_NEAR(TransformExtensions::LookAngle_OnlyYAxis(t, other), 90, 1e-4);
}

TEST_F(ValueHelpersTest, ChannelSettersChangeOneChannelOfAGraphic) {
    auto* image = GameObject::CreateWith<RectTransform>("img", parent)->AddComponent<Image>();
    image->SetColor(Color(0.1f, 0.2f, 0.3f, 0.4f));
    // Each setter has to read the current colour, replace one channel and write it back; the other
    // three values must come through unchanged.
    ColorExtensions::SetAlpha(image, 0.75f);
    EXPECT_EQ(image->color(), Color(0.1f, 0.2f, 0.3f, 0.75f));
    ColorExtensions::SetRed(image, 1);
    ColorExtensions::SetGreen(image, 0);
    ColorExtensions::SetBlue(image, 0.5f);
    EXPECT_EQ(image->color(), Color(1, 0, 0.5f, 0.75f));
    ColorExtensions::SetAlpha(nullptr, 0.5f);
}

TEST(ColorExtensionsTest, ColourNameFunctionsReturnTheirText) {
    // These functions give the text back as it is, with no colour markup around it, including for
    // text that is not ASCII.
    EXPECT_EQ(ColorExtensions::Red("Stage 3"), "Stage 3");
    EXPECT_EQ(ColorExtensions::Gainsboro("한글"), "한글");
    EXPECT_EQ(ColorExtensions::WithColor("x", "#123456"), "x");
    EXPECT_EQ(ColorExtensions::HexOf("Red"), "#ff0000");
    // The lookup goes by the exact spelling in the table, odd ones included, so callers have to
    // use the names as they stand. A name that is not in it gives an empty string and no error.
    EXPECT_EQ(ColorExtensions::HexOf("Moccasian"), "#ffe4b5");
    EXPECT_EQ(ColorExtensions::HexOf("PapyaWhip"), "#ffefd5");
    EXPECT_EQ(ColorExtensions::HexOf("Charteuse"), "#7fff00");
    EXPECT_EQ(ColorExtensions::HexOf("LightGoldenrodYellow"), "");
}

TEST(ColorExtensionsTest, FloatColourArithmetic) {
    const Color black(0, 0, 0, 0), white(1, 1, 1, 1);
    // Without the last argument alpha is not blended: it comes out as 1, where a blend would give
    // 0.25. The factor is limited to 1 by Lerp, while LerpUnclamped runs past the end colour to 2.
    EXPECT_EQ(ColorExtensions::Lerp(black, white, 0.25f), Color(0.25f, 0.25f, 0.25f, 1));
    EXPECT_EQ(ColorExtensions::Lerp(black, white, 2), Color(1, 1, 1, 1));
    EXPECT_EQ(ColorExtensions::Lerp(black, white, 0.25f, true), Color(0.25f, 0.25f, 0.25f, 0.25f));
    EXPECT_EQ(ColorExtensions::LerpUnclamped(black, white, 2), Color(2, 2, 2, 1));
    EXPECT_FLOAT_EQ(ColorExtensions::GetLightness(Color(1, 0.5f, 0)), 0.5f);
    EXPECT_EQ(ColorExtensions::Complementary(Color(0.25f, 1, 0, 0.5f)), Color(0.75f, 0, 1, 0.5f));
    EXPECT_FLOAT_EQ(ColorExtensions::GetLuminosity(Color(1, 1, 1)), 1.0f);
    EXPECT_FLOAT_EQ(ColorExtensions::GetLuminosity_Y(Color(1, 0, 0)), 0.299f);
    // Alpha is the smallest channel at 0.1, but it counts only when the flag asks for it;
    // otherwise the answer is 0.3.
    EXPECT_FLOAT_EQ(ColorExtensions::MinChannel(Color(0.5f, 0.3f, 0.9f, 0.1f)), 0.3f);
    EXPECT_FLOAT_EQ(ColorExtensions::MinChannel(Color(0.5f, 0.3f, 0.9f, 0.1f), true), 0.1f);
    // Each colour channel has its own limits: -1 rises to 0, 0.5 drops to 0.4 and 3 drops to 2.
    // Alpha keeps its 7, as the flag that includes it is not set.
    EXPECT_EQ(ColorExtensions::Clamp(Color(-1, 0.5f, 3, 7), Color(0, 0, 0, 0), Color(1, 0.4f, 2, 1)),
              Color(0, 0.4f, 2, 7));
    EXPECT_EQ(ColorExtensions::Clamp01(Color(-1, 0.5f, 3, 7), true), Color(0, 0.5f, 1, 1));
}

TEST(ColorExtensionsTest, ByteColourArithmeticTruncates) {
    EXPECT_EQ(ColorExtensions::GetLightness(Color32(255, 128, 0, 255)), 127);
    // Min is called without the alpha flag and returns 255 there, not the smaller 5. Max is called
    // with it and returns the larger alpha, 9.
    EXPECT_EQ(ColorExtensions::Min(Color32(200, 10, 30, 5), Color32(100, 20, 40, 9)), Color32(100, 10, 30, 255));
    EXPECT_EQ(ColorExtensions::Max(Color32(200, 10, 30, 5), Color32(100, 20, 40, 9), true), Color32(200, 20, 40, 9));
    // Half of 255 is 127.5, and the fraction is cut off. The average further down works the same
    // way: 61 / 3 = 20.33 gives 20.
    EXPECT_EQ(ColorExtensions::Lerp(Color32(0, 0, 0, 0), Color32(255, 255, 255, 255), 0.5f),
              Color32(127, 127, 127, 255));
    EXPECT_EQ(ColorExtensions::GetAverage(Color32(10, 20, 31, 0)), 20);
    EXPECT_EQ(ColorExtensions::GetLuminosity_RMY(Color32(200, 0, 0, 0)), 100);
    // Each colour channel becomes 255 minus itself, so 5 turns into 250, while alpha stays at 77.
    EXPECT_EQ(ColorExtensions::Complementary(Color32(255, 0, 5, 77)), Color32(0, 255, 250, 77));
}

TEST(BufferedValueTest, ChangedFlagFollowsDifferentValues) {
    BufferedValue<int> v(5);
    // A new value counts as changed until it is confirmed, so a reader that acts on the flag also
    // handles the initial value.
    EXPECT_TRUE(v.IsChanged);
    EXPECT_EQ(v.ToString(), "5, True");
    EXPECT_EQ(v.Confirm(), 5);
    EXPECT_FALSE(v.IsChanged);
    // Setting an equal value after Confirm does not raise the flag, so repeated writes of the same
    // value cause no work.
    v.SetValue(5);
    EXPECT_FALSE(v.IsChanged);
    v.SetValue(6);
    EXPECT_TRUE(v.IsChanged);
    EXPECT_EQ(v.Value(), 6);
    EXPECT_EQ(v.ToString(), "6, True");
    v.Confirm();
    EXPECT_EQ(v.ToString(), "6, False");

    BufferedValue<std::string> name("a");
    name.Confirm();
    name.SetValue("b");
    EXPECT_TRUE(name.IsChanged);
}

TEST_F(ValueHelpersTest, VisibleFollowerAppearsAFrameLaterAndVanishesAtOnce) {
    auto* owner = GameObject::Create("owner");
    // The owner is inactive before the component is added, so the follower is first enabled at the
    // point the test chooses.
    owner->SetActive(false);
    auto* follower = owner->AddComponent<VisibleFollower>();
    auto* a = GameObject::Create("a");
    auto* b = GameObject::Create("b");
    a->SetActive(false);
    b->SetActive(false);
    // The null entry sits between the two objects, so the loop over the list has to skip it and
    // still reach the last one.
    follower->_followers = {a, nullptr, b};

    // Enabled and disabled in the same frame: never shown.
    owner->SetActive(true);
    // The delayed showing has to be dropped when the owner is disabled. If it stayed pending, one
    // of the two steps would show the objects although their owner is hidden.
    owner->SetActive(false);
    FrameLoop::Step(0.1);
    FrameLoop::Step(0.1);
    EXPECT_FALSE(a->activeSelf());
    EXPECT_FALSE(b->activeSelf());

    owner->SetActive(true);
    // Enabling shows nothing yet; the next step does. Hiding further down needs no step, so the
    // followers never outlast their owner.
    EXPECT_FALSE(a->activeSelf());
    FrameLoop::Step(0.1);
    EXPECT_TRUE(a->activeSelf());
    EXPECT_TRUE(b->activeSelf());
    owner->SetActive(false);
    EXPECT_FALSE(a->activeSelf());
    EXPECT_FALSE(b->activeSelf());

    // The direct call works at once, even with the owner inactive.
    follower->SetVisibleFollowers(true);
    EXPECT_TRUE(a->activeSelf());
    // An object taken off the list is no longer controlled and keeps the state it had, so it has
    // to be hidden before it is removed if it should not stay visible.
    follower->_followers.clear();
    follower->SetVisibleFollowers(false);
    EXPECT_TRUE(a->activeSelf());
}

}  // namespace
