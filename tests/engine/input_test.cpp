// Input sampling: queued host events become per-frame state.
#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/Screen.h"
#include "engine/runtime/FrameLoop.h"

using namespace engine;

namespace {

// Input, frame loop, clock and world are global, so they are reset before each test. Tests only
// inject events, call Frame and read state.
class InputTest : public ::testing::Test {
protected:
    void SetUp() override {
        World::Reset();
        FrameLoop::ResetSystems();
        Time::Reset();
        Input::Reset();
        // Fixes the numbers in the tests: host y counts down from the top, so y 300 reads back as
        // 1600 - 300 = 1300.
        Screen::SetSize(900, 1600);
        // Comes after the resets, so it acts on an already cleared frame loop.
        Input::Install();
    }
    void TearDown() override {
        Input::Reset();
        FrameLoop::ResetSystems();
    }
    // Injected events are only queued; the tests read their effect after this step.
    static void Frame() { FrameLoop::Step(1.0 / 60.0); }
};

// A tap shorter than a frame must not vanish, so press and release are spread over two frames
// although both are queued at once.
TEST_F(InputTest, QuickTapBetweenFramesGivesBeganThenEnded) {
    Input::InjectPointerDown({100, 300});
    Input::InjectPointerUp({100, 300});
    Frame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(100, 1300));  // origin moves to the bottom left
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_FALSE(Input::GetMouseButtonUp(0));
    EXPECT_TRUE(Input::anyKeyDown());

    // Nothing new is injected: the held-back release arrives now, and the ended touch still counts
    // for this one frame.
    Frame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    EXPECT_FALSE(Input::GetMouseButton(0));
    EXPECT_TRUE(Input::GetMouseButtonUp(0));

    Frame();
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_FALSE(Input::GetMouseButtonUp(0));
    EXPECT_FALSE(Input::anyKey());
}

TEST_F(InputTest, TouchPhasesFollowMovement) {
    Input::InjectPointerDown({10, 10});
    Frame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(0, 0));
    // A held touch without events turns Stationary.
    Frame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    // Both moves fold into one frame. The delta runs from the last frame's position, (10, 10) to
    // (30, 20), not from the first move.
    Input::InjectPointerMove({20, 15});
    Input::InjectPointerMove({30, 20});
    Frame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(20, -10));  // y up
    EXPECT_EQ(Input::mousePosition(), Vector2(30, 1580));
    // A release and a new press before one frame: the release is seen first, the press next frame.
    Input::InjectPointerUp({30, 20});
    Input::InjectPointerDown({50, 50});
    Frame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    Frame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(50, 1550));
}

// Key names ignore case: pressed as Space, released as space, queried as SPACE.
TEST_F(InputTest, KeysByNameWithEdgesOnSeparateFrames) {
    Input::InjectText("가a");
    Input::InjectKey("Space", true);
    Input::InjectKey("space", false);
    Frame();
    EXPECT_TRUE(Input::GetKeyDown("space"));
    EXPECT_TRUE(Input::GetKey("SPACE"));
    EXPECT_TRUE(Input::anyKey());
    EXPECT_EQ(Input::inputString(), "가a");
    // The release was queued before the first frame but shows only now, while the typed text
    // lasted a single frame.
    Frame();
    EXPECT_FALSE(Input::GetKey("space"));
    EXPECT_TRUE(Input::GetKeyUp("space"));
    EXPECT_EQ(Input::inputString(), "");
    Frame();
    EXPECT_FALSE(Input::GetKeyUp("space"));
    EXPECT_FALSE(Input::anyKey());
}

}  // namespace
