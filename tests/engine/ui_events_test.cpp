// Pointer routing through the frame loop: topmost hits, blocking, clicks, drags, scroll views.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/Screen.h"
#include "engine/runtime/FrameLoop.h"
#include "engine/ui/UI.h"

using namespace engine;

namespace {

// One log for all recorders, so it also shows the order of events between objects. SetUp empties
// it, and tests clear it between their steps.
std::vector<std::string> g_log;

// A game component listening to every pointer event.
struct Recorder : Behaviour,
                  IPointerDownHandler,
                  IPointerUpHandler,
                  IPointerClickHandler,
                  IBeginDragHandler,
                  IDragHandler,
                  IEndDragHandler {
    bool takesDrags = false;
    void OnPointerDown(PointerEventData&) override { g_log.push_back(name() + ".down"); }
    void OnPointerUp(PointerEventData&) override { g_log.push_back(name() + ".up"); }
    void OnPointerClick(PointerEventData&) override { g_log.push_back(name() + ".click"); }
    void OnBeginDrag(PointerEventData&) override { g_log.push_back(name() + ".begin"); }
    // Drags are counted and not logged, so the expected logs do not depend on how many frames a
    // drag takes.
    void OnDrag(PointerEventData& e) override {
        lastDelta = e.delta;
        ++drags;
    }
    void OnEndDrag(PointerEventData&) override { g_log.push_back(name() + ".end"); }
    Vector2 lastDelta;
    int drags = 0;
};

// Only clicks (so drags go to whatever is above it).
struct ClickOnly : Behaviour, IPointerClickHandler {
    void OnPointerClick(PointerEventData&) override { g_log.push_back(name() + ".click"); }
};

class UIEventsTest : public ::testing::Test {
protected:
    // Input and the pointer state are static, so a press left over from another test would leak
    // into this one without the resets. The Install calls follow FrameLoop::ResetSystems, which
    // would otherwise undo them, and from then on events are handled only when Frame steps the
    // loop.
    void SetUp() override {
        World::Reset();
        FrameLoop::ResetSystems();
        Time::Reset();
        Input::Reset();
        EventSystem::ResetPointers();
        Screen::SetSize(900, 1600);
        SceneManager::SetBuildList({{"S", [](Scene&) {}}});
        SceneManager::LoadSceneNow(0);
        Input::Install();
        UISystem::Install();
        g_log.clear();
    }
    void TearDown() override {
        World::Reset();
        FrameLoop::ResetSystems();
        Input::Reset();
        EventSystem::ResetPointers();
    }
    static void Frame(int n = 1) {
        // Time advances by a fixed 1/60 s per step, so Frame(600) is ten simulated seconds
        // whatever the real time.
        for (int i = 0; i < n; ++i) FrameLoop::Step(1.0 / 60.0);
    }
    static Canvas* MakeCanvas(int order = 0, const char* name = "Canvas") {
        auto* go = GameObject::CreateWith<RectTransform>(name);
        go->AddComponent<CanvasScaler>();
        auto* c = go->AddComponent<Canvas>();
        c->SetSortingOrder(order);
        return c;
    }
    // A raycast-target panel at a top-left pixel rect of the 900 x 1600 screen.
    static GameObject* Panel(const char* name, Transform* parent, float x, float y, float w, float h) {
        // Positions are screen positions even for nested panels: Icon at (120, 120) under A at
        // (100, 100) lies 20 px inside it. The y is flipped because transforms count upward, while
        // the injected pointer positions count down from the top as these arguments do.
        auto* go = GameObject::CreateWith<RectTransform>(name, parent);
        auto* rt = static_cast<RectTransform*>(go->transform());
        rt->SetAnchors({0, 1}, {0, 1});
        rt->SetPivot({0, 1});
        rt->SetSizeDelta({w, h});
        rt->SetPosition({x, 1600 - y, 0});
        // The image is what makes the panel hittable; a bare RectTransform such as a group's
        // holder catches nothing.
        go->AddComponent<Image>();
        return go;
    }
    // Press and release are both injected before a frame runs, so even a tap shorter than a frame
    // has to arrive whole. The second frame leaves time for anything handled late.
    static void Tap(float x, float y) {
        Input::InjectPointerDown({x, y});
        Input::InjectPointerUp({x, y});
        Frame(2);
    }
    // A press, a straight move over `steps` frames, and a release.
    static void Drag(Vector2 from, Vector2 to, int steps) {
        // The press gets a frame of its own, so the drag is measured from this point. The moves
        // then divide the way evenly: 200 px in 4 steps are 50 px a frame, and the last step lands
        // exactly on the target.
        Input::InjectPointerDown(from);
        Frame();
        for (int i = 1; i <= steps; ++i) {
            Input::InjectPointerMove(Vector2::Lerp(from, to, static_cast<float>(i) / steps));
            Frame();
        }
        Input::InjectPointerUp(to);
        Frame();
    }
};

TEST_F(UIEventsTest, TopmostHitBySiblingOrderAndChildren) {
    Canvas* c = MakeCanvas();
    auto* a = Panel("A", c->transform(), 100, 100, 300, 300);
    a->AddComponent<Recorder>();
    auto* b = Panel("B", c->transform(), 200, 200, 300, 300);
    b->AddComponent<Recorder>();
    Tap(250, 250);  // both cover it; B is the later sibling
    EXPECT_EQ(g_log, (std::vector<std::string>{"B.down", "B.up", "B.click"}));
    g_log.clear();
    Tap(150, 150);  // only A
    EXPECT_EQ(g_log, (std::vector<std::string>{"A.down", "A.up", "A.click"}));
    g_log.clear();
    // A child without handlers of its own hands the event to its parent's handlers.
    Panel("Icon", a->transform(), 120, 120, 20, 20);
    b->transform()->SetAsFirstSibling();  // now A lies on top of B
    // The first point is on Icon and the second in the overlap of both panels, so both taps end up
    // at A by different ways.
    Tap(125, 125);
    Tap(250, 250);
    EXPECT_EQ(g_log, (std::vector<std::string>{"A.down", "A.up", "A.click", "A.down", "A.up", "A.click"}));
}

TEST_F(UIEventsTest, HigherSortingOrderWinsWhateverTheCreationOrder) {
    Canvas* top = MakeCanvas(5, "Top");
    Canvas* bottom = MakeCanvas(0, "Bottom");
    Panel("OnTop", top->transform(), 0, 0, 500, 500)->AddComponent<Recorder>();
    Panel("Below", bottom->transform(), 0, 0, 500, 500)->AddComponent<Recorder>();
    Tap(10, 10);
    EXPECT_EQ(g_log, (std::vector<std::string>{"OnTop.down", "OnTop.up", "OnTop.click"}));
    g_log.clear();
    // The order is changed after both canvases have already been used, so it must take effect for
    // the next tap.
    bottom->SetSortingOrder(10);
    Tap(10, 10);
    EXPECT_EQ(g_log, (std::vector<std::string>{"Below.down", "Below.up", "Below.click"}));
    EXPECT_TRUE(EventSystem::IsPointerOverUI());
    // Both panels end at 500 px, so this point has no UI under it.
    Input::InjectPointerDown({800, 1500});
    Frame();
    EXPECT_FALSE(EventSystem::IsPointerOverUI());
}

TEST_F(UIEventsTest, CanvasGroupsAndOpaquePanelsBlock) {
    Canvas* c = MakeCanvas();
    auto* button = Panel("Button", c->transform(), 100, 100, 200, 100);
    int clicks = 0;
    button->AddComponent<Button>()->onClick += [&] { ++clicks; };

    // A group that blocks no raycasts takes its whole subtree out: the button below gets the tap.
    auto* overlay = GameObject::CreateWith<RectTransform>("Overlay", c->transform());
    auto* group = overlay->AddComponent<CanvasGroup>();
    group->blocksRaycasts = false;
    // Covers the whole screen and comes after the button, so without the group's setting it would
    // take every tap.
    auto* cover = Panel("Cover", overlay->transform(), 0, 0, 900, 1600);
    cover->AddComponent<Recorder>();
    Tap(150, 150);
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(g_log.empty());

    // A group ignoring its parents can take raycasts back.
    auto* inner = cover->AddComponent<CanvasGroup>();
    inner->ignoreParentGroups = true;
    Tap(150, 150);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(g_log, (std::vector<std::string>{"Cover.down", "Cover.up", "Cover.click"}));
    g_log.clear();
    // Removed at once, so that only the shade below can be what stops the next tap.
    Object::DestroyImmediate(cover);

    // An opaque panel without any handler still hides what lies below it.
    auto* shade = Panel("Shade", c->transform(), 0, 0, 900, 1600);
    Tap(150, 150);
    EXPECT_EQ(clicks, 1);
    shade->GetComponent<Image>()->raycastTarget = false;
    Tap(150, 150);
    EXPECT_EQ(clicks, 2);
}

TEST_F(UIEventsTest, ButtonClicksOnceAndOnlyWhenReleasedOnIt) {
    Canvas* c = MakeCanvas();
    auto* go = Panel("Button", c->transform(), 100, 100, 200, 100);
    auto* button = go->AddComponent<Button>();
    int clicks = 0, downs = 0;
    button->onClick += [&] { ++clicks; };
    button->onPointerDown += [&] { ++downs; };
    Input::InjectPointerDown({150, 150});
    Frame();
    EXPECT_EQ(downs, 1);
    EXPECT_EQ(button->currentState(), Selectable::State::Pressed);
    EXPECT_EQ(go->GetComponent<Image>()->tint(), button->colors.pressedColor);
    // Holding the press over several frames must not click; the click belongs to the release.
    Frame(3);
    EXPECT_EQ(clicks, 0);
    Input::InjectPointerUp({150, 150});
    // Several frames after the release still give one click. The pointer rests on the button, yet
    // the state is back to Normal.
    Frame(5);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(button->currentState(), Selectable::State::Normal);

    // Released somewhere else: no click.
    Input::InjectPointerDown({150, 150});
    Frame();
    // Move and release come in the same frame, so no frame ever sees the pointer held outside the
    // button.
    Input::InjectPointerMove({600, 900});
    Input::InjectPointerUp({600, 900});
    Frame(2);
    EXPECT_EQ(clicks, 1);

    // Not interactable: no click, and the tint shows it.
    button->SetInteractable(false);
    Tap(150, 150);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(go->GetComponent<Image>()->tint(), button->colors.disabledColor);
}

TEST_F(UIEventsTest, PressableReasons) {
    Canvas* c = MakeCanvas();
    auto* holder = GameObject::CreateWith<RectTransform>("Holder", c->transform());
    auto* group = holder->AddComponent<CanvasGroup>();
    auto* go = Panel("Play", holder->transform(), 100, 100, 200, 100);
    auto* button = go->AddComponent<Button>();
    int clicks = 0;
    button->onClick += [&] { ++clicks; };

    struct Case {
        const char* what;
        // set puts exactly one obstacle in the way and undo removes it, so the cases do not add
        // up.
        std::function<void()> set, undo;
        // Matched as a part of the message, so the wording around it is free.
        const char* reason;  // empty: pressable
    };
    // Obstacles on the button and on its parent are both covered. Where a path is given, the
    // message has to name the object that is to blame: the group's case expects 'Canvas/Holder',
    // not the button.
    const Case cases[] = {
        {"plain", [] {}, [] {}, ""},
        {"inactive", [&] { go->SetActive(false); }, [&] { go->SetActive(true); }, "'Canvas/Holder/Play' is inactive"},
        {"parent inactive", [&] { holder->SetActive(false); }, [&] { holder->SetActive(true); }, "is inactive"},
        {"not interactable", [&] { button->SetInteractable(false); }, [&] { button->SetInteractable(true); },
         "is not interactable"},
        {"group not interactable", [&] { group->interactable = false; }, [&] { group->interactable = true; },
         "canvas group 'Canvas/Holder' is not interactable"},
        {"group blocks nothing", [&] { group->blocksRaycasts = false; }, [&] { group->blocksRaycasts = true; },
         "blocks no raycasts"},
        {"group invisible", [&] { group->alpha = 0; }, [&] { group->alpha = 1; }, "has alpha 0"},
    };
    for (const Case& k : cases) {
        k.set();
        std::string why;
        bool can = button->CanPress(why);
        if (*k.reason == 0) {
            EXPECT_TRUE(can) << k.what << ": " << why;
        } else {
            EXPECT_FALSE(can) << k.what;
            EXPECT_NE(why.find(k.reason), std::string::npos) << k.what << ": " << why;
        }
        // Also needed after the last case: the button must be pressable again for Press and Tap
        // below.
        k.undo();
    }
    // Press runs what a tap runs, once.
    button->Press();
    EXPECT_EQ(clicks, 1);
    Tap(150, 150);
    EXPECT_EQ(clicks, 2);
}

TEST_F(UIEventsTest, DragPastThresholdGoesToDragHandlerAndCancelsClick) {
    Canvas* c = MakeCanvas();
    auto* area = Panel("Area", c->transform(), 0, 0, 900, 1600);
    auto* rec = area->AddComponent<Recorder>();
    auto* item = Panel("Item", area->transform(), 100, 100, 200, 200);
    // Item handles clicks only, so down, up and drag events that hit it go on to Area, its parent.
    item->AddComponent<ClickOnly>();

    // Under the threshold it is still a click on the item (the area saw only down and up).
    Input::InjectPointerDown({150, 150});
    Frame();
    // 5 px each way is about 7 px of movement, which stays below the drag threshold.
    Input::InjectPointerMove({155, 155});
    Frame();
    Input::InjectPointerUp({155, 155});
    Frame();
    // Down and up reach Area through Item. The list has no click entry, and no begin or end
    // either, since no drag started.
    EXPECT_EQ(g_log, (std::vector<std::string>{"Area.down", "Area.up"}));
    g_log.clear();

    // Over it the area drags and keeps its press, but a drag is no click even when released on the area.
    Drag({150, 150}, {150, 350}, 4);  // ends outside the item, over the area
    // The release reports up before end. It lies at y 350, below Item's 300, so it is over Area
    // alone, and still Area gets no click.
    EXPECT_EQ(g_log, (std::vector<std::string>{"Area.down", "Area.begin", "Area.up", "Area.end"}));
    // Four moves are made; the bound leaves open whether the one that starts the drag also counts
    // as a drag step.
    EXPECT_GE(rec->drags, 3);
    // The pointer goes down the screen by 50 px a step, which is negative in the upward y of the
    // event data.
    EXPECT_EQ(rec->lastDelta, Vector2(0, -50));  // screen y grows upward
}

TEST_F(UIEventsTest, ButtonInsideScrollViewLosesClickToDrag) {
    Canvas* c = MakeCanvas();
    auto* view = Panel("View", c->transform(), 0, 0, 900, 1600);
    auto* scroll = view->AddComponent<ScrollRect>();
    auto* content = Panel("Content", view->transform(), 0, 0, 900, 3200);
    scroll->content = static_cast<RectTransform*>(content->transform());
    scroll->horizontal = false;
    // Without inertia the content stays where the drag left it, so the tap below still finds the
    // button.
    scroll->inertia = false;
    auto* b = Panel("Button", content->transform(), 100, 100, 200, 100);
    int clicks = 0;
    b->AddComponent<Button>()->onClick += [&] { ++clicks; };
    // The content follows the pointer up by less than 50 px, so the release at y 100 is still on
    // the button. Only the drag can be what cancels the click.
    Drag({150, 150}, {150, 100}, 5);
    EXPECT_EQ(clicks, 0);
    Tap(150, 150);
    EXPECT_EQ(clicks, 1);
}

TEST_F(UIEventsTest, ScrollViewDragInertiaAndElasticEdges) {
    Canvas* c = MakeCanvas();
    auto* view = Panel("View", c->transform(), 100, 100, 400, 400);
    auto* scroll = view->AddComponent<ScrollRect>();
    scroll->horizontal = false;
    auto* contentGo = GameObject::CreateWith<RectTransform>("Content", view->transform());
    auto* content = static_cast<RectTransform*>(contentGo->transform());
    // Anchored across the top edge of the view, so a width delta of 0 means the full 400 px and an
    // anchored y of 0 is the top. The content is 1200 high in a view of 400, which leaves 800 to
    // scroll.
    content->SetAnchors({0, 1}, {1, 1});
    content->SetPivot({0.5f, 1});
    content->SetSizeDelta({0, 1200});
    scroll->content = content;
    int changes = 0;
    scroll->onValueChanged += [&](Vector2) { ++changes; };
    Frame();
    // The normalized position runs from 1 at the top to 0 at the bottom.
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1.0f, 1e-4);  // at the top

    // Drag the content up by 200 px: it follows the finger.
    Input::InjectPointerDown({300, 400});
    Frame();
    for (int i = 1; i <= 10; ++i) {
        Input::InjectPointerMove({300, 400.0f - 20 * i});
        Frame();
    }
    // The drag starts where the threshold was crossed (the first 20 px step).
    EXPECT_NEAR(content->anchoredPosition().y, 200 - 20, 1e-3);
    EXPECT_TRUE(scroll->dragging());
    EXPECT_GT(scroll->velocity().y, 0);
    Input::InjectPointerUp({300, 200});
    Frame();
    // Read one frame after the release, so any growth from here on comes from inertia and not from
    // the pointer.
    const float released = content->anchoredPosition().y;
    Frame(10);
    EXPECT_GT(content->anchoredPosition().y, released);  // inertia carries it on
    EXPECT_GT(changes, 10);
    Frame(600);
    // Exactly zero: the slowing movement has to come to a real stop and not just get ever smaller.
    EXPECT_EQ(scroll->velocity(), Vector2(0, 0));
    const float rest = content->anchoredPosition().y;
    EXPECT_LE(rest, 800 + 1e-3);  // never past the end once settled
    // The anchored y as a share of the 800 px range: resting at 200 would give 0.75.
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1 - rest / 800, 1e-3);

    // Pulled past the top, it springs back.
    scroll->SetVerticalNormalizedPosition(1);
    // Setting the position moves the content at once, without a frame.
    EXPECT_NEAR(content->anchoredPosition().y, 0, 1e-3);
    Drag({300, 200}, {300, 500}, 6);
    EXPECT_LT(content->anchoredPosition().y, 0);
    // The finger moves 300 px down, and the elastic edge lets the content follow only part of the
    // way.
    EXPECT_GT(content->anchoredPosition().y, -290);  // rubber band: less than the finger moved
    // Two simulated seconds for the spring; it must be within a pixel of the edge by then.
    Frame(120);
    EXPECT_NEAR(content->anchoredPosition().y, 0, 1.0);

    // Clamped movement never leaves the bounds.
    scroll->movementType = ScrollRect::MovementType::Clamped;
    // The same pull as above, now with no give at the edge.
    Drag({300, 200}, {300, 500}, 6);
    EXPECT_NEAR(content->anchoredPosition().y, 0, 1e-3);
    scroll->SetVerticalNormalizedPosition(0);
    EXPECT_NEAR(content->anchoredPosition().y, 800, 1e-3);
}

TEST_F(UIEventsTest, ToggleGroupAndInputField) {
    Canvas* c = MakeCanvas();
    // The group is neither parent of the toggles nor visible; SetGroup alone ties them to it.
    auto* group = GameObject::CreateWith<RectTransform>("Group", c->transform())->AddComponent<ToggleGroup>();
    auto* t1 = Panel("T1", c->transform(), 0, 0, 100, 100)->AddComponent<Toggle>();
    auto* t2 = Panel("T2", c->transform(), 200, 0, 100, 100)->AddComponent<Toggle>();
    auto* check = Panel("Check", t1->transform(), 10, 10, 20, 20)->GetComponent<Image>();
    // The toggle shows its state by fading this image: alpha 1 when on, 0 when off.
    t1->graphic = check;
    t1->SetGroup(group);
    t2->SetGroup(group);
    std::vector<bool> changes;
    t1->onValueChanged += [&](bool on) { changes.push_back(on); };
    // Inside T1 but beside its check mark, which ends at 30.
    Tap(50, 50);
    EXPECT_TRUE(t1->isOn());
    EXPECT_EQ(check->fadeAlpha(), 1.0f);
    // Turning T2 on switches T1 off through the group, which also fires T1's onValueChanged with
    // false.
    Tap(250, 50);
    EXPECT_TRUE(t2->isOn());
    EXPECT_FALSE(t1->isOn());
    EXPECT_EQ(check->fadeAlpha(), 0.0f);
    Tap(250, 50);  // the last one on stays on
    EXPECT_TRUE(t2->isOn());
    // Only T1 is listened to: on by the first tap, off by the second, and untouched by the third.
    EXPECT_EQ(changes, (std::vector<bool>{true, false}));

    auto* fieldGo = Panel("Name", c->transform(), 0, 300, 400, 80);
    auto* field = fieldGo->AddComponent<InputField>();
    // Counted in code points, not bytes: the Korean letter takes three bytes in UTF-8 but only one
    // of the four places, so of "cd" only the "c" fits.
    field->characterLimit = 4;
    auto* label = GameObject::CreateWith<RectTransform>("Label", fieldGo->transform());
    // The field writes its text into this label, so the two must agree after each edit.
    field->textComponent = label->AddComponent<Text>();
    std::vector<std::string> ended;
    field->onEndEdit += [&](const std::string& s) { ended.push_back(s); };
    // Typed text goes to the focused field, so the tap has to come before any InjectText.
    Tap(50, 320);
    EXPECT_TRUE(field->isFocused());
    Input::InjectText("뱀ab");
    Frame();
    Input::InjectText("cd");
    Frame();
    EXPECT_EQ(field->text(), "뱀abc");  // four code points
    Input::InjectKey("backspace", true);
    Frame();
    // The key is held for one frame only, so it deletes one character.
    Input::InjectKey("backspace", false);
    EXPECT_EQ(field->text(), "뱀ab");
    EXPECT_EQ(field->textComponent->text(), "뱀ab");
    // A press outside takes the focus away and ends the edit, which reports the final text once.
    Tap(800, 1500);  // elsewhere
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(ended, (std::vector<std::string>{"뱀ab"}));
}

}  // namespace
