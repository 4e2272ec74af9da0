// The generated-screen base (button wiring), the popup transition and canvas-group visibility.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/resources/ComponentRegistry.h"
#include "engine/resources/Reflect.h"
#include "engine/resources/Template.h"
#include "engine/ui/UI.h"
#include "tests/toolkit/LogCapture.h"
#include "tests/toolkit/ToolkitUiFixture.h"
#include "toolkit/UI/Popup/ShowHideDirector.h"
#include "toolkit/UIv2/UIBase.h"
#include "toolkit/UIv2/UIComponentUtil.h"
#include "toolkit/UIv2/UIGeneratorSettings.h"
#include "toolkit/Util/BehaviourExtensions.h"

using namespace engine;
using Korvane::UI::Popup::ShowHideDirector;
using Korvane::UIv2::UIBase;
using toolkit_test::ToolkitUiTest;

namespace {

// A holder as the generator writes it, with a nested group and a list.
struct SampleView_Base : UIBase {
    struct Row {
        Ref<GameObject> GO_Self;
        Ref<RectTransform> RTF_Self;
        Ref<Button> BTN_Buy;
        void Reflect(FieldVisitor& v) {
            v.Field("GO_Self", GO_Self);
            v.Field("RTF_Self", RTF_Self);
            v.Field("BTN_Buy", BTN_Buy);
        }
    };
    Ref<Button> BTN_Close;
    Ref<Button> _notAScreenButton;
    Row CLS_Row;
    std::vector<Ref<Button>> LIST_BTN_Tab;
    // C++ cannot list its own fields, so the names passed here are what the wiring and the
    // template binding go by. A field left out here could be neither bound nor routed.
    void Reflect(FieldVisitor& v) override {
        v.Field("BTN_Close", BTN_Close);
        v.Field("_notAScreenButton", _notAScreenButton);
        v.Field("CLS_Row", CLS_Row);
        v.Field("LIST_BTN_Tab", LIST_BTN_Tab);
    }
};
struct SampleView : SampleView_Base {
    std::vector<std::string> pressed;
    // One handler serves all wired buttons and tells them apart by address. A press that matches
    // no branch, such as the first tab, leaves no record.
    void OnButtonEvent(Button* b) override {
        if (b == BTN_Close.get()) pressed.push_back("close");
        else if (b == CLS_Row.BTN_Buy.get()) pressed.push_back("buy");
        else if (!LIST_BTN_Tab.empty() && b == LIST_BTN_Tab[1].get()) pressed.push_back("tab1");
    }
};

// The string has to equal the type in the template text below, as the template finds the component
// by it.
ENGINE_REGISTER_COMPONENT(SampleView, "ToolkitTest::SampleView");

Button* MakeButton(const std::string& name, Transform* parent) {
    return GameObject::CreateWith<RectTransform>(name, parent)->AddComponent<Button>();
}

using ScreenBaseTest = ToolkitUiTest;

TEST_F(ScreenBaseTest, EveryBtnFieldReachesOnButtonEventOnce) {
    auto* go = GameObject::CreateWith<RectTransform>("SampleView");
    // Inactive while the fields are filled, so that Awake and OnEnable run with the buttons in
    // place. Active from the start, they would find empty fields.
    go->SetActive(false);
    auto* view = go->AddComponent<SampleView>();
    view->BTN_Close = MakeButton("BTN_Close", go->transform());
    view->_notAScreenButton = MakeButton("Other", go->transform());
    view->CLS_Row.BTN_Buy = MakeButton("BTN_Buy", go->transform());
    view->LIST_BTN_Tab = {MakeButton("Tab0", go->transform()), MakeButton("Tab1", go->transform())};
    go->SetActive(true);  // Awake and OnEnable both wire; each button once

    view->BTN_Close->Press();
    view->CLS_Row.BTN_Buy->Press();
    view->LIST_BTN_Tab[1]->Press();
    view->LIST_BTN_Tab[0]->Press();      // a screen button the screen ignores
    view->_notAScreenButton->Press();    // not a BTN_ field: not routed
    EXPECT_EQ(view->pressed, (std::vector<std::string>{"close", "buy", "tab1"}));
    EXPECT_EQ(view->HookButtons(), 0);

    // A destroyed screen no longer hears its buttons.
    auto* outside = MakeButton("BTN_Shared", nullptr);
    // The new button has no parent, so it outlives the screen. Only it is new to the wiring, hence
    // the count of 1.
    view->BTN_Close = outside;
    EXPECT_EQ(view->HookButtons(), 1);
    Object::Destroy(go);
    // The frame lets the destruction take effect before the press. No check follows the press: the
    // test passes if it does not reach the destroyed view.
    Frame();
    outside->Press();  // must not touch the dead screen
}

TEST_F(ScreenBaseTest, TemplateBoundButtonsAreWiredBeforeFirstUse) {
    // Child names carry the binding: BTN_Close matches the field of that name, and BTN_Buy under
    // CLS_Row matches the field inside the nested group. The tabs have no children here, so their
    // list plays no part in this test.
    const char* text = R"({"name": "SampleView", "rect": {},
        "components": [{"type": "ToolkitTest::SampleView"}],
        "children": [{"name": "BTN_Close", "rect": {}, "components": [{"type": "Image"}, {"type": "Button"}]},
                     {"name": "CLS_Row", "rect": {}, "children": [
                         {"name": "BTN_Buy", "rect": {}, "components": [{"type": "Button"}]}]}]})";
    std::string error;
    auto t = Template::Parse(text, "SampleView.json", error);
    ASSERT_TRUE(t) << error;
    auto* view = InstantiateAs<SampleView>(*t);
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(view->BTN_Close);
    // No HookButtons or SetActive call precedes this press: instantiating alone has bound the
    // fields and wired the buttons.
    view->BTN_Close->Press();
    view->CLS_Row.BTN_Buy->Press();
    EXPECT_EQ(view->pressed, (std::vector<std::string>{"close", "buy"}));
}

TEST_F(ScreenBaseTest, ComponentLookupsLogWhatIsMissing) {
    toolkit_test::LogCapture log;
    auto* go = GameObject::CreateWith<RectTransform>("Root");
    MakeButton("BTN_Ok", go->transform());
    using Korvane::UIv2::UIComponentUtil;
    EXPECT_NE(UIComponentUtil::FindComponent<Button>(go, "BTN_Ok"), nullptr);
    EXPECT_EQ(UIComponentUtil::FindComponent<Image>(go, "BTN_Ok"), nullptr);  // no such component: silent
    EXPECT_TRUE(log.lines.empty());
    // The cast picks the Transform overload, as a bare nullptr would fit a GameObject pointer too.
    // A null start gives two lines, one from the child search and one from the component lookup
    // that called it.
    EXPECT_EQ(UIComponentUtil::FindComponent<Button>(static_cast<Transform*>(nullptr), "X"), nullptr);
    EXPECT_EQ(log.Texts(), (std::vector<std::string>{
                               "[UIv2.UIComponentUtil.FindChild] self 파라메터가 null 입니다.",
                               "[UIv2.UIComponentUtil.FindComponent<Button>] 오브젝트를 찾지 못했습니다. path: X"}));
    log.lines.clear();
    EXPECT_FALSE(Korvane::UIv2::AssignHelper::MountUI(nullptr));
    Korvane::UIv2::UIGeneratorSettings::ResetForTests();
    EXPECT_EQ(Korvane::UIv2::UIGeneratorSettings::Instance(), nullptr);
    EXPECT_EQ(log.Texts(), (std::vector<std::string>{
                               "[Korvane.UIv2.AssignHelper.MountUI] UI 가 null 이거나 gameobject 가 null 입니다.",
                               "[SkinSettings] ."}));
}

TEST_F(ScreenBaseTest, CanvasGroupShowAndHide) {
    auto* cg = GameObject::Create("g")->AddComponent<CanvasGroup>();
    using Korvane::Util::BehaviourExtensions;
    BehaviourExtensions::Hide(cg);
    EXPECT_EQ(cg->alpha, 0);
    EXPECT_FALSE(cg->blocksRaycasts);
    EXPECT_FALSE(cg->interactable);
    BehaviourExtensions::Show(cg);
    EXPECT_EQ(cg->alpha, 1);
    EXPECT_TRUE(cg->blocksRaycasts);
    EXPECT_TRUE(cg->interactable);
    // The flags steer blocksRaycasts apart from the alpha: a group can be visible and let clicks
    // through.
    BehaviourExtensions::Show(cg, false, true);
    EXPECT_FALSE(cg->blocksRaycasts);
    BehaviourExtensions::Hide(nullptr);  // harmless
}

// ------------------------------------------------------------------ popup transition

struct Popup {
    ShowHideDirector* director = nullptr;
    CanvasGroup* group = nullptr;
    Image* image = nullptr;
    Transform* panel = nullptr;
};

Popup MakePopup(float duration) {
    Popup p;
    auto* go = GameObject::CreateWith<RectTransform>("Popup");
    p.group = go->AddComponent<CanvasGroup>();
    auto* panel = GameObject::CreateWith<RectTransform>("Panel", go->transform());
    p.image = panel->AddComponent<Image>();
    // Red is set to 0.2 so that a fade which overwrote the whole colour, not just its alpha, would
    // show up in the table test.
    p.image->SetColor(Color(0.2f, 0.4f, 0.6f, 1));
    p.panel = panel->transform();
    p.director = go->AddComponent<ShowHideDirector>();
    p.director->_canvasGroupList = {p.group};
    p.director->_imageList = {p.image};
    p.director->_transforms = {p.panel};
    p.director->SetDuration(duration);
    return p;
}

// One request sequence: each step is a call, then frames; the log records each callback.
struct Step {
    char op;  // 'S' show, 'H' hide, 's' show immediately, 'h' hide immediately
    int framesAfter;
};
struct TransitionCase {
    const char* name;
    float duration;
    std::vector<Step> steps;
    std::string expectedCalls;  // the callbacks that ran, in order, by step index
    bool shown;
    float alpha;  // at the end
};

TEST_F(ScreenBaseTest, PopupTransitionCallbacksRunExactlyOnce) {
    // A fixture frame is 0.0625 seconds, so a 0.25 second transition takes 4 frames. After 3
    // frames a hide has faded by three quarters and alpha is 0.25. IsShown follows the latest
    // request at once, not the end of the fade. An opposite request makes the interrupted one call
    // back first, which gives 01; a repeated request is dropped along with its callback.
    const std::vector<TransitionCase> cases = {
        {"first hide runs in full", 0.25f, {{'H', 3}}, "", false, 0.25f},
        {"first hide ends", 0.25f, {{'H', 5}}, "0", false, 0},
        {"show when shown does nothing", 0.25f, {{'S', 6}, {'S', 6}}, "0", true, 1},
        {"show while opening does nothing", 0.25f, {{'S', 1}, {'S', 6}}, "0", true, 1},
        {"show interrupts a hide", 0.25f, {{'H', 2}, {'S', 0}}, "0", true, 0},
        {"interrupted, then the show ends", 0.25f, {{'H', 2}, {'S', 5}}, "01", true, 1},
        {"immediate show calls back in the call", 0.25f, {{'s', 0}}, "0", true, 1},
        {"immediate hide interrupts a show", 0.25f, {{'S', 1}, {'h', 0}}, "01", false, 0},
        {"zero duration ends at once", 0.0f, {{'S', 0}}, "0", true, 1},
        {"negative duration ends at once", -1.0f, {{'H', 0}, {'S', 0}}, "01", true, 1},
        {"hide after hide does nothing", 0.25f, {{'h', 0}, {'H', 5}}, "0", false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Popup p = MakePopup(c.duration);
        std::string calls;
        for (size_t i = 0; i < c.steps.size(); ++i) {
            // The index is captured by value because the callback may run in a later pass, when i
            // has moved on. Adding it to '0' gives one digit, enough for the one or two steps of a
            // case.
            auto cb = [&calls, i] { calls += static_cast<char>('0' + i); };
            switch (c.steps[i].op) {
                case 'S': p.director->Show(cb); break;
                case 'H': p.director->Hide(cb); break;
                case 's': p.director->Show(cb, true); break;
                case 'h': p.director->Hide(cb, true); break;
            }
            Frame(c.steps[i].framesAfter);
        }
        EXPECT_EQ(calls, c.expectedCalls);
        EXPECT_EQ(p.director->IsShown, c.shown);
        EXPECT_FLOAT_EQ(p.group->alpha, c.alpha);
        EXPECT_FLOAT_EQ(p.image->color().a, c.alpha);
        EXPECT_FLOAT_EQ(p.image->color().r, 0.2f);  // only the alpha fades
        // Destroyed on the spot, because some cases end in the middle of a fade and a later
        // callback would append to a string that no longer exists.
        Object::DestroyImmediate(p.director->gameObject());
    }
}

TEST_F(ScreenBaseTest, PopupTransitionDrawsBeginValuesFirstAndScalesByCurve) {
    Popup p = MakePopup(0.25f);
    p.director->_curveForShow = AnimationCurve::Linear(0, 0, 1, 2);  // overshoots to twice the size at the end
    // Begin values are applied inside the call: with no frame run yet, alpha and scale are already
    // 0. Otherwise the popup could be drawn once at full size.
    p.director->Show(nullptr);
    EXPECT_FLOAT_EQ(p.group->alpha, 0);
    EXPECT_FLOAT_EQ(p.panel->localScale().x, 0);
    Frame(2);  // t = 0.125
    EXPECT_FLOAT_EQ(p.group->alpha, 0.5f);
    EXPECT_FLOAT_EQ(p.panel->localScale().x, 1.0f);  // 0 + 1 x curve(0.5)
    // Reaches the full 0.25 seconds. The curve is worth 2 there, yet the scale settles on 1.
    Frame(2);
    EXPECT_FLOAT_EQ(p.panel->localScale().x, 1.0f);  // the end value, not the curve
    EXPECT_FLOAT_EQ(p.group->alpha, 1);

    // Deactivating drops the running transition without its callback.
    int called = 0;
    p.director->Hide([&] { ++called; });
    // Switching off and on again must not resume the hide: six frames are 0.375 seconds, longer
    // than the transition, and the count stays 0.
    p.director->gameObject()->SetActive(false);
    p.director->gameObject()->SetActive(true);
    Frame(6);
    EXPECT_EQ(called, 0);
}

}  // namespace
