// The small UI widgets that templates carry: the press-firing button, the safe-area fitter, the
// click bounce, the address button, the paging scroll view, the fit-in scaler and the spinner.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/resources/Template.h"
#include "engine/render/Screen.h"
#include "engine/ui/UI.h"
#include "tests/toolkit/LogCapture.h"
#include "tests/toolkit/ToolkitUiFixture.h"
#include "toolkit/UI/FastButton.h"
#include "toolkit/UI/SnapScrollView.h"
#include "toolkit/UI/UISimpleRectMatchScaler.h"
#include "toolkit/UI/UISimpleRotation.h"
#include "toolkit/UI/Util/SafeAreaFitter.h"
#include "toolkit/UIv2/SimpleClickAnimation.h"
#include "toolkit/UIv2/SimpleOpenURLBtn.h"
#include "toolkit/Util/SimpleTF/SimpleTransformer.h"
#include "toolkit/Util/SimpleTF/SimpleTransformer2.h"

using namespace engine;
using Korvane::UI::FastButton;
using Korvane::UI::SnapScrollView;
using Korvane::UI::UISimpleRectMatchScaler;
using Korvane::UI::UISimpleRotation;
using Korvane::UI::Util::SafeAreaFitter;
using Korvane::UIv2::SimpleClickAnimation;
using Korvane::UIv2::SimpleOpenURLBtn;
using toolkit_test::LogCapture;

namespace {

// Shared fixture for the widget tests. It fixes a 900 x 1600 screen with a canvas on it, and
// clears the input, pointer, screen and URL opener state that lives in statics and would otherwise
// carry over from one test to the next. The expected timings in these tests rest on a frame of
// 0.0625 s, so 4 frames are 0.25 s and 8 are 0.5 s.
class WidgetsTest : public toolkit_test::ToolkitUiTest {
protected:
    void SetUp() override {
        ToolkitUiTest::SetUp();
        // Panel converts its y with a literal 1600, so the height set here and that constant have
        // to change together. The fractions expected in the safe-area tests also count on this
        // size.
        Screen::SetSize(900, 1600);
        Input::Reset();
        EventSystem::ResetPointers();
        auto* go = GameObject::CreateWith<RectTransform>("Canvas");
        go->AddComponent<CanvasScaler>();
        go->AddComponent<Canvas>();
        canvas = go->transform();
    }
    void TearDown() override {
        // The openers installed by the tests are lambdas holding references to local vectors. An
        // empty function takes them out again, so the static opener does not keep pointing at a
        // vector whose test has ended.
        SimpleOpenURLBtn::SetUrlOpener({});
        Input::Reset();
        EventSystem::ResetPointers();
        // The screen size is static too, so it is put back for tests that do not use this fixture.
        // The base TearDown comes last, mirroring SetUp, where the base goes first.
        Screen::SetSize(Screen::kVirtualWidth, Screen::kVirtualHeight);
        ToolkitUiTest::TearDown();
    }
    static RectTransform* Rect(GameObject* go) { return static_cast<RectTransform*>(go->transform()); }
    // A raycast-target panel at a top-left pixel rect of the screen.
    static GameObject* Panel(const char* name, Transform* parent, float x, float y, float w, float h) {
        auto* go = GameObject::CreateWith<RectTransform>(name, parent);
        RectTransform* rt = Rect(go);
        rt->SetAnchors({0, 1}, {0, 1});
        // With the pivot in the top-left corner, the position set below is the position of that
        // corner, whatever the size is.
        rt->SetPivot({0, 1});
        rt->SetSizeDelta({w, h});
        // The y argument counts down from the top of the screen, while the transform's y counts up
        // from the bottom. A panel with y 100 and height 100 therefore has its top edge at 1500
        // and its bottom edge at 1400, and a pointer at y 150, also counted from the top, hits its
        // middle.
        rt->SetPosition({x, 1600 - y, 0});
        go->AddComponent<Image>();
        return go;
    }
    // Press and release are given a frame each, so a tap takes two frames and the press is handled
    // in the first one. Tests that count the time between taps have to include both.
    static void Tap(float x, float y) {
        Input::InjectPointerDown({x, y});
        Frame();
        Input::InjectPointerUp({x, y});
        Frame();
    }
    Transform* canvas = nullptr;
};

// ---------------------------------------------------------------- FastButton

TEST_F(WidgetsTest, FastButtonFiresOnPressAtMostEveryHalfSecond) {
    auto* button = Panel("Fast", canvas, 100, 100, 200, 100)->AddComponent<FastButton>();
    int clicks = 0;
    button->onClick += [&] { ++clicks; };

    // The first press, right after start-up, fires at once, before the release.
    Input::InjectPointerDown({150, 150});
    // This frame handles the press and starts the half-second guard. It is frame 1 for the timings
    // that follow.
    Frame();
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(button->currentState(), Selectable::State::Pressed);
    Input::InjectPointerUp({150, 150});
    Frame();
    EXPECT_EQ(clicks, 1);  // the release adds nothing

    // The release took frame 2 and these are frames 3 and 4, so the press of the next tap is
    // handled in frame 5, four frames or 0.25 s after the first.
    Frame(2);
    Tap(150, 150);  // 0.25 s after the first: guarded
    EXPECT_EQ(clicks, 1);
    Frame(2);
    // The press lands in frame 9, eight frames after the first, so a gap of exactly 0.5 s is
    // enough. It also shows that the refused tap in frame 5 did not restart the wait, since only
    // 0.25 s have gone by since then.
    Tap(150, 150);  // 0.5 s after the first
    EXPECT_EQ(clicks, 2);

    // Press runs the same guard; a button that cannot be pressed never fires.
    button->Press();
    EXPECT_EQ(clicks, 2);
    // Eight more frames let the guard run out, so the refusals that follow are due to the button
    // not being interactable and not to the time.
    Frame(8);
    button->SetInteractable(false);
    Tap(150, 150);
    button->Press();
    EXPECT_EQ(clicks, 2);
    button->SetInteractable(true);
    // Fires at once, because the attempts made while the button was not interactable did not start
    // a new wait.
    button->Press();
    EXPECT_EQ(clicks, 3);
}

// ---------------------------------------------------------------- SafeAreaFitter

TEST_F(WidgetsTest, SafeAreaAnchorsInsideAndOutside) {
    using A = SafeAreaFitter::AreaType;
    // A 900 x 1600 screen with a 60 px notch band at the top, 60 px at the bottom and 30 px sides.
    const engine::Rect safe{30, 60, 840, 1480};
    // The safe rect is measured from the bottom-left corner, so its far edges are origin plus
    // size: 30 + 840 = 870 on the right and 60 + 1480 = 1540 at the top. Dividing by the screen
    // size turns the edges into anchor fractions.
    const float l = 30.0f / 900, r = 870.0f / 900, b = 60.0f / 1600, t = 1540.0f / 1600;
    struct Case {
        A type;
        bool outer;
        Vector2 mn, mx;
    };
    // Inside, each chosen side moves its anchor to the safe edge and the other sides stay at the
    // screen border. Outside, a single side gives the strip between the screen border and the safe
    // edge, two sides of different axes give the corner where their strips meet, and both sides of
    // one axis give the same span as inside. Flags can be combined with the bit operator.
    const Case cases[] = {
        {A::Vertical, false, {0, b}, {1, t}},
        {A::Top, false, {0, 0}, {1, t}},
        {A::Horizontal | A::Bottom, false, {l, b}, {r, 1}},
        {A::None, false, {0, 0}, {1, 1}},
        {A::Top, true, {0, t}, {1, 1}},  // the strip above the safe area, full width
        {A::Bottom, true, {0, 0}, {1, b}},
        {A::Vertical, true, {0, b}, {1, t}},
        {A::Left, true, {0, 0}, {l, 1}},
        {A::Right | A::Top, true, {r, t}, {1, 1}},
        {A::Horizontal, true, {l, 0}, {r, 1}},
    };
    for (const Case& c : cases) {
        Vector2 mn, mx;
        SafeAreaFitter::CalcAnchors(safe, 900, 1600, c.type, c.outer, mn, mx);
        // Several rows share a type and differ in the outer flag, so a failure message has to name
        // both.
        SCOPED_TRACE(testing::Message() << static_cast<int>(c.type) << (c.outer ? " outer" : " inner"));
        EXPECT_FLOAT_EQ(mn.x, c.mn.x);
        EXPECT_FLOAT_EQ(mn.y, c.mn.y);
        EXPECT_FLOAT_EQ(mx.x, c.mx.x);
        EXPECT_FLOAT_EQ(mx.y, c.mx.y);
    }
}

TEST_F(WidgetsTest, SafeAreaFitterRefitsOnlyWhenTheAreaOrScreenChanges) {
    Screen::SetSafeArea({0, 80, 900, 1440});
    auto* go = GameObject::CreateWith<RectTransform>("Safe", canvas);
    go->AddComponent<SafeAreaFitter>();  // Vertical, inside: fitted at creation
    RectTransform* rt = Rect(go);
    // 80 / 1600 = 0.05 for the lower edge and (80 + 1440) / 1600 = 0.95 for the upper one.
    EXPECT_FLOAT_EQ(rt->anchorMin().y, 0.05f);
    EXPECT_FLOAT_EQ(rt->anchorMax().y, 0.95f);

    // Anchors that the fitter would never choose for this area act as a marker: a refit in the
    // next two frames would put 0.05 back.
    rt->SetAnchors({0, 0}, {1, 1});
    Frame(2);
    EXPECT_FLOAT_EQ(rt->anchorMin().y, 0);  // same area: left alone

    Screen::SetSafeArea({0, 160, 900, 1360});
    Frame();
    // 160 / 1600 = 0.1, while the upper edge stays at (160 + 1360) / 1600 = 0.95. The marker
    // anchors are gone, which proves that the change of area caused a refit.
    EXPECT_FLOAT_EQ(rt->anchorMin().y, 0.1f);
    EXPECT_FLOAT_EQ(rt->anchorMax().y, 0.95f);

    // Same area in pixels on a taller screen: other fractions.
    Screen::SetSize(900, 3200);
    Screen::SetSafeArea({0, 160, 900, 1360});
    Frame();
    // The divisor is now 3200, which gives 160 / 3200 = 0.05 and 1520 / 3200 = 0.475. Comparing
    // the pixel rect alone would miss this case, so the screen size has to be part of the check.
    EXPECT_FLOAT_EQ(rt->anchorMin().y, 0.05f);
    EXPECT_FLOAT_EQ(rt->anchorMax().y, 0.475f);
}

// ---------------------------------------------------------------- SimpleClickAnimation

TEST_F(WidgetsTest, ClickBounceFollowsTheCurveAndRestoresTheScale) {
    auto* go = Panel("Bouncy", canvas, 100, 100, 200, 100);
    auto* button = go->AddComponent<Button>();
    // A base scale other than 1 shows that the curve multiplies the object's own scale and does
    // not replace it, and that the end of the bounce returns to 2 and not to 1.
    go->transform()->SetLocalScale({2, 2, 2});
    auto* anim = go->AddComponent<SimpleClickAnimation>();
    ASSERT_EQ(anim->_curve.length(), 3);
    EXPECT_NEAR(anim->_curve.Evaluate(0.2984212f), 1.200003f, 1e-5);

    button->Press();
    EXPECT_TRUE(anim->IsPlaying());
    for (int frame = 1; frame < 4; ++frame) {
        Frame();
        // The bounce lasts 0.25 s, or four frames, so frames 1 to 3 sample the curve at 0.25, 0.5
        // and 0.75. The fourth frame is left out of the loop because it ends the bounce.
        const float expected = 2 * anim->_curve.Evaluate(frame * 0.0625f / 0.25f);
        EXPECT_FLOAT_EQ(go->transform()->localScale().x, expected) << frame;
    }
    // After the third frame the scale is still above its base, so the exact 2 found one frame
    // later comes from the end of the bounce.
    EXPECT_GT(go->transform()->localScale().x, 2.0f);
    Frame();
    EXPECT_EQ(go->transform()->localScale(), Vector3(2, 2, 2));
    EXPECT_FALSE(anim->IsPlaying());

    // Disabled half-way: the bounce stops, and enabling puts the scale back.
    button->Press();
    Frame();
    go->SetActive(false);
    EXPECT_FALSE(anim->IsPlaying());
    // Disabling leaves the object at its half-way scale; the base scale returns in the enable
    // step. Code that reads the scale of a disabled object can therefore see a bounced value.
    EXPECT_NE(go->transform()->localScale(), Vector3(2, 2, 2));
    go->SetActive(true);
    EXPECT_EQ(go->transform()->localScale(), Vector3(2, 2, 2));
    go->SetActive(false);
    // A click reported while the object is inactive must not start a bounce, since no frame would
    // carry it to its end.
    anim->OnClickButton(button);
    EXPECT_FALSE(anim->IsPlaying());
}

TEST_F(WidgetsTest, ClickBounceFindsAButtonAddedAfterIt) {
    auto* go = Panel("Late", canvas, 100, 100, 200, 100);
    auto* anim = go->AddComponent<SimpleClickAnimation>();
    go->AddComponent<Button>();
    // The animation was added before the button existed, so it cannot have found it at that
    // moment. This frame gives it the chance to look again before the tap.
    Frame();
    Tap(150, 150);
    EXPECT_TRUE(anim->IsPlaying());
}

// ---------------------------------------------------------------- SimpleOpenURLBtn

TEST_F(WidgetsTest, UrlButtonOpensItsAddressForItsOwnButtonOnly) {
    std::vector<std::string> opened;
    SimpleOpenURLBtn::SetUrlOpener([&](const std::string& url) { opened.push_back(url); });
    auto* mine = Panel("Mine", canvas, 100, 100, 200, 100)->AddComponent<Button>();
    auto* other = Panel("Other", canvas, 400, 100, 200, 100)->AddComponent<Button>();
    auto* opener = GameObject::Create("Opener")->AddComponent<SimpleOpenURLBtn>();
    opener->_url = "https://example.org/ashgrove";
    // Both fields are filled in after AddComponent and before the first frame, so the component
    // has to hook up its button later than at creation.
    opener->_button = mine;
    Frame();
    Tap(150, 150);
    Tap(450, 150);
    // The handler compares the button it is given with its own, so a foreign button and a null one
    // open nothing even when it is called directly.
    opener->OnClickButton_OpenUrlEvent(other);
    opener->OnClickButton_OpenUrlEvent(nullptr);
    EXPECT_EQ(opened, std::vector<std::string>{"https://example.org/ashgrove"});
    opener->_url.clear();
    // With an empty address the click is still delivered, but the opener is not called, so the
    // count stays at the one address from before.
    mine->Press();
    EXPECT_EQ(opened.size(), 1u);

    // Without a desktop window the default only logs the address.
    SimpleOpenURLBtn::SetUrlOpener({});
    LogCapture log;
    SimpleOpenURLBtn::OpenURL("https://example.org/help");
    EXPECT_EQ(log.Texts(), std::vector<std::string>{"[SimpleOpenURLBtn.OpenURL] url: https://example.org/help"});
}

TEST_F(WidgetsTest, UrlButtonOpensOnlyAbsoluteWebAddresses) {
    std::vector<std::string> opened;
    SimpleOpenURLBtn::SetUrlOpener([&](const std::string& url) { opened.push_back(url); });
    // An address opens when it has an http or https scheme in any letter case, two slashes and a
    // host; a port, a bracketed IPv6 host, a query and a fragment are allowed. Refused are other
    // schemes, relative forms, a missing host, a user part, a host that begins with a dash, and
    // text with a space, a line break, a quote, a backtick or a non-ASCII character.
    const struct {
        const char* url;
        bool opens;
    } cases[] = {
        {"https://example.org/ashgrove?q=1&r=2#top", true},
        {"http://example.org", true},
        {"HTTPS://Example.ORG/Path", true},
        {"https://[2001:db8::1]:8443/x", true},
        {"https://example.org:8080", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"--help", false},
        {"-https://example.org", false},
        {"ssh://example.org", false},
        {"mailto:someone@example.org", false},
        {"//example.org/relative", false},
        {"example.org", false},
        {"https:example.org", false},
        {"https://", false},
        {"https:///etc/passwd", false},
        {"https://-oProxyCommand=x/", false},
        {"https://user@example.org", false},
        {" https://example.org", false},
        {"https://example.org/a b", false},
        {"https://example.org/\n--help", false},
        {"https://example.org/`reboot`", false},
        {"https://example.org/\"x\"", false},
        {"https://例え.jp", false},
        {"", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        opened.clear();
        // A fresh capture in each round makes the line count below belong to this address alone.
        LogCapture log;
        SimpleOpenURLBtn::OpenURL(c.url);
        EXPECT_EQ(opened.size(), c.opens ? 1u : 0u);
        if (c.opens) {
            // The opener receives the text exactly as given: the upper-case scheme and host are
            // accepted without being rewritten.
            EXPECT_EQ(opened[0], c.url);
            EXPECT_TRUE(log.lines.empty());
        } else {
            ASSERT_EQ(log.lines.size(), 1u);
            EXPECT_EQ(log.lines[0].type, LogType::Warning);
            EXPECT_TRUE(log.Contains("[SimpleOpenURLBtn.OpenURL] refused"));
        }
    }
    // A refused text cannot forge a log line of its own.
    LogCapture log;
    SimpleOpenURLBtn::OpenURL("x\n[E] forged");
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(log.lines[0].text.find('\n'), std::string::npos);
}

// ---------------------------------------------------------------- SnapScrollView

class SnapScrollTest : public WidgetsTest {
protected:
    // A 400 px wide view over five 200 px items, 20 px apart, with 100 px side padding so that
    // each item can sit in the middle: 880 px of scroll, a page every 220 px.
    void SetUp() override {
        WidgetsTest::SetUp();
        // The view covers x 250 to 650 and y 700 to 900, so the drags at y 800, starting at x 450,
        // begin in its centre.
        auto* view = Panel("View", canvas, 250, 700, 400, 200);
        snap = view->AddComponent<SnapScrollView>();
        auto* contentGo = GameObject::CreateWith<RectTransform>("Content", view->transform());
        content = Rect(contentGo);
        content->SetAnchors({0, 0}, {0, 1});
        content->SetPivot({0, 0.5f});
        // The width is 100 + 5 * 200 + 4 * 20 + 100 = 1280. Less the 400 of the view that leaves
        // 880 to scroll, and one page of 200 + 20 is 220 / 880 = 0.25 of it. A change to the
        // items, spacing or padding has to be carried over here and into the expected positions.
        content->SetSizeDelta({1280, 0});
        auto* hlg = contentGo->AddComponent<HorizontalLayoutGroup>();
        hlg->padding.left = 100;
        hlg->padding.right = 100;
        hlg->spacing = 20;
        hlg->childForceExpandWidth = false;
        hlg->childForceExpandHeight = false;
        hlg->childAlignment = TextAnchor::MiddleLeft;
        for (int i = 0; i < 5; ++i) {
            auto* item = GameObject::CreateWith<RectTransform>("Item" + std::to_string(i), contentGo->transform());
            Rect(item)->SetSizeDelta({200, 200});
            item->AddComponent<Image>();
            // One item is enough as the model for the width, as the items here are equally wide.
            if (i == 0) snap->RTF_Item = Rect(item);
        }
        snap->content = content;
        snap->HLG_Contents = hlg;
        snap->OnBeginScrollEvent += [this] { ++begins; };
        snap->OnEndedScrollEvent += [this] { ++ends; };
        snap->OnChangeItemIndexEvent += [this](int i) { changes.push_back(i); };
        snap->Init();
        snap->ResetItemNormals();
        // One frame is run before the test body starts, so that the layout and the view have been
        // updated once.
        Frame();
    }
    float Pos() { return snap->horizontalNormalizedPosition(); }
    // Moves the finger from x1 to x2 (same height) in even steps, holds it `hold` frames, lifts it.
    static void Drag(float x1, float x2, int steps, int hold) {
        Input::InjectPointerDown({x1, 800});
        Frame();
        for (int i = 1; i <= steps; ++i) {
            Input::InjectPointerMove({x1 + (x2 - x1) * static_cast<float>(i) / steps, 800});
            Frame();
        }
        Frame(hold);
        Input::InjectPointerUp({x2, 800});
        Frame();
    }

    SnapScrollView* snap = nullptr;
    RectTransform* content = nullptr;
    int begins = 0, ends = 0;
    std::vector<int> changes;
};

// The centred positions run from 0 to 1 in steps of 220 / 880 = 0.25.
TEST_F(SnapScrollTest, OneEntryPerItemThatCentresIt) {
    EXPECT_FLOAT_EQ(snap->_itemWidth, 200);
    EXPECT_FLOAT_EQ(snap->_padding, 100);
    EXPECT_FLOAT_EQ(snap->_spacing, 20);
    // The side padding is wider than the spacing, yet no page appears past the last item.
    ASSERT_EQ(snap->TotalItemCount(), 5);
    for (int i = 0; i < 5; ++i) EXPECT_NEAR(snap->_itemNormlas[static_cast<size_t>(i)], 0.25f * i, 1e-6) << i;
    snap->GoItemPos(3);
    // Item 3 sits at 0.75 of the 880 px range, and the content moves left to show it, hence -660.
    EXPECT_NEAR(content->anchoredPosition().x, -660, 1e-3);  // item 3's centre at the view's centre
}

TEST_F(SnapScrollTest, GoItemPosAtOnceOrGliding) {
    snap->GoItemPos(2);
    EXPECT_NEAR(Pos(), 0.5f, 1e-5);
    EXPECT_EQ(snap->ItemIndex, 2);
    EXPECT_EQ(changes, std::vector<int>{2});
    // Twenty frames are far longer than a snap takes, so an unwanted one would have begun,
    // finished and raised its end event by now.
    Frame(20);
    EXPECT_FALSE(snap->IsSnapping());  // a move of our own is no scroll to snap
    EXPECT_EQ(ends, 0);
    EXPECT_NEAR(Pos(), 0.5f, 1e-5);

    snap->GoItemPos(4, false);
    // The glide takes 0.25 s. After two frames it is on its way, and after two more it has
    // arrived.
    Frame(2);
    EXPECT_GT(Pos(), 0.5f);
    EXPECT_LT(Pos(), 1.0f);
    EXPECT_EQ(snap->ItemIndex, 2);  // set on arrival
    Frame(2);
    EXPECT_NEAR(Pos(), 1.0f, 1e-5);
    EXPECT_EQ(snap->ItemIndex, 4);
    EXPECT_EQ(changes, (std::vector<int>{2, 4}));
    Frame(20);
    EXPECT_EQ(ends, 0);

    // One below the first index and one past the last are ignored: neither the position nor the
    // list of changes may move.
    for (int bad : {-1, 5}) snap->GoItemPos(bad);
    snap->GoItemPos(4);  // the same index raises nothing
    EXPECT_EQ(changes, (std::vector<int>{2, 4}));
}

TEST_F(SnapScrollTest, SlowReleaseSnapsToTheNearestItem) {
    // The scroll of about 150 px is 150 / 880 = 0.17, which is nearer to 0.25 than to 0, so item 1
    // wins. The 12 still frames let the speed fall below the limit for snapping before the finger
    // lifts.
    Drag(450, 270, 6, 12);  // about 150 px of scroll, then held still
    EXPECT_EQ(begins, 1);
    EXPECT_TRUE(snap->IsSnapping());
    // Unlike a glide from GoItemPos, which sets the index on arrival, a snap sets the index and
    // raises the change event when it picks its target, while the view is still moving.
    EXPECT_EQ(snap->ItemIndex, 1);  // chosen at once
    EXPECT_EQ(changes, std::vector<int>{1});
    Frame(4);
    EXPECT_NEAR(Pos(), 0.25f, 1e-5);
    EXPECT_FALSE(snap->IsSnapping());
    EXPECT_EQ(ends, 1);
    // The end event belongs to the landing and must not repeat while the view rests.
    Frame(20);
    EXPECT_EQ(ends, 1);
}

TEST_F(SnapScrollTest, FlingSnapsOnlyOnceTheScrollSlowsDown) {
    // Starting at item 1 leaves room to coast on to the left. This jump raises no end event, so
    // the single one counted at the end is that of the fling.
    snap->GoItemPos(1);
    // Two steps of 60 px and no hold, so the finger lifts at full speed. The speed is negative
    // because the content moves left.
    Drag(450, 330, 2, 0);
    EXPECT_LE(snap->velocity().x, -100);
    EXPECT_FALSE(snap->IsSnapping());  // too fast at release
    Frame(5);
    EXPECT_FALSE(snap->IsSnapping());  // still coasting
    const float coasting = Pos();
    Frame(60);
    EXPECT_GT(coasting, 0.3f);
    EXPECT_EQ(ends, 1);
    // The drag alone ends near 0.25 + 120 / 880 = 0.39 at most, and how far the view coasts
    // depends on the slowdown. The test therefore asks for item 2 or a later one and checks that
    // the view rests exactly on the item it reports.
    ASSERT_GE(snap->ItemIndex, 2);
    EXPECT_NEAR(Pos(), snap->_itemNormlas[static_cast<size_t>(snap->ItemIndex)], 1e-5);
    // Leftover speed would push the view off the item again after the snap.
    EXPECT_EQ(snap->velocity(), Vector2(0, 0));
}

TEST_F(SnapScrollTest, DragLockHoldsTheView) {
    snap->DragLock = true;
    // Without the lock this drag would scroll to item 1, as in the slow release test. Here neither
    // the position nor the begin and end events may react.
    Drag(450, 270, 6, 2);
    EXPECT_NEAR(Pos(), 0, 1e-5);
    EXPECT_EQ(begins, 0);
    EXPECT_EQ(ends, 0);
}

// ---------------------------------------------------------------- UISimpleRectMatchScaler

TEST_F(WidgetsTest, RectMatchScalerFitsIntoItsParent) {
    using M = UISimpleRectMatchScaler::EMatchMode;
    struct Case {
        M mode;
        Vector2 parent, size;
        float scale;
    };
    // The scale is parent size over own size on the chosen axis, for example 200 / 100 = 2 for the
    // width. Expand takes the smaller of the two ratios so that the whole child fits: for the last
    // row that is 100 / 110 = 0.909 and not 950 / 1000 = 0.95.
    const Case cases[] = {
        {M::Width, {200, 200}, {100, 300}, 2},
        {M::Height, {200, 200}, {100, 300}, 200.0f / 300},
        {M::Expand, {200, 200}, {100, 300}, 200.0f / 300},
        {M::Expand, {200, 200}, {400, 100}, 0.5f},
        {M::Expand, {100, 950}, {110, 1000}, 100.0f / 110},  // the width limits, though it is the closer one
    };
    for (const Case& c : cases) {
        auto* parent = Panel("Parent", canvas, 0, 0, c.parent.x, c.parent.y);
        auto* child = GameObject::CreateWith<RectTransform>("Child", parent->transform());
        Rect(child)->SetSizeDelta(c.size);
        // The mode is set after the component was added and still counts, because the scale is
        // worked out in the frame that follows.
        child->AddComponent<UISimpleRectMatchScaler>()->_matchMode = c.mode;
        Frame();
        EXPECT_FLOAT_EQ(child->transform()->localScale().x, c.scale) << static_cast<int>(c.mode);
        EXPECT_EQ(child->transform()->localScale(), Vector3::one() * c.scale);
        Object::DestroyImmediate(parent);
    }
}

// Four set-ups that cannot be scaled, each stopping at a different check. In order, the messages
// say that no parent was found, that the parent has no RectTransform, that the object itself has
// none, and that its size is not valid.
TEST_F(WidgetsTest, RectMatchScalerWithoutRectanglesLogsAndLeavesTheScale) {
    LogCapture log;
    GameObject::CreateWith<RectTransform>("Lonely")->AddComponent<UISimpleRectMatchScaler>();
    auto* plain = GameObject::Create("Plain");
    GameObject::CreateWith<RectTransform>("UnderPlain", plain->transform())->AddComponent<UISimpleRectMatchScaler>();
    GameObject::Create("NoRect", canvas)->AddComponent<UISimpleRectMatchScaler>();
    auto* flat = GameObject::CreateWith<RectTransform>("Flat", canvas);
    // A width of 0 would be the divisor of the width ratio, so such a size is refused and the
    // scale stays at 1.
    Rect(flat)->SetSizeDelta({0, 100});
    flat->AddComponent<UISimpleRectMatchScaler>();
    Frame();
    const std::string tag = "[UISimpleRectMatchScaler.Start] ";
    // The texts are compared whole and in creation order, so one object must log exactly one line
    // and stop at its first failed check.
    EXPECT_EQ(log.Texts(), (std::vector<std::string>{tag + "부모를 찾을 수 없습니다. name: Lonely",
                                                     tag + "부모의 RectTransform 을 찾을 수 없습니다. name: UnderPlain",
                                                     tag + "RectTransform 을 찾을 수 없습니다. name: NoRect",
                                                     tag + "크기가 정상적이지 않습니다. name: Flat"}));
    EXPECT_EQ(flat->transform()->localScale(), Vector3::one());
}

// ---------------------------------------------------------------- UISimpleRotation

TEST_F(WidgetsTest, RotationWrapsWithinOneTurn) {
    auto* spinner = GameObject::CreateWith<RectTransform>("Spinner", canvas)->AddComponent<UISimpleRotation>();
    spinner->SetRotationSpeed(90);  // 5.625 degrees a frame
    Frame(64);
    // 64 * 5.625 is exactly 360, and a full turn is kept as 360. The wrap comes only when the
    // angle goes past it: the next frame gives 365.625 - 360 = 5.625.
    EXPECT_FLOAT_EQ(spinner->_rot, 360);
    Frame();
    EXPECT_FLOAT_EQ(spinner->_rot, 5.625f);
    EXPECT_NEAR(spinner->transform()->localEulerAngles().z, 5.625f, 1e-3);

    spinner->SetRotationSpeed(-180);
    Frame(2);
    // Two frames at -11.25 degrees lead from 5.625 to -16.875, and adding a turn gives 343.125.
    EXPECT_FLOAT_EQ(spinner->_rot, 343.125f);
    Time::SetTimeScale(0);
    Frame();
    EXPECT_FLOAT_EQ(spinner->_rot, 343.125f);
    // The time scale is static, so it is put back before the rotation goes on.
    Time::SetTimeScale(1);

    // One frame adds 6250 degrees, more than 17 turns. Taking off a single 360 would leave the
    // angle far outside the range, so the wrap has to remove whole turns.
    spinner->SetRotationSpeed(100000);  // far more than a turn each frame
    for (int i = 0; i < 5; ++i) {
        Frame();
        EXPECT_GE(spinner->_rot, 0);
        EXPECT_LE(spinner->_rot, 360);
    }
}

// ---------------------------------------------------------------- templates

TEST_F(WidgetsTest, TemplatesCarryTheWidgetsWithTheirEditorFields) {
    // References are paths below the root, so they begin with a child's name and leave out
    // "Panel". Component types appear with and without their namespace, and enum fields are given
    // by the name of the value. Pager has no entry for RTF_Item, which has to be filled from the
    // child of that name.
    const char* json = R"({
      "name": "Panel", "rect": {"sizeDelta": [900, 1600]},
      "components": [{"type": "Korvane::UI::Util::SafeAreaFitter", "fields": {"isOuter": true, "type": "Top"}}],
      "children": [
        {"name": "Spinner", "rect": {"sizeDelta": [100, 400]},
         "components": [{"type": "UISimpleRotation", "fields": {"_rotationSpeed": 45}},
                        {"type": "UISimpleRectMatchScaler", "fields": {"_matchMode": "Height"}}]},
        {"name": "Link", "rect": {"sizeDelta": [200, 80]},
         "components": [{"type": "Image"}, {"type": "Korvane::UI::FastButton"},
                        {"type": "Korvane::UIv2::SimpleClickAnimation",
                         "fields": {"_duration": 0.5, "_curve": {"keys": [{"time": 0, "value": 1}, {"time": 1, "value": 2}]}}},
                        {"type": "Korvane::UIv2::SimpleOpenURLBtn",
                         "fields": {"_url": "https://example.org", "_button": {"ref": "Link", "component": "FastButton"}}}]},
        {"name": "Pager", "rect": {"sizeDelta": [400, 300]},
         "components": [{"type": "Korvane::UI::SnapScrollView",
                         "fields": {"content": {"ref": "Pager/Content"}, "HLG_Contents": {"ref": "Pager/Content"},
                                    "vertical": false, "_snapThreshold": 25, "_snapLimitVelocity": 80,
                                    "_snapLimitDuration": 0.3, "DragLock": true}}],
         "children": [{"name": "Content", "rect": {"sizeDelta": [1000, 300]},
                       "components": [{"type": "HorizontalLayoutGroup", "fields": {"spacing": 12}}],
                       "children": [{"name": "RTF_Item", "rect": {"sizeDelta": [300, 300]}}]}]},
        {"name": "Poses",
         "components": [{"type": "Korvane::Util::SimpleTF::SimpleTransformer2",
                         "fields": {"_infos": [{"ref": "Poses/Home"}],
                                    "_curves": [{"Key": "Ease", "Curve": {"keys": [{"time": 0, "value": 0}, {"time": 1, "value": 1}]}}]}},
                        {"type": "Korvane::Util::SimpleTF::SimpleTransformer",
                         "fields": {"_target": {"ref": "Spinner"}, "_infos": [{"ref": "Poses/Home"}]}}],
         "children": [{"name": "Home", "transform": {"position": [1, 2, 3]},
                       "components": [{"type": "Korvane::Util::SimpleTF::SimpleTransformInfo", "fields": {"Key": "Home"}}]}]}
      ]})";
    std::string error;
    auto t = Template::Parse(json, "Test/Widgets.json", error);
    ASSERT_TRUE(t) << error;
    // The capture begins after parsing, so the loop below judges what instantiating logs. Warnings
    // are let through; an error, such as for a field that could not be set, fails the test.
    LogCapture log;
    GameObject* root = Instantiate(*t, canvas);
    ASSERT_NE(root, nullptr);
    for (const auto& line : log.lines) EXPECT_NE(line.type, LogType::Error) << line.text;

    auto* fitter = root->GetComponent<SafeAreaFitter>();
    ASSERT_NE(fitter, nullptr);
    EXPECT_TRUE(fitter->isOuter);
    EXPECT_EQ(fitter->type, SafeAreaFitter::AreaType::Top);
    Transform* spinner = root->transform()->Find("Spinner");
    EXPECT_FLOAT_EQ(spinner->GetComponent<UISimpleRotation>()->RotationSpeed(), 45);
    EXPECT_EQ(spinner->GetComponent<UISimpleRectMatchScaler>()->_matchMode, UISimpleRectMatchScaler::EMatchMode::Height);

    GameObject* link = root->transform()->Find("Link")->gameObject();
    auto* anim = link->GetComponent<SimpleClickAnimation>();
    EXPECT_FLOAT_EQ(anim->_duration, 0.5f);
    EXPECT_FLOAT_EQ(anim->_curve.Evaluate(1), 2);
    auto* url = link->GetComponent<SimpleOpenURLBtn>();
    EXPECT_EQ(url->_url, "https://example.org");
    // The reference names the component, since the same object carries several. The address button
    // must end up with the FastButton of its own object.
    EXPECT_EQ(url->_button.get(), link->GetComponent<FastButton>());

    auto* pager = root->transform()->Find("Pager")->GetComponent<SnapScrollView>();
    ASSERT_NE(pager, nullptr);
    EXPECT_EQ(pager->RTF_Item.get(), root->transform()->Find("Pager/Content/RTF_Item"));  // bound by name
    EXPECT_NE(pager->HLG_Contents.get(), nullptr);
    EXPECT_FLOAT_EQ(pager->_snapThreshold, 25);
    EXPECT_FLOAT_EQ(pager->_snapLimitVelocity, 80);
    EXPECT_FLOAT_EQ(pager->_snapLimitDuration, 0.3f);
    EXPECT_TRUE(pager->DragLock);
    EXPECT_FALSE(pager->vertical);

    Transform* poses = root->transform()->Find("Poses");
    auto* tf2 = poses->GetComponent<Korvane::Util::SimpleTF::SimpleTransformer2>();
    ASSERT_NE(tf2->GetTransform("Home"), nullptr);
    // The lookup goes by the Key field of the referenced info component, and the position comes
    // from that component's transform.
    EXPECT_EQ(tf2->GetTransform("Home")->localPosition(), Vector3(1, 2, 3));
    ASSERT_NE(tf2->GetCurve("Ease"), nullptr);
    auto* tf1 = poses->GetComponent<Korvane::Util::SimpleTF::SimpleTransformer>();
    EXPECT_EQ(tf1->_target.get(), spinner);
    EXPECT_NE(tf1->GetInfo("Home"), nullptr);

    // Their frames run: the scaler matched its parent's height, the fitter took the top strip.
    Frame();
    // The root keeps its height of 1600: the fitter puts both vertical anchors at the same place,
    // so the height comes from sizeDelta alone. The child's 400 gives a scale of 4.
    EXPECT_FLOAT_EQ(spinner->localScale().x, 1600.0f / 400);
    // The safe area fills the screen here, so the strip above it is empty and both of its edges
    // lie at 1.
    EXPECT_FLOAT_EQ(static_cast<RectTransform*>(root->transform())->anchorMin().y, 1);
}

}  // namespace
