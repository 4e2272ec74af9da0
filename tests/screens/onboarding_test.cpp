// The onboarding overlays: the lobby's button highlight (placing, waiting for its press or any
// touch, replacing and cancelling), the update notice and the safe-area fitter.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Object.h"
#include "screens/Onboarding/OnboardingBlind.h"
#include "screens/Onboarding/SafeAreaRectTransform.h"
#include "screens/Onboarding/SnackView.h"
#include "screens/UI/LobbyView.h"
#include "screens/UI/TopView.h"
#include "tests/screens/SettingsFixture.h"
#include "tests/toolkit/LogCapture.h"
#include "toolkit/Util/ObjectUtil.h"

using Ashgrove::OnboardingBlind;
using Ashgrove::SafeAreaRectTransform;
using Ashgrove::UI::LobbyView;
using Ashgrove::UI::SnackView;
using Ashgrove::UI::TopView;
using engine::Vector2;

namespace {

// Drives the lobby's highlight overlay, the update notice and the safe-area fitter with simulated
// time and taps. SetUp loads the real lobby and takes the overlay from it; tests place their own
// buttons with MakeTarget, point the overlay at one and let its delay and fade pass before
// tapping. Which of the two got a tap shows in targetPresses and in the callback given to the
// overlay. Shown and Gone describe only the settled ends, so a check made during a fade fails
// both.
class OnboardingTest : public settings_test::SettingsTest {
protected:
    void SetUp() override {
        SettingsTest::SetUp();
        lobby = Korvane::Util::ObjectUtil::LoadAndInstantiate<LobbyView>("UI/LobbyView", nullptr);
        ASSERT_NE(lobby, nullptr);
        blind = lobby->Blind();
        ASSERT_NE(blind, nullptr);
        Frame();  // the canvases fitted to the screen
    }
    void TearDown() override {
        // The notice test stores lambdas here that refer to its own local table, so the static
        // must not keep them after the test.
        SnackView::IsChristmasLive = nullptr;
        SettingsTest::TearDown();
    }

    // A button of the given size on a canvas of its own, placed by its pivot at `pos` (screen
    // pixels from the bottom left); counts its presses.
    engine::Button* MakeTarget(Vector2 size, Vector2 pivot, Vector2 pos) {
        auto* canvasGo = engine::GameObject::CreateWith<engine::RectTransform>("TargetCanvas");
        // Below the overlay, whose order is above 15, so a shown overlay gets the tap before the
        // target does.
        canvasGo->AddComponent<engine::Canvas>()->SetSortingOrder(11);
        auto* canvasRect = static_cast<engine::RectTransform*>(canvasGo->transform());
        canvasRect->SetSizeDelta({900, 1600});
        auto* go = engine::GameObject::CreateWith<engine::RectTransform>("Target", canvasGo->transform());
        auto* rt = static_cast<engine::RectTransform*>(go->transform());
        // With both anchors in the bottom left corner of a 900 by 1600 canvas, the anchored
        // position is the screen position of the pivot.
        rt->SetAnchors({0, 0}, {0, 0});
        rt->SetPivot(pivot);
        rt->SetSizeDelta(size);
        rt->SetAnchoredPosition(pos);
        // Without a graphic that takes raycasts, a tap would pass the button by.
        go->AddComponent<engine::Image>()->raycastTarget = true;
        auto* b = go->AddComponent<engine::Button>();
        // All targets of a test share this one counter.
        b->onClick.Add([this] { ++targetPresses; });
        Frame();
        return b;
    }
    static engine::RectTransform* RectOf(engine::Component* c) {
        return static_cast<engine::RectTransform*>(c->transform());
    }
    // Taken from the screen rectangle, so it is the true centre whatever the pivot.
    static Vector2 Centre(const engine::RectTransform* r) {
        const engine::Rect s = engine::RectTransformUtility::ScreenRect(r);
        return {s.x + s.width / 2, s.y + s.height / 2};
    }
    // The overlay fully shown, or fully gone.
    bool Shown() const {
        // The frame's scale is animated as well as the alpha, so both must have arrived, the scale
        // at 1.
        return blind->Alpha() > 0.999f && blind->CVG_Group->blocksRaycasts && std::abs(blind->Scale_Target() - 1) < 1e-4f;
    }
    // Being invisible isn't enough: an overlay with alpha 0 that still blocked raycasts would
    // swallow every tap on the lobby.
    bool Gone() const { return blind->Alpha() == 0 && !blind->CVG_Group->blocksRaycasts && !blind->CVG_Group->interactable; }

    LobbyView* lobby = nullptr;
    OnboardingBlind* blind = nullptr;
    int targetPresses = 0;
};

TEST_F(OnboardingTest, TheLobbysOverlayStartsHiddenAboveTheBars) {
    EXPECT_EQ(lobby->Blind(), blind);
    EXPECT_TRUE(blind->transform()->IsChildOf(lobby->transform()));
    EXPECT_TRUE(Gone());
    EXPECT_FALSE(blind->BTN_Button->interactable());
    EXPECT_FALSE(blind->IsRunning());
    auto* canvas = blind->GetComponent<engine::Canvas>();
    ASSERT_NE(canvas, nullptr);
    EXPECT_GT(canvas->effectiveSortingOrder(), 15);  // over the bars and the settings popup
}

// The four panels and the frame must tile the screen, wherever the frame is and however large. The
// cases push it towards two corners, blow it up to 5 and shrink it to nothing.
TEST_F(OnboardingTest, PanelsCoverTheScreenExceptTheFrame) {
    struct Case {
        Vector2 pos;
        float scale;
    } cases[] = {{{0, 0}, 1}, {{200, -500}, 1}, {{-380, 700}, 1.3f}, {{430, 780}, 1}, {{0, 0}, 5}, {{100, 50}, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.pos.x << "," << c.pos.y << " x" << c.scale);
        blind->RTF_Target->SetAnchoredPosition(c.pos);
        blind->SetScale_Target(c.scale);
        const engine::RectTransform* parts[] = {blind->RTF_Left.get(), blind->RTF_Right.get(), blind->RTF_Up.get(),
                                                blind->RTF_Down.get(), blind->RTF_Target.get()};
        // Bad points are summed and checked once per case, as the grid has 70 rows of 48 points
        // and would otherwise flood the log.
        int wrong = 0;
        // The fractional start values keep the sample points off whole-pixel edges, where rounding
        // could decide the result.
        for (float y = 3.7f; y < 1600; y += 23) {
            for (float x = 2.9f; x < 900; x += 19) {
                int covering = 0;
                for (const auto* p : parts) {
                    const engine::Rect r = engine::RectTransformUtility::ScreenRect(p);
                    // Left and bottom edges count, right and top ones don't, so a point on a
                    // shared edge belongs to one part. A sum of 0 is a gap, and 2 is an overlap.
                    covering += x >= r.x && x < r.x + r.width && y >= r.y && y < r.y + r.height;
                }
                wrong += covering != 1;
            }
        }
        EXPECT_EQ(wrong, 0);
    }
}

TEST_F(OnboardingTest, TheFrameSitsOnTheTargetAndIsAtLeastTheMinimumSize) {
    struct Case {
        // Each frame axis is the size plus the margin, added once and not per side, but at least
        // 200. In the second row 300 + 24 gives 324, while 80 + 24 = 104 is raised to 200.
        Vector2 size, pivot, pos, margin, frame;
    } cases[] = {
        {{100, 60}, {.5f, .5f}, {450, 800}, {0, 0}, {200, 200}},    // small: the minimum on both axes
        {{300, 80}, {0, 1}, {40, 1500}, {24, 24}, {324, 200}},      // top-left pivot, margin added
        {{500, 260}, {1, 0}, {880, 120}, {10, 0}, {510, 260}},      // large, bottom-right pivot
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.size.x << "x" << c.size.y);
        blind->_targetMargin = c.margin;
        engine::Button* target = MakeTarget(c.size, c.pivot, c.pos);
        blind->Appear(RectOf(target), [] {});
        // The overlay waits before it fades in: after 0.9 seconds nothing may show, and by 1.4 it
        // must be complete. A change to its timing has to keep within these two marks.
        Seconds(0.9);
        EXPECT_TRUE(Gone());  // still waiting before it appears
        Seconds(0.5);
        EXPECT_TRUE(Shown());
        EXPECT_TRUE(blind->BTN_Button->interactable());
        const engine::Rect frame = engine::RectTransformUtility::ScreenRect(blind->RTF_Target.get());
        EXPECT_NEAR(frame.width, c.frame.x, 0.01f);
        EXPECT_NEAR(frame.height, c.frame.y, 0.01f);
        // The pivots differ so that a frame placed on the pivot instead of the centre is caught.
        // In the second row the pivot is at 40, 1500 but the centre at 190, 1460.
        const Vector2 want = Centre(RectOf(target)), got = Centre(blind->RTF_Target.get());
        EXPECT_NEAR(got.x, want.x, 0.01f);
        EXPECT_NEAR(got.y, want.y, 0.01f);
        // Cancelled before the target is destroyed, so the overlay isn't left pointing at a dead
        // object.
        blind->CancelAppear();
        // Destroys the canvas that MakeTarget created, and the button with it.
        engine::Object::DestroyImmediate(target->transform()->parent()->gameObject());
    }
}

TEST_F(OnboardingTest, ThePressShowsTheAppleCounterThenRunsTheCallbackOnce) {
    TopView* top = TopView::Instance();
    ASSERT_NE(top, nullptr);
    top->Show();
    // The counter must start hidden, or appleFirst would be true without the overlay having done
    // anything.
    ASSERT_FALSE(top->_appleHud->gameObject()->activeSelf());
    engine::Button* target = MakeTarget({160, 160}, {.5f, .5f}, {700, 300});
    int calls = 0;
    bool appleFirst = false;
    lobby->ShowButtonOnboarding(RectOf(target), [&] {
        ++calls;
        // Read inside the callback, because a check after the tap couldn't tell which of the two
        // came first.
        appleFirst = top->_appleHud->gameObject()->activeSelf();
    });
    Seconds(1.5);
    ASSERT_TRUE(Shown());
    TapAt({40, 1500});  // on the bar's settings button, outside the frame: the dark panels take it
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(top->gameObject()->activeSelf());
    Tap(target);  // on the frame: the overlay's own button, not the target under it
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(appleFirst);
    // The tap went to the overlay's button, so the target's own click doesn't fire; whatever the
    // press should do has to be in the callback.
    EXPECT_EQ(targetPresses, 0);
    Seconds(0.5);
    EXPECT_TRUE(Gone());
    EXPECT_FALSE(blind->IsRunning());
    EXPECT_EQ(blind->Target(), nullptr);
    Tap(target);  // the overlay is gone: the target is pressed again
    EXPECT_EQ(targetPresses, 1);
    EXPECT_EQ(calls, 1);
}

TEST_F(OnboardingTest, WithoutACallbackAnyTouchDismissesIt) {
    engine::Button* target = MakeTarget({240, 120}, {.5f, .5f}, {450, 800});
    engine::Button* other = MakeTarget({200, 200}, {.5f, .5f}, {150, 200});
    blind->Appear(RectOf(target), nullptr);
    Seconds(1.5);
    ASSERT_TRUE(Shown());
    // With no callback there is no button to press, and a touch anywhere closes the overlay, here
    // one on a button far from the frame.
    EXPECT_FALSE(blind->BTN_Button->interactable());
    Tap(other);
    EXPECT_EQ(targetPresses, 0);  // neither button under the overlay was pressed
    Seconds(0.5);
    EXPECT_TRUE(Gone());
    EXPECT_FALSE(blind->IsRunning());
}

TEST_F(OnboardingTest, NullTargetsReplacementsAndCancelling) {
    engine::Button* first = MakeTarget({200, 200}, {.5f, .5f}, {200, 300});
    engine::Button* second = MakeTarget({200, 200}, {.5f, .5f}, {700, 1300});

    // ADD_FAILURE in the callback turns any call into a test failure. Further down it marks the
    // actions that were replaced or cancelled.
    blind->Appear(nullptr, [] { ADD_FAILURE() << "a null target has nothing to press"; });
    Seconds(1.5);
    EXPECT_TRUE(Gone());
    EXPECT_FALSE(blind->IsRunning());

    // Shown, then a null target: the overlay must not stay up with nothing to dismiss it.
    blind->Appear(RectOf(first), [] { ADD_FAILURE() << "replaced"; });
    Seconds(1.5);
    ASSERT_TRUE(Shown());
    blind->Appear(nullptr, {});
    EXPECT_TRUE(Gone());
    EXPECT_FALSE(blind->BTN_Button->interactable());

    // A new highlight replaces a running one: only the new press counts.
    int seconds = 0;
    blind->Appear(RectOf(first), [] { ADD_FAILURE() << "replaced"; });
    // Half a second is still inside the waiting time, so the first highlight is replaced before it
    // was ever visible.
    Seconds(0.5);
    blind->Appear(RectOf(second), [&] { ++seconds; });
    Seconds(1.5);
    ASSERT_TRUE(Shown());
    const Vector2 at = Centre(blind->RTF_Target.get()), want = Centre(RectOf(second));
    EXPECT_NEAR(at.x, want.x, 0.01f);
    EXPECT_NEAR(at.y, want.y, 0.01f);
    Tap(second);
    EXPECT_EQ(seconds, 1);

    // Cancelled while waiting for its press: hidden at once, its action never runs.
    Seconds(0.5);
    blind->Appear(RectOf(first), [] { ADD_FAILURE() << "cancelled"; });
    Seconds(1.5);
    blind->CancelAppear();
    EXPECT_TRUE(Gone());
    EXPECT_FALSE(blind->IsRunning());
    Tap(first);
    // This is the tap on first just above, and it shows that the cancelled overlay no longer
    // blocks. The earlier tap on second was taken by the overlay and never counted here.
    EXPECT_EQ(targetPresses, 1);
}

TEST_F(OnboardingTest, NoticeShowsItsContentOnceAndGoesAfterItsHideClip) {
    struct Case {
        bool christmasLive;
        // A live Christmas event gives the "coming soon" content, otherwise the update content
        // appears.
        bool comingSoon;
    } cases[] = {{true, true}, {false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.christmasLive);
        SnackView::IsChristmasLive = [&] { return c.christmasLive; };
        auto* notice = Korvane::Util::ObjectUtil::LoadAndInstantiate<SnackView>("UI/SnackView", nullptr);
        ASSERT_NE(notice, nullptr);
        EXPECT_FALSE(notice->gameObject()->activeSelf());  // hidden until shown
        int hides = 0, otherHides = 0;
        notice->Show([&] { ++hides; });
        // The answer is flipped before the second Show. Had that call not been ignored, the
        // content would change and the checks below would fail.
        SnackView::IsChristmasLive = [&] { return !c.christmasLive; };
        notice->Show([&] { ++otherHides; });  // ignored until Hide
        EXPECT_TRUE(notice->gameObject()->activeSelf());
        EXPECT_EQ(notice->GO_ComingSoon->activeSelf(), c.comingSoon);
        EXPECT_EQ(notice->GO_Update->activeSelf(), !c.comingSoon);
        EXPECT_EQ(notice->GO_UpdateDesc->activeSelf(), !c.comingSoon);
        if (!c.comingSoon) {
            EXPECT_TRUE(notice->BTN_Update_AOS->gameObject()->activeSelf());
            EXPECT_FALSE(notice->BTN_Update_IOS->gameObject()->activeSelf());
        }
        Seconds(0.5);
        Tap(notice->BTN_Update_AOS);  // does nothing in code
        EXPECT_TRUE(notice->IsShown());
        Tap(notice->BTN_Close);
        // The callback runs on the press itself, while the notice is still visible and playing its
        // hide clip.
        EXPECT_EQ(hides, 1);
        EXPECT_TRUE(notice->gameObject()->activeSelf());  // the hide clip plays first
        Seconds(0.5);
        EXPECT_FALSE(notice->gameObject()->activeSelf());
        // Hiding a notice that is already hidden must not report a second time.
        notice->Hide();
        EXPECT_EQ(hides, 1);
        EXPECT_EQ(otherHides, 0);
        engine::Object::DestroyImmediate(notice->gameObject());
    }
}

TEST_F(OnboardingTest, SafeAreaFitterAnchorsToTheSafeArea) {
    struct Case {
        engine::Rect safe;
        // The anchors are the safe rectangle's edges divided by the screen size. In the second
        // case, 100 / 1600 = 0.0625 and 1500 / 1600 = 0.9375; in the third, 45 / 900 = 0.05 and
        // 855 / 900 = 0.95.
        Vector2 min, max;
    } cases[] = {{{0, 0, 900, 1600}, {0, 0}, {1, 1}},
                 {{0, 100, 900, 1400}, {0, 0.0625f}, {1, 0.9375f}},
                 {{45, 0, 810, 1520}, {0.05f, 0}, {0.95f, 0.95f}}};
    for (const auto& c : cases) {
        engine::Screen::SetSafeArea(c.safe);
        auto* parent = engine::GameObject::CreateWith<engine::RectTransform>("Screen");
        auto* go = engine::GameObject::CreateWith<engine::RectTransform>("Fitted", parent->transform());
        // Kept inactive until _rectTF is set, so that the fitter doesn't start without its
        // rectangle.
        go->SetActive(false);
        auto* fitter = go->AddComponent<SafeAreaRectTransform>();
        fitter->_rectTF = static_cast<engine::RectTransform*>(go->transform());
        go->SetActive(true);
        const auto* rt = static_cast<engine::RectTransform*>(go->transform());
        EXPECT_NEAR(rt->anchorMin().x, c.min.x, 1e-5f);
        EXPECT_NEAR(rt->anchorMin().y, c.min.y, 1e-5f);
        EXPECT_NEAR(rt->anchorMax().x, c.max.x, 1e-5f);
        EXPECT_NEAR(rt->anchorMax().y, c.max.y, 1e-5f);
    }
    engine::Screen::SetSize(engine::Screen::kVirtualWidth, engine::Screen::kVirtualHeight);

    toolkit_test::LogCapture log;
    auto* parent = engine::GameObject::Create("Holder");
    // Here _rectTF stays unset on an active object. The fitter must log this, and the message
    // names the parent, Holder, not the fitter's own object.
    engine::GameObject::Create("Fitter", parent->transform())->AddComponent<SafeAreaRectTransform>();
    EXPECT_TRUE(log.Contains("SafeAreaRectTransform Holder RectTransform이 null입니다."))
        << testing::PrintToString(log.Texts());
}

}  // namespace
