// The floating joystick: shown under the finger and steering only while a match is playing.
#include <gtest/gtest.h>

#include "engine/core/Layers.h"
#include "engine/ui/Canvas.h"
#include "gameplay/Joystick/Joystick.h"
#include "tests/gameplay/GameplayFixture.h"

using namespace engine;
using namespace Ashgrove;

namespace gameplay_test {
namespace {

// Drives the floating joystick with injected pointer events on a 900 by 1600 canvas and reads back
// its ring, its knob and the direction it gives. The press, move and lift helpers inject one event
// and run one frame, so the stick has handled it when they return. Whether a touch counts depends
// on the fixture's game state: a test has to set it to Playing before pressing. Pointer positions
// are measured from the top left, ring positions from the bottom left, so y is flipped between
// them.
class JoystickTest : public GameplayFixture {
protected:
    void SetUp() override {
        GameplayFixture::SetUp();
        auto* canvasGo = GameObject::CreateWith<RectTransform>("Canvas");
        canvasGo->SetLayer(LayerMask::NameToLayer("UI"));
        auto* rt = static_cast<RectTransform*>(canvasGo->transform());
        // With both anchors in one corner the size delta is the canvas size itself, so canvas
        // units and injected pixels agree.
        rt->SetAnchors({0, 0}, {0, 0});
        rt->SetSizeDelta({900, 1600});
        canvasGo->AddComponent<Canvas>();
        canvasGo->AddComponent<CanvasScaler>();
        stick = Make<FloatingJoystick>("Ingame/Joystick/FloatingJoystick", canvasGo->transform());
        ASSERT_NE(stick, nullptr);
        Frames(1);  // Start: the ring hides
        ASSERT_TRUE(log->lines.empty()) << log->Texts().front();
    }
    // A finger down at (x, y) of the screenshot-style screen, moved by (dx, dy), not lifted.
    void Press(float x, float y) {
        Input::InjectPointerDown({x, y});
        Frames(1);
    }
    void MoveTo(float x, float y) {
        Input::InjectPointerMove({x, y});
        Frames(1);
    }
    void Lift(float x, float y) {
        Input::InjectPointerUp({x, y});
        Frames(1);
    }
    FloatingJoystick* stick = nullptr;
};

// The state is left as the fixture sets it, before play. The touch is followed through press, drag
// and lift, since a drag must not wake a stick that ignored the press.
TEST_F(JoystickTest, BeforeTheMatchATouchNeitherShowsTheRingNorSteers) {
    EXPECT_EQ(FloatingJoystick::Instance(), stick);
    EXPECT_FALSE(stick->IsActive());
    Press(450, 800);
    EXPECT_FALSE(stick->IsActive());
    MoveTo(600, 700);
    EXPECT_FALSE(stick->IsActive());
    EXPECT_EQ(stick->Direction(), Vector2::zero());
    Lift(600, 700);
    EXPECT_FALSE(stick->IsActive());
}

TEST_F(JoystickTest, TheRingAppearsUnderTheFingerAndHidesWhenItLifts) {
    state = EGameState::Playing;
    Press(300, 1200);
    ASSERT_TRUE(stick->IsActive());
    const Vector3 ring = stick->Background()->position();  // screen pixels, origin bottom-left
    EXPECT_NEAR(ring.x, 300, 0.5);
    EXPECT_NEAR(ring.y, 1600 - 1200, 0.5);
    // The press only places the ring; the finger is at its centre, so there is no direction until
    // it moves.
    EXPECT_EQ(stick->Direction(), Vector2::zero());
    MoveTo(375, 1200);
    // 75 px over the radius of 150 gives 0.5.
    EXPECT_NEAR(stick->Horizontal(), 0.5f, 1e-3);
    Lift(375, 1200);
    EXPECT_FALSE(stick->IsActive());
    EXPECT_EQ(stick->Direction(), Vector2::zero());
    EXPECT_EQ(stick->Handle()->anchoredPosition(), Vector2::zero());
}

TEST_F(JoystickTest, DirectionAndKnobFollowTheDrag) {
    state = EGameState::Playing;
    // The ring is 300 px across: a radius of 150. Screen y grows downward in these pixels.
    struct Case {
        float dx, dy;
        Vector2 input;
        const char* what;
    } cases[] = {
        {75, 0, {0.5f, 0}, "half way right"},
        {0, -75, {0, 0.5f}, "half way up"},
        {-90, 120, {-0.6f, -0.8f}, "down-left, exactly on the rim"},
        {300, 0, {1, 0}, "beyond the ring: clamped to unit length"},
        {-400, -300, {-0.8f, 0.6f}, "far beyond, diagonal"},
        {12, 0, {0, 0}, "inside the dead zone (0.1 of the radius)"},
    };
    // The offset is divided by the radius: (-90, 120) has length 150 and gives (-0.6, -0.8) with y
    // flipped. (-400, -300) has length 500 and is scaled back to unit length, (-0.8, 0.6), so the
    // direction survives the clamp. 12 px is 0.08, below the dead zone, and gives zero.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Press(450, 800);
        MoveTo(450 + c.dx * 0.5f, 800 + c.dy * 0.5f);  // past the drag threshold first
        MoveTo(450 + c.dx, 800 + c.dy);
        EXPECT_NEAR(stick->Direction().x, c.input.x, 1e-3);
        EXPECT_NEAR(stick->Direction().y, c.input.y, 1e-3);
        EXPECT_LE(stick->Direction().magnitude(), 1.0f + 1e-5f);
        // The knob follows the processed input, not the finger: it stops at the rim and stays
        // centred in the dead zone.
        const Vector2 knob = stick->Handle()->anchoredPosition();
        EXPECT_NEAR(knob.x, c.input.x * 150, 0.05);
        EXPECT_NEAR(knob.y, c.input.y * 150, 0.05);
        // Lifting ends the drag, so the next case starts with a new ring at the centre.
        Lift(450 + c.dx, 800 + c.dy);
    }
}

TEST_F(JoystickTest, HorizontalAxisKeepsNoVerticalInput) {
    state = EGameState::Playing;
    stick->SetAxisOptions(AxisOptions::Horizontal);
    Press(450, 800);
    MoveTo(480, 740);
    MoveTo(510, 680);
    // The finger ends 60 px right and 120 px up. Only 60 / 150 = 0.4 is kept, and the larger
    // vertical part is dropped.
    EXPECT_NEAR(stick->Horizontal(), 0.4f, 1e-3);
    EXPECT_FLOAT_EQ(stick->Vertical(), 0.0f);
}

TEST_F(JoystickTest, SnappingRoundsAnAxisToItsSign) {
    state = EGameState::Playing;
    stick->SetSnapX(true);
    stick->SetSnapY(true);
    Press(450, 800);
    MoveTo(470, 770);
    // Unsnapped this would be about 0.27 and 0.4; snapping turns both into a full 1, so the
    // strength of the push is lost on a snapped axis.
    MoveTo(490, 740);  // up and a little right: 34 degrees from up
    EXPECT_FLOAT_EQ(stick->Horizontal(), 1.0f);
    EXPECT_FLOAT_EQ(stick->Vertical(), 1.0f);
    MoveTo(450, 700);  // straight up: no horizontal part
    EXPECT_FLOAT_EQ(stick->Horizontal(), 0.0f);
    EXPECT_FLOAT_EQ(stick->Vertical(), 1.0f);
}

TEST_F(JoystickTest, ADragThatOutlivesTheMatchHidesTheRing) {
    state = EGameState::Playing;
    Press(450, 800);
    MoveTo(480, 800);
    MoveTo(520, 800);
    ASSERT_TRUE(stick->IsActive());
    // The state changes while the finger is still down. The stick notices at the next drag event,
    // not by itself, which is why a move follows.
    state = EGameState::End;
    MoveTo(560, 800);
    EXPECT_FALSE(stick->IsActive());
}

TEST_F(JoystickTest, RangeAndDeadZoneStoreTheirAbsoluteValues) {
    // A negative setting is stored without its sign, so it cannot turn the knob's travel around.
    stick->SetHandleRange(-0.5f);
    stick->SetDeadZone(-0.2f);
    EXPECT_FLOAT_EQ(stick->HandleRange(), 0.5f);
    EXPECT_FLOAT_EQ(stick->DeadZone(), 0.2f);
    state = EGameState::Playing;
    Press(450, 800);
    MoveTo(600, 800);
    // The drag of 300 px is clamped to 1, and the knob moves 1 × 150 × 0.5 = 75 px.
    MoveTo(750, 800);
    EXPECT_NEAR(stick->Handle()->anchoredPosition().x, 75, 0.05);  // the knob travels half the radius
}

}  // namespace
}  // namespace gameplay_test
