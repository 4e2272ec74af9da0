// Rect transforms against their parents, canvas scaling, layout groups and fitters.
#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/Screen.h"
#include "engine/runtime/FrameLoop.h"
#include "engine/ui/UI.h"

using namespace engine;

namespace {

// Starts the layout tests from one known state. The world, frame loop, clock, input and screen are
// reached through static calls, so whatever one test leaves there would carry into the next. The
// static helpers build rects and canvases from explicit numbers, and the tests compare the results
// with literal expected values.
class UILayoutTest : public ::testing::Test {
protected:
    void SetUp() override {
        World::Reset();
        FrameLoop::ResetSystems();
        Time::Reset();
        Input::Reset();
        Screen::SetSize(900, 1600);
        // The scene's builder is empty, so a test's hierarchy holds just what the test creates
        // itself.
        SceneManager::SetBuildList({{"S", [](Scene&) {}}});
        SceneManager::LoadSceneNow(0);
    }
    void TearDown() override {
        World::Reset();
        FrameLoop::ResetSystems();
        // Some tests resize the screen, so the 900 x 1600 size is put back for whatever runs next
        // in the process.
        Screen::SetSize(900, 1600);
    }

    // Makes a rect from the five values that define it. The size is a delta on top of the span
    // between the anchors: with equal anchors it is the plain size, while anchors (0,0)-(1,1) in a
    // 400 x 300 parent and a delta of (-20, -40) give 380 x 260.
    static RectTransform* Rect_(const char* name, Transform* parent, Vector2 amin, Vector2 amax, Vector2 pivot,
                                Vector2 pos, Vector2 size) {
        auto* go = GameObject::CreateWith<RectTransform>(name, parent);
        // The cast holds because CreateWith<RectTransform> makes the object with a RectTransform
        // as its transform.
        auto* rt = static_cast<RectTransform*>(go->transform());
        rt->SetAnchors(amin, amax);
        rt->SetPivot(pivot);
        rt->SetAnchoredPosition(pos);
        rt->SetSizeDelta(size);
        return rt;
    }
    // Leaves the scaler at its defaults. At the fixture's 900 x 1600 the scale comes out as 1, so
    // the other canvas tests can treat canvas units and screen pixels as the same.
    static Canvas* MakeCanvas(int order = 0) {
        auto* go = GameObject::CreateWith<RectTransform>("Canvas");
        go->AddComponent<CanvasScaler>();
        auto* c = go->AddComponent<Canvas>();
        c->SetSortingOrder(order);
        return c;
    }
    // A child's rect as seen from its parent's top-left corner, y down (as a layout designer reads it).
    static Rect FromTopLeft(const RectTransform* child) {
        // Corners run from bottom-left (0) through top-left (1) and top-right (2) to bottom-right
        // (3). World y points up, so the child's top is subtracted from the parent's to get a
        // distance downwards. A parent top-left at (-200, 150) and a child top-left at (-190, 130)
        // give (10, 20). The child needs a RectTransform parent, neither may be rotated, and the
        // numbers are in world units, which match the parent's own units at scale 1.
        Vector3 pc[4], cc[4];
        static_cast<const RectTransform*>(child->parent())->GetWorldCorners(pc);
        child->GetWorldCorners(cc);
        return Rect{cc[1].x - pc[1].x, pc[1].y - cc[1].y, cc[2].x - cc[1].x, cc[1].y - cc[0].y};
    }
};

// Compares within 0.001 to allow for float rounding; `what` names the table row or step that
// failed.
void ExpectRect(const Rect& a, const Rect& b, const char* what) {
    EXPECT_NEAR(a.x, b.x, 1e-3) << what;
    EXPECT_NEAR(a.y, b.y, 1e-3) << what;
    EXPECT_NEAR(a.width, b.width, 1e-3) << what;
    EXPECT_NEAR(a.height, b.height, 1e-3) << what;
}

TEST_F(UILayoutTest, RectAgainstParentTable) {
    // Parent: 400 x 300 centred on its pivot, so its local rect is (-200, -150) .. (200, 150).
    auto* parent = Rect_("P", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 300});
    struct Case {
        const char* what;
        Vector2 amin, amax, pivot, pos, size;
        // Measured from the rect's own pivot, so a pivot of (0, 1) puts the rect to the right of
        // and below the origin.
        Rect rect;       // local rect
        // Where the pivot lies relative to the parent's pivot.
        Vector2 local;   // local position
        // The bottom-left corner measured from the minimum anchor and the top-right corner
        // measured from the maximum anchor.
        Vector2 offMin, offMax;
    };
    // Take the top-left corner row: anchor (0, 1) is the parent's point (-200, 150), and adding
    // (10, -10) puts the pivot at (-190, 140). offsetMin is position minus size times pivot, (10,
    // -10 - 50) = (10, -60), and offsetMax adds the size back, (110, -10). When the anchors
    // differ, the reference point lies between them in proportion to the pivot, which is why the
    // two pure stretch rows move to opposite corners of the parent.
    const Case cases[] = {
        {"point centre", {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {10, 20}, {100, 50}, {-50, -25, 100, 50}, {10, 20}, {-40, -5}, {60, 45}},
        {"full stretch inset", {0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {-20, -40}, {-190, -130, 380, 260}, {0, 0}, {10, 20}, {-10, -20}},
        {"top-left corner", {0, 1}, {0, 1}, {0, 1}, {10, -10}, {100, 50}, {0, -50, 100, 50}, {-190, 140}, {10, -60}, {110, -10}},
        {"horizontal stretch", {0, .5f}, {1, .5f}, {.5f, .5f}, {5, 0}, {-100, 80}, {-150, -40, 300, 80}, {5, 0}, {55, -40}, {-45, 40}},
        {"bottom-right corner", {1, 0}, {1, 0}, {1, 0}, {-10, 10}, {50, 50}, {-50, 0, 50, 50}, {190, -140}, {-60, 10}, {-10, 60}},
        {"stretch, pivot bottom-left", {0, 0}, {1, 1}, {0, 0}, {0, 0}, {0, 0}, {0, 0, 400, 300}, {-200, -150}, {0, 0}, {0, 0}},
        {"stretch, pivot top-right", {0, 0}, {1, 1}, {1, 1}, {0, 0}, {0, 0}, {-400, -300, 400, 300}, {200, 150}, {0, 0}, {0, 0}},
    };
    for (const Case& c : cases) {
        auto* rt = Rect_(c.what, parent, c.amin, c.amax, c.pivot, c.pos, c.size);
        ExpectRect(rt->rect(), c.rect, c.what);
        EXPECT_NEAR(rt->localPosition().x, c.local.x, 1e-3) << c.what;
        EXPECT_NEAR(rt->localPosition().y, c.local.y, 1e-3) << c.what;
        EXPECT_EQ(rt->offsetMin(), c.offMin) << c.what;
        EXPECT_EQ(rt->offsetMax(), c.offMax) << c.what;
    }
}

// Checks that a resize reaches children and grandchildren. UISystem::Update is not called here, so
// plain anchoring has to follow the parent without a layout pass.
TEST_F(UILayoutTest, ChildrenFollowParentResizeAndNesting) {
    auto* parent = Rect_("P", nullptr, {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {400, 300});
    auto* mid = Rect_("M", parent, {0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {-20, -40});
    auto* leaf = Rect_("L", mid, {1, 1}, {1, 1}, {1, 1}, {-5, -5}, {50, 30});
    auto* inner = Rect_("I", mid, {0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {-10, -10});
    // M is 380 x 260, so its top-right corner is (190, 130) from its centre; L's offset of (-5,
    // -5) gives (185, 125).
    EXPECT_EQ(leaf->localPosition(), Vector3(185, 125, 0));
    EXPECT_EQ(inner->rect().size(), Vector2(370, 250));
    parent->SetSizeDelta({600, 500});
    EXPECT_EQ(mid->rect().size(), Vector2(580, 460));
    EXPECT_EQ(inner->rect().size(), Vector2(570, 450));
    // M is now 580 x 460 with its corner at (290, 230), and L keeps its 5-unit inset from it.
    EXPECT_EQ(leaf->localPosition(), Vector3(285, 225, 0));
    Vector3 w[4];
    leaf->GetWorldCorners(w);
    // L's pivot is its top-right corner, so its 50 x 30 body extends left and down from (285,
    // 225).
    EXPECT_EQ(w[0], Vector3(235, 195, 0));  // bottom-left
    EXPECT_EQ(w[2], Vector3(285, 225, 0));  // top-right

    // Offsets move edges and keep the other edge.
    leaf->SetOffsetMin({-100, -60});
    EXPECT_EQ(leaf->sizeDelta(), Vector2(95, 55));
    EXPECT_EQ(leaf->offsetMax(), Vector2(-5, -5));
    // Moving the local position moves the anchored position with it (tweens do this).
    leaf->SetLocalPosition({0, 0, 0});
    // L's anchor is M's corner at (290, 230), so a pivot at M's centre is (-290, -230) away from
    // it.
    EXPECT_EQ(leaf->anchoredPosition(), Vector2(-290, -230));
}

TEST_F(UILayoutTest, EdgeInsetsAndSizeWithAnchors) {
    auto* parent = Rect_("P", nullptr, {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {400, 300});
    auto* rt = Rect_("C", parent, {0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {0, 0});
    // The child starts fully stretched, so these calls have to replace the stretch with a fixed
    // size. One call changes one axis, which is why the Top result must still hold after the Left
    // call.
    rt->SetInsetAndSizeFromParentEdge(RectTransform::Edge::Top, 20, 50);
    rt->SetInsetAndSizeFromParentEdge(RectTransform::Edge::Left, 10, 100);
    ExpectRect(FromTopLeft(rt), {10, 20, 100, 50}, "top-left inset");
    rt->SetInsetAndSizeFromParentEdge(RectTransform::Edge::Right, 30, 60);
    rt->SetInsetAndSizeFromParentEdge(RectTransform::Edge::Bottom, 40, 70);
    // From the left edge, 400 - 30 - 60 = 310; from the top edge, 300 - 40 - 70 = 190.
    ExpectRect(FromTopLeft(rt), {310, 190, 60, 70}, "bottom-right inset");
    auto* s = Rect_("S", parent, {0.25f, 0}, {0.75f, 1}, {.5f, .5f}, {0, 0}, {0, 0});
    s->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 260);
    // The anchors span half of the 400-wide parent, 200 units, so a width of 260 needs a delta of
    // 60. The vertical delta stays at 0.
    EXPECT_EQ(s->sizeDelta(), Vector2(60, 0));
    EXPECT_EQ(s->rect().width, 260);
}

TEST_F(UILayoutTest, ReparentingKeepsWorldPositionOrAnchoredPosition) {
    auto* a = Rect_("A", nullptr, {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {100, 100}, {200, 200});
    auto* b = Rect_("B", nullptr, {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {500, 500}, {400, 400});
    // A covers (0, 0) to (200, 200) in the world, so its bottom-left anchor is the world origin
    // and C's world position equals its anchored position.
    auto* c = Rect_("C", a, {0, 0}, {0, 0}, {.5f, .5f}, {10, 10}, {20, 20});
    Vector3 before = c->position();
    c->SetParent(b, true);
    EXPECT_EQ(c->position(), before);
    // World (10, 10) is (-490, -490) from B's centre, B's bottom-left anchor is at (-200, -200).
    EXPECT_EQ(c->anchoredPosition(), Vector2(-290, -290));
    c->SetParent(a, false);  // keeps the anchored position against the new parent
    EXPECT_EQ(c->anchoredPosition(), Vector2(-290, -290));
    EXPECT_EQ(c->position(), Vector3(-290, -290, 0));
}

TEST_F(UILayoutTest, CanvasScalerFitsRootToScreen) {
    Canvas* canvas = MakeCanvas();
    auto* croot = canvas->rectTransform();
    auto* corner = Rect_("TL", croot, {0, 1}, {0, 1}, {0, 1}, {0, 0}, {100, 100});
    // `match` weighs the two screen-to-reference ratios: 0 takes the width's, 1 the height's. At
    // 1200 x 1600 they are 1.3333 and 1, so 0.5 gives their geometric mean, 1.1547, and the canvas
    // measures 1200 / 1.1547 = 1039.23 by 1600 / 1.1547 = 1385.64.
    struct Case {
        int w, h;
        float match;
        float scale;
        Vector2 canvasSize;
    };
    const Case cases[] = {
        {900, 1600, 0, 1.0f, {900, 1600}},
        {450, 800, 0, 0.5f, {900, 1600}},
        {1080, 1920, 0, 1.2f, {900, 1600}},
        {1200, 1600, 0, 1.3333333f, {900, 1200}},       // matches width
        {1200, 1600, 1, 1.0f, {1200, 1600}},            // matches height
        {1200, 1600, 0.5f, 1.1547005f, {1039.2305f, 1385.6406f}},  // halfway in log space
    };
    for (const Case& c : cases) {
        // One canvas serves the whole table, so a change must be picked up by the next Update. The
        // last two rows keep the screen size and alter `match` alone.
        Screen::SetSize(c.w, c.h);
        canvas->GetComponent<CanvasScaler>()->matchWidthOrHeight = c.match;
        UISystem::Update();
        EXPECT_NEAR(canvas->scaleFactor(), c.scale, 1e-4) << c.w << "x" << c.h;
        EXPECT_NEAR(croot->rect().width, c.canvasSize.x, 1e-2) << c.w << "x" << c.h;
        EXPECT_NEAR(croot->rect().height, c.canvasSize.y, 1e-2) << c.w << "x" << c.h;
        Vector3 w[4];
        // Whatever the scale, the root's world corners must land on the screen's pixel corners,
        // (0, 0) and (w, h).
        croot->GetWorldCorners(w);
        EXPECT_NEAR(w[0].x, 0, 1e-2);
        EXPECT_NEAR(w[0].y, 0, 1e-2);
        EXPECT_NEAR(w[2].x, c.w, 1e-2);
        EXPECT_NEAR(w[2].y, c.h, 1e-2);
        // A 100-unit square in the top-left corner covers 100 * scale screen pixels.
        corner->GetWorldCorners(w);
        EXPECT_NEAR(w[1].x, 0, 1e-2);
        EXPECT_NEAR(w[1].y, c.h, 1e-2);
        // Corner 3 is the bottom-right one. On the 450 x 800 screen the scale is 0.5, which puts
        // it at (50, 750).
        EXPECT_NEAR(w[3].x, 100 * c.scale, 1e-2);
        EXPECT_NEAR(w[3].y, c.h - 100 * c.scale, 1e-2);
    }
}

TEST_F(UILayoutTest, SafeAreaFollowsScreen) {
    Canvas* canvas = MakeCanvas();
    auto* area = Rect_("Safe", canvas->rectTransform(), {0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {0, 0});
    area->gameObject()->AddComponent<SafeArea>();
    // The rect is measured from the bottom of the screen, so it covers y from 100 to 100 + 1400 =
    // 1500.
    Screen::SetSafeArea(Rect{0, 100, 900, 1400});  // 100 px bars at top and bottom
    UISystem::Update();
    Vector3 w[4];
    area->GetWorldCorners(w);
    EXPECT_EQ(w[0], Vector3(0, 100, 0));
    EXPECT_EQ(w[2], Vector3(900, 1500, 0));
}

TEST_F(UILayoutTest, ScreenPointToLocalPoint) {
    Canvas* canvas = MakeCanvas();
    auto* r = Rect_("R", canvas->rectTransform(), {0, 0}, {0, 0}, {0, 0}, {100, 200}, {50, 50});
    Vector2 local;
    // With the canvas's corner at the screen origin, R covers (100, 200) to (150, 250). Its pivot
    // is its bottom-left corner, so the local point is (110 - 100, 230 - 200).
    ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(r, {110, 230}, local));
    EXPECT_EQ(local, Vector2(10, 30));
    EXPECT_TRUE(RectTransformUtility::RectangleContainsScreenPoint(r, {149, 249}));
    EXPECT_FALSE(RectTransformUtility::RectangleContainsScreenPoint(r, {151, 230}));
    // A quarter turn counterclockwise swings the square to the left of its pivot, over x 50 to 100
    // and y 200 to 250. The point (110, 210) was inside before the turn and is outside now.
    r->SetLocalEulerAngles({0, 0, 90});  // rotated about its pivot (the bottom-left corner)
    EXPECT_TRUE(RectTransformUtility::RectangleContainsScreenPoint(r, {90, 210}));
    EXPECT_FALSE(RectTransformUtility::RectangleContainsScreenPoint(r, {110, 210}));
}

// ---------------------------------------------------------------- layout groups

TEST_F(UILayoutTest, VerticalGroupStacksWithPaddingAndSpacing) {
    Canvas* canvas = MakeCanvas();
    auto* box = Rect_("Box", canvas->rectTransform(), {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {300, 500});
    auto* g = box->gameObject()->AddComponent<VerticalLayoutGroup>();
    // The first pair is the horizontal padding and the second the vertical one.
    g->padding = {10, 10, 20, 20};
    g->spacing = 5;
    // With expansion on, the spare height would be shared among the children and spread them out.
    // With it off they stack at 20, 20 + 50 + 5 = 75 and 130.
    g->childForceExpandHeight = false;
    g->childForceExpandWidth = false;
    std::vector<RectTransform*> kids;
    for (int i = 0; i < 3; ++i) kids.push_back(Rect_("K", box, {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {100, 50}));
    auto* ignored = Rect_("Ignored", box, {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {7, 7}, {10, 10});
    // An ignored child must keep its own position and must not count towards the group's preferred
    // height below.
    ignored->gameObject()->AddComponent<LayoutElement>()->SetIgnoreLayout(true);
    UISystem::Update();
    ExpectRect(FromTopLeft(kids[0]), {10, 20, 100, 50}, "first");
    ExpectRect(FromTopLeft(kids[1]), {10, 75, 100, 50}, "second");
    ExpectRect(FromTopLeft(kids[2]), {10, 130, 100, 50}, "third");
    EXPECT_EQ(ignored->anchoredPosition(), Vector2(7, 7));
    EXPECT_FLOAT_EQ(g->preferredHeight(), 20 + 50 * 3 + 5 * 2 + 20);

    // Hiding a child closes the gap; alignment moves the block.
    kids[1]->gameObject()->SetActive(false);
    // Two children and one gap take 105 units. Bottom alignment starts them at 500 - 20 - 105 =
    // 375, and right alignment at 300 - 10 - 100 = 190.
    g->childAlignment = TextAnchor::LowerRight;
    // The alignment is assigned directly to the group, so the layout is marked dirty by hand
    // before the update.
    UISystem::MarkLayoutDirty();
    UISystem::Update();
    ExpectRect(FromTopLeft(kids[0]), {190, 375, 100, 50}, "aligned first");
    ExpectRect(FromTopLeft(kids[2]), {190, 430, 100, 50}, "aligned last");
}

TEST_F(UILayoutTest, HorizontalGroupSharesSurplusByFlexibility) {
    Canvas* canvas = MakeCanvas();
    auto* row = Rect_("Row", canvas->rectTransform(), {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {320, 80});
    auto* g = row->gameObject()->AddComponent<HorizontalLayoutGroup>();
    g->spacing = 10;
    // With size control on, the group overrides the children's own 10 x 10. The gaps leave 300 of
    // the 320 units, the preferred widths take 150, and the remaining 150 is shared equally, so
    // the children end up 100 wide.
    g->childControlWidth = true;
    g->childControlHeight = true;
    std::vector<RectTransform*> kids;
    for (int i = 0; i < 3; ++i) {
        auto* k = Rect_("K", row, {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {10, 10});
        k->gameObject()->AddComponent<LayoutElement>()->SetPreferredWidth(50);
        kids.push_back(k);
    }
    UISystem::Update();
    ExpectRect(FromTopLeft(kids[0]), {0, 0, 100, 80}, "first");
    ExpectRect(FromTopLeft(kids[1]), {110, 0, 100, 80}, "second");
    ExpectRect(FromTopLeft(kids[2]), {220, 0, 100, 80}, "third");

    // No expansion: the preferred sizes, centred.
    g->childForceExpandWidth = false;
    g->childAlignment = TextAnchor::MiddleCenter;
    UISystem::MarkLayoutDirty();
    UISystem::Update();
    ExpectRect(FromTopLeft(kids[0]), {75, 0, 50, 80}, "centred first");
    ExpectRect(FromTopLeft(kids[2]), {195, 0, 50, 80}, "centred last");
}

TEST_F(UILayoutTest, GridFillsRowsAndHonoursColumnCount) {
    Canvas* canvas = MakeCanvas();
    auto* grid = Rect_("Grid", canvas->rectTransform(), {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {300, 400});
    auto* g = grid->gameObject()->AddComponent<GridLayoutGroup>();
    // n columns need 110 * n - 10 units: two take 210, three would take 320 and do not fit in 300.
    // The children's own 1 x 1 size is replaced by the cell size.
    g->cellSize = {100, 50};
    g->spacing = {10, 10};
    std::vector<RectTransform*> kids;
    for (int i = 0; i < 5; ++i) kids.push_back(Rect_("C", grid, {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {1, 1}));
    UISystem::Update();
    const Vector2 flexible[] = {{0, 0}, {110, 0}, {0, 60}, {110, 60}, {0, 120}};  // two fit in 300
    for (int i = 0; i < 5; ++i)
        ExpectRect(FromTopLeft(kids[static_cast<size_t>(i)]), {flexible[i].x, flexible[i].y, 100, 50}, "flexible");

    g->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
    g->constraintCount = 3;
    g->childAlignment = TextAnchor::UpperCenter;
    UISystem::MarkLayoutDirty();
    UISystem::Update();
    // Three columns need 320 of 300: centring shifts them by -10.
    const Vector2 fixed[] = {{-10, 0}, {100, 0}, {210, 0}, {-10, 60}, {100, 60}};
    for (int i = 0; i < 5; ++i)
        ExpectRect(FromTopLeft(kids[static_cast<size_t>(i)]), {fixed[i].x, fixed[i].y, 100, 50}, "fixed columns");
    // Five children in three columns make two rows: 2 * 50 + 10.
    EXPECT_FLOAT_EQ(g->preferredHeight(), 110);
}

TEST_F(UILayoutTest, ContentSizeFitterGrowsWithItsGroup) {
    Canvas* canvas = MakeCanvas();
    // The anchors stretch the width across the canvas, and the pivot on the top edge makes the
    // fitted height grow downwards.
    auto* content = Rect_("Content", canvas->rectTransform(), {0, 1}, {1, 1}, {.5f, 1}, {0, 0}, {0, 0});
    auto* g = content->gameObject()->AddComponent<VerticalLayoutGroup>();
    g->spacing = 10;
    // The items have no size of their own, so the group must control their height for the
    // preferred 100 to take effect.
    g->childControlHeight = true;
    g->childControlWidth = true;
    g->childForceExpandHeight = false;
    // Just the vertical axis is fitted, so the width stays at the stretched 900.
    content->gameObject()->AddComponent<ContentSizeFitter>()->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    for (int i = 0; i < 4; ++i) {
        auto* item = Rect_("Item", content, {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {0, 0});
        item->gameObject()->AddComponent<LayoutElement>()->SetPreferredHeight(100);
    }
    UISystem::Update();
    EXPECT_FLOAT_EQ(content->rect().height, 4 * 100 + 3 * 10);
    EXPECT_FLOAT_EQ(content->rect().width, 900);
    // A new item grows it by the next resolve; nothing is redone while nothing changes.
    auto* item = Rect_("Item", content, {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {0, 0});
    item->gameObject()->AddComponent<LayoutElement>()->SetPreferredHeight(100);
    EXPECT_TRUE(UISystem::layoutDirty());
    UISystem::Update();
    EXPECT_FLOAT_EQ(content->rect().height, 5 * 100 + 4 * 10);
    EXPECT_FALSE(UISystem::layoutDirty());
}

TEST_F(UILayoutTest, TextPreferredSizeDrivesLayout) {
    Canvas* canvas = MakeCanvas();
    auto* label = Rect_("Label", canvas->rectTransform(), {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {10, 10});
    auto* t = label->gameObject()->AddComponent<Text>();
    t->SetFontSize(40);
    // The label starts 10 units wide; with wrapping off, that width cannot break the word into
    // several lines.
    t->SetWordWrapping(false);
    t->SetText("Hello");
    auto* fit = label->gameObject()->AddComponent<ContentSizeFitter>();
    fit->horizontalFit = fit->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    UISystem::Update();
    // Without a painter the estimate is 0.55 em per Latin letter and 1.2 em per line.
    EXPECT_NEAR(label->rect().width, 5 * 0.55f * 40, 1e-3);
    EXPECT_NEAR(label->rect().height, 1.2f * 40, 1e-3);
    // The line break doubles the height from 48 to 96. The layout is not marked dirty by hand
    // here, so changing the text has to be enough to trigger the new fit.
    t->SetText("Hello\n안녕");
    UISystem::Update();
    EXPECT_NEAR(label->rect().height, 2 * 1.2f * 40, 1e-3);
}

}  // namespace
