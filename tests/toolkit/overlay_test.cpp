// The toast notice and the busy indicator, on the shipped templates and settings.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/ui/UI.h"
#include "tests/toolkit/LogCapture.h"
#include "tests/toolkit/ToolkitUiFixture.h"
#include "toolkit/Util/STM/SimpleToastMessage.h"
#include "toolkit/Util/SimpleLoading.h"

using namespace engine;
using Korvane::Util::SimpleLoading;
using Korvane::Util::SimpleLoadingSettings;
using Korvane::Util::SimpleLoadingView;
using Korvane::Util::STM::SimpleToastMessage;
using toolkit_test::LogCapture;

namespace {

// Both overlays are reached through static functions, so a view or a running toast would carry
// over from one test to the next; resetting them on both sides of each test prevents that. Time
// moves only when a test calls Frame, in steps of 1/16 s.
class OverlayTest : public toolkit_test::ToolkitUiTest {
protected:
    void SetUp() override {
        ToolkitUiTest::SetUp();
        SimpleToastMessage::ResetForTests();
        SimpleLoading::ResetForTests();
    }
    void TearDown() override {
        // The reverse of SetUp: the overlays are reset while the base fixture is still in place.
        SimpleToastMessage::ResetForTests();
        SimpleLoading::ResetForTests();
        ToolkitUiTest::TearDown();
    }
    // This and ToastAlpha dereference the view, which stays null until a toast with text has been
    // shown, so call them only after such a Show.
    static Vector2 ToastPos() { return SimpleToastMessage::View()->ItemView()->_rtfSelf->anchoredPosition(); }
    static float ToastAlpha() { return SimpleToastMessage::View()->ItemView()->_canvasGroup->alpha; }
};

TEST_F(OverlayTest, ToastSlidesInHoldsAndSlidesOut) {
    int done = 0;
    SimpleToastMessage::Show("PLAY TO UNLOCK", [&] { ++done; });
    auto* view = SimpleToastMessage::View();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->Canvas()->sortingOrder(), 20);
    EXPECT_EQ(view->ItemView()->_tmpMessage->text(), "PLAY TO UNLOCK");
    // Frame by frame (1/16 s): fade-in over four frames, starting at progress 0.
    struct Sample {
        // Counted from Show, not from the previous sample.
        int frame;
        // A negative y means the position is not checked for that sample; the test fixes the alpha
        // halfway through a slide but not the exact height.
        float y, alpha;
    };
    // Frames 0 to 4 fade in, 4 to 36 hold for two seconds, and 36 to 40 fade out. Frame 38 is
    // halfway through the fade-out, so alpha is 0.5, and frame 39 leaves a quarter.
    const std::vector<Sample> samples = {
        {0, 0, 0}, {2, -1, 0.5f}, {4, 50, 1}, {20, 50, 1}, {36, 50, 1}, {38, -1, 0.5f}, {39, -1, 0.25f}};
    int at = 0;
    for (const auto& s : samples) {
        // Advances by the difference only: 0, 2, 2, 16, 16, 2 and 1 frames. The first sample
        // therefore reads the state that Show itself left.
        Frame(s.frame - at);
        at = s.frame;
        SCOPED_TRACE(s.frame);
        if (s.y >= 0) {
            EXPECT_FLOAT_EQ(ToastPos().y, s.y);
        }
        EXPECT_FLOAT_EQ(ToastAlpha(), s.alpha);
        EXPECT_EQ(done, 0);
    }
    // At frame 39 the toast has left its resting height of 50 but has not reached the end at 120.
    EXPECT_GT(ToastPos().y, 50);
    Frame(1);  // 2.5 s in all
    EXPECT_EQ(done, 1);
    EXPECT_FLOAT_EQ(ToastPos().y, 120);
    EXPECT_FLOAT_EQ(ToastAlpha(), 0);
    // Another 40 frames, a full toast's length, show that the callback is not run a second time.
    Frame(40);
    EXPECT_EQ(done, 1);
}

TEST_F(OverlayTest, NewToastReplacesTheCurrentOneAtOnce) {
    int first = 0, second = 0;
    SimpleToastMessage::Show("", [&] { ++first; });  // ignored, and builds nothing
    EXPECT_EQ(SimpleToastMessage::View(), nullptr);
    SimpleToastMessage::Show("NOT ENOUGH COINS", [&] { ++first; });
    Frame(16);  // 1 s in
    SimpleToastMessage::Show("닉네임이 변경되었습니다.", [&] { ++second; });
    EXPECT_FLOAT_EQ(ToastAlpha(), 0);  // restarted from the fade-in
    EXPECT_FLOAT_EQ(ToastPos().y, 0);
    EXPECT_EQ(SimpleToastMessage::View()->ItemView()->_tmpMessage->text(), "닉네임이 변경되었습니다.");
    // The full 40 frames count from the second Show. Had the first toast's clock carried on, the
    // end would have come after 24.
    Frame(39);
    EXPECT_EQ(second, 0);
    Frame(1);
    EXPECT_EQ(second, 1);
    // Leaves time for a late callback of the replaced toast; replacing a toast drops its callback
    // instead of running it.
    Frame(40);
    EXPECT_EQ(first, 0);
}

TEST_F(OverlayTest, MissingSettingsOrTemplateLogAndShowNothing) {
    LogCapture log;
    // The fixture folder lacks the overlay settings and view template. Unloading afterwards
    // matters, because copies already in memory could still be found.
    Paths::SetResourcePath(std::string(ASHGROVE_FIXTURE_DIR) + "/resources");
    Resources::UnloadAll();
    int called = 0;
    SimpleToastMessage::Show("X", [&] { ++called; });
    SimpleToastMessage::Show("X", [&] { ++called; });  // tries again
    SimpleLoading::ShowPartsOfScreen();
    SimpleLoading::HidePartsOfScreen();
    SimpleLoading::ShowFullOfScreen([&] { ++called; });  // no view: called at once
    // 60 frames are 3.75 s, longer than a toast lasts, so the single call counted below comes from
    // ShowFullOfScreen and not from either toast.
    Frame(60);
    EXPECT_EQ(called, 1);
    EXPECT_FALSE(SimpleLoading::IsVisiblePartsOfScreen());
    // Each failed toast logs again, as does each failed attempt to build the loading view, while
    // the missing loading settings are reported once.
    EXPECT_EQ(log.Texts(), (std::vector<std::string>{
                               "[SimpleToastMessage.Init] 셋팅 파일을 로드하지 못했습니다.",
                               "[SimpleToastMessage.Init] 셋팅 파일을 로드하지 못했습니다.",
                               "[SimpleLoading.InitSettings] 셋팅 파일을 로드하지 못했습니다.",
                               "[SimpleLoading.InitView] 뷰 프리팹을 로드하지 못했습니다.",
                               "[SimpleLoading.InitView] 뷰 프리팹을 로드하지 못했습니다.",
                               "[SimpleLoading.InitView] 뷰 프리팹을 로드하지 못했습니다.",
                           }));
}

TEST_F(OverlayTest, BusyIndicatorHasNoShowCount) {
    EXPECT_FALSE(SimpleLoading::IsVisiblePartsOfScreen());  // no view yet
    SimpleLoading::ShowPartsOfScreen();
    SimpleLoading::ShowPartsOfScreen();
    SimpleLoadingView* view = SimpleLoading::View();
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->_partsOfScreen.Self->activeSelf());
    EXPECT_NE(view->_partsOfScreen.Thumbnail->sprite(), nullptr);  // the generated ring
    // One hide undoes both shows, so callers that overlap must not expect the indicator to stay
    // until the last of them hides it.
    SimpleLoading::HidePartsOfScreen();
    EXPECT_FALSE(SimpleLoading::IsVisiblePartsOfScreen());
    EXPECT_FALSE(view->_partsOfScreen.Self->activeSelf());
    SimpleLoading::HidePartsOfScreen();  // harmless
    EXPECT_FALSE(SimpleLoading::IsVisiblePartsOfScreen());
}

TEST_F(OverlayTest, BusyIconTurnsClockwiseWithinOneTurn) {
    auto settings = std::make_shared<SimpleLoadingSettings>();
    settings->_partsOfScreen.DirectingSpeed = 2;
    SimpleLoading::Init();
    SimpleLoadingView* view = SimpleLoading::View();
    ASSERT_NE(view, nullptr);
    // Replaces the settings that the static Init gave the view, so the angles below depend on the
    // speed of 2 set here and not on the shipped value.
    view->Init(settings);
    view->ShowPartsOfScreen();
    Frame(2);  // 0.125 s at two turns per second: -90 degrees
    EXPECT_FLOAT_EQ(view->IconAngle(), -90);
    const float z = view->_partsOfScreen.ThumbnailRtf->localEulerAngles().z;
    // The same rotation read back as an Euler angle: -90 becomes 270.
    EXPECT_NEAR(z, 270, 1e-3);
    // Each frame turns the icon 45 degrees, so 200 frames make 25 turns, enough to show that the
    // angle wraps instead of growing.
    for (int i = 0; i < 200; ++i) {
        Frame();
        ASSERT_GE(view->IconAngle(), -360);
        ASSERT_LE(view->IconAngle(), 0);
    }
    view->HidePartsOfScreen();
    view->ShowPartsOfScreen();  // from angle 0 again; the first step runs at once with this frame's time
    // One frame's step is 1/16 * 2 * 360 = 45 degrees, so the angle is -45 straight after showing.
    EXPECT_FLOAT_EQ(view->IconAngle(), static_cast<float>(-kDt * 2 * 360));
}

TEST_F(OverlayTest, FullCoverFadesAndBlocksTheBusyIndicator) {
    std::string calls;
    SimpleLoading::ShowPartsOfScreen();
    SimpleLoading::ShowFullOfScreen([&] { calls += "in;"; });
    SimpleLoadingView* view = SimpleLoading::View();
    EXPECT_FALSE(SimpleLoading::IsVisiblePartsOfScreen());  // hidden first
    SimpleLoading::ShowPartsOfScreen();                     // refused under the cover
    EXPECT_FALSE(SimpleLoading::IsVisiblePartsOfScreen());
    Frame(2);
    EXPECT_FLOAT_EQ(view->_fullOfScreen.CanvasGroup->alpha, 0.5f);
    // Hiding during the fade-in: its callback runs now, the fade-out starts from the current alpha.
    SimpleLoading::HideFullOfScreen([&] { calls += "out;"; });
    // Cutting the fade-in short still runs its callback, once and before the fade-out's, so code
    // waiting for the cover is not left hanging.
    EXPECT_EQ(calls, "in;");
    EXPECT_FLOAT_EQ(view->_fullOfScreen.CanvasGroup->alpha, 0.5f);
    Frame(2);
    // The fade-out takes its full four frames from the lower start: halfway through, 0.5 has
    // dropped to 0.25. At the fade-in's rate it would already be 0.
    EXPECT_FLOAT_EQ(view->_fullOfScreen.CanvasGroup->alpha, 0.25f);
    Frame(3);
    EXPECT_EQ(calls, "in;out;");
    EXPECT_FALSE(view->_fullOfScreen.Self->activeSelf());
    SimpleLoading::HideFullOfScreen([&] { calls += "again;"; });  // already hidden: at once
    EXPECT_EQ(calls, "in;out;again;");
}

}  // namespace
