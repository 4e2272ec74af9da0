// What canvases draw, checked through a painter that records its calls; rich text and fill geometry.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/render/Screen.h"
#include "engine/runtime/FrameLoop.h"
#include "engine/ui/UI.h"

using namespace engine;

namespace {

// A texture without pixels: it keeps its size and a label. RecordingPainter::DrawTexture casts
// what it gets back to this type, so textures drawn through that painter must be FakeTextures.
struct FakeTexture : Texture {
    int w, h;
    std::string label;
    FakeTexture(int w_, int h_, std::string l) : w(w_), h(h_), label(std::move(l)) {}
    int width() const override { return w; }
    int height() const override { return h; }
};

// Records every call in a line of text, and the details of rects and textures.
struct RecordingPainter : Painter {
    // The same size as the screen the fixture sets, so one painter pixel is one screen pixel
    // unless a test changes it.
    int W = 900, H = 1600;
    std::vector<std::string> calls;
    // FillRect and DrawTexture add to both rects and colors, while FillQuad and FillPolygon add to
    // colors alone. The same index names the same call in both lists only as long as no quad or
    // polygon has been drawn.
    std::vector<Rect> rects;
    std::vector<Color> colors;
    std::vector<Rect> clips;
    // Counts the calls to TextRasterSize. A count that stands still over a redraw shows that the
    // text was not sized again.
    int textSizeCalls = 0;
    int polygons = 0;

    int width() const override { return W; }
    int height() const override { return H; }
    void Clear(const Color&) override { calls.push_back("Clear"); }
    void FillRect(const Rect& r, const Color& c) override {
        calls.push_back("FillRect");
        rects.push_back(r);
        colors.push_back(c);
    }
    void FillQuad(const Vector2*, const Color& c) override {
        calls.push_back("FillQuad");
        colors.push_back(c);
    }
    void FillCircle(const Vector2&, float, const Color&) override { calls.push_back("FillCircle"); }
    void FillRing(const Vector2&, float, float, const Color&) override { calls.push_back("FillRing"); }
    void FillSector(const Vector2&, float, float, float, float, const Color&) override { calls.push_back("FillSector"); }
    void FillPolygon(const Vector2*, int, const Color& c) override {
        calls.push_back("FillPolygon");
        colors.push_back(c);
        ++polygons;
    }
    void DrawLine(const Vector2&, const Vector2&, float, const Color&) override { calls.push_back("DrawLine"); }
    void DrawTexture(const Texture& tex, const Rect&, const Vector2 dst[4], const Color& tint) override {
        // An unchecked downcast, valid because CreateTexture and RenderText here return nothing
        // but FakeTextures.
        auto& f = static_cast<const FakeTexture&>(tex);
        calls.push_back("DrawTexture:" + f.label);
        // Takes two opposite corners of the quad, which describes it fully only while it is not
        // rotated. dst[0] has to be the corner with the smaller x and y, or the width or height
        // comes out negative.
        rects.push_back(Rect::MinMaxRect(dst[0].x, dst[0].y, dst[2].x, dst[2].y));
        colors.push_back(tint);
    }
    void PushClip(const Rect& r) override {
        calls.push_back("PushClip");
        clips.push_back(r);
    }
    void PopClip() override { calls.push_back("PopClip"); }
    TextureRef CreateTexture(const PixelBuffer& px) override {
        return std::make_shared<FakeTexture>(px.width, px.height, "pixels");
    }
    TextureRef LoadTexture(const std::string&) override { return nullptr; }
    TextureRef RenderText(std::string_view utf8, const TextStyle& style) override {
        // Empty text has no raster, so callers get null instead of a texture of zero width.
        if (utf8.empty()) return nullptr;
        Vector2 m = MeasureText(utf8, style);
        // The text itself becomes the label, so a drawn run shows up in calls as "DrawTexture:120"
        // and a test can tell which run was drawn when.
        return std::make_shared<FakeTexture>(static_cast<int>(m.x), static_cast<int>(m.y), std::string(utf8));
    }
    // Ten pixels per letter at size 20, whatever the letter.
    Vector2 MeasureText(std::string_view utf8, const TextStyle& style) override {
        // The width is bytes * size / 2 and the height is the size: "120" at size 20 measures 30 x
        // 20. Since size() counts bytes, a letter of several UTF-8 bytes counts several times; the
        // layout tests measure ASCII.
        return {static_cast<float>(utf8.size()) * style.pixelSize / 2.0f, static_cast<float>(style.pixelSize)};
    }
    Vector2 TextRasterSize(std::string_view utf8, const TextStyle& style) override {
        ++textSizeCalls;
        return Painter::TextRasterSize(utf8, style);
    }
    bool ReadPixels(PixelBuffer&) override { return false; }
};

class UIDrawTest : public ::testing::Test {
protected:
    // Clears the static state left by earlier tests, then loads one empty scene for the objects to
    // live in. No system is installed and no frame runs: these tests call UISystem::Draw
    // themselves.
    void SetUp() override {
        World::Reset();
        FrameLoop::ResetSystems();
        Time::Reset();
        Screen::SetSize(900, 1600);
        SceneManager::SetBuildList({{"S", [](Scene&) {}}});
        SceneManager::LoadSceneNow(0);
    }
    void TearDown() override {
        // The tests register a painter that is local to the test body and already destroyed here,
        // so the pointer is dropped before anything else is torn down.
        SetCurrentPainter(nullptr);
        World::Reset();
        FrameLoop::ResetSystems();
    }
    static Canvas* MakeCanvas(int order = 0, const char* name = "Canvas") {
        auto* go = GameObject::CreateWith<RectTransform>(name);
        go->AddComponent<CanvasScaler>();
        auto* c = go->AddComponent<Canvas>();
        c->SetSortingOrder(order);
        return c;
    }
    // A rect at a top-left pixel rect of the screen.
    static GameObject* Node(const char* name, Transform* parent, float x, float y, float w, float h) {
        // Anchors and pivot all sit in the top-left corner, so the size delta is the real size.
        // The engine's y grows upward, hence 1600 - y: a top of 20 becomes 1580. SetPosition
        // places the node on the screen, not relative to its parent, so nested nodes take screen
        // coordinates too.
        auto* go = GameObject::CreateWith<RectTransform>(name, parent);
        auto* rt = static_cast<RectTransform*>(go->transform());
        rt->SetAnchors({0, 1}, {0, 1});
        rt->SetPivot({0, 1});
        rt->SetSizeDelta({w, h});
        rt->SetPosition({x, 1600 - y, 0});
        return go;
    }
    static Image* Box(const char* name, Transform* parent, float x, float y, float w, float h, Color c) {
        auto* img = Node(name, parent, x, y, w, h)->AddComponent<Image>();
        img->SetColor(c);
        return img;
    }
};

// Compares within a thousandth of a pixel, as the rects come out of float transforms.
void ExpectRect(const Rect& a, const Rect& b) {
    EXPECT_NEAR(a.x, b.x, 1e-3);
    EXPECT_NEAR(a.y, b.y, 1e-3);
    EXPECT_NEAR(a.width, b.width, 1e-3);
    EXPECT_NEAR(a.height, b.height, 1e-3);
}

TEST_F(UIDrawTest, CanvasesInSortingOrderWithGroupsMasksAndGrey) {
    // The canvas with the higher order is created first, so that creation order alone would give
    // the wrong result.
    Canvas* top = MakeCanvas(2, "Top");
    Canvas* bottom = MakeCanvas(1, "Bottom");
    Box("Popup", top->transform(), 100, 100, 50, 50, Color::green());
    Box("Panel", bottom->transform(), 10, 20, 300, 200, Color::red());
    auto* faded = Node("Faded", bottom->transform(), 0, 0, 900, 1600);
    faded->AddComponent<CanvasGroup>()->alpha = 0.5f;
    auto* clipper = Box("Clip", faded->transform(), 50, 60, 100, 100, Color::white());
    // The mask still clips but its own white image is not drawn, so Clip contributes a PushClip
    // and no FillRect.
    clipper->gameObject()->AddComponent<Mask>()->showMaskGraphic = false;
    Image* inner = Box("Inner", clipper->transform(), 0, 0, 500, 500, Color::blue());
    Box("Hidden", bottom->transform(), 0, 0, 10, 10, Color::black())->gameObject()->SetActive(false);
    Image* grey = Box("Grey", bottom->transform(), 0, 0, 10, 10, Color(1, 0, 0, 1));
    grey->SetGrayscale(true);

    RecordingPainter p;
    UISystem::Draw(p);
    // In order: Panel, the clip, Inner, the end of the clip, Grey, and Popup from the higher
    // canvas. Faded has no graphic and Hidden is inactive, so neither leaves a call.
    EXPECT_EQ(p.calls, (std::vector<std::string>{"FillRect", "PushClip", "FillRect", "PopClip", "FillRect", "FillRect"}));
    ExpectRect(p.rects[0], {10, 20, 300, 200});
    EXPECT_EQ(p.colors[0], Color::red());
    ExpectRect(p.clips[0], {50, 60, 100, 100});
    EXPECT_EQ(p.colors[1], Color(0, 0, 1, 0.5f));  // the group's alpha
    // Pure red turns into 0.299 in all three channels, and alpha stays as it was.
    EXPECT_EQ(p.colors[2], Color(0.299f, 0.299f, 0.299f, 1));
    EXPECT_EQ(p.colors[3], Color::green());  // the higher sorting order last

    // The painter's pixels may be finer than the screen's: everything scales with them.
    RecordingPainter big;
    big.W = 1800;
    big.H = 3200;
    inner->gameObject()->SetActive(false);
    UISystem::Draw(big);
    // 1800 / 900 is 2, so Panel's {10, 20, 300, 200} doubles in position and size.
    ExpectRect(big.rects[0], {20, 40, 600, 400});
}

TEST_F(UIDrawTest, SlicedAndFilledImagesAndNoSpriteRoundedRect) {
    Canvas* c = MakeCanvas();
    PixelBuffer px{30, 30, std::vector<uint8_t>(30 * 30 * 4, 255)};
    // A border of 10 on each side cuts the 30 x 30 sprite into nine patches of 10 x 10.
    auto sprite = Sprite::Create(px, 100.0f, Vector4(10, 10, 10, 10));
    Image* sliced = Box("Sliced", c->transform(), 0, 0, 200, 100, Color::white());
    sliced->SetSprite(sprite);
    sliced->type = Image::Type::Sliced;
    RecordingPainter p;
    UISystem::Draw(p);
    // One call per patch, row by row from the bottom left, so index 4 is the centre and 8 the top
    // right. The centre takes what the borders leave: 200 - 20 by 100 - 20. Painter y grows
    // downward, which puts the bottom row at 90.
    ASSERT_EQ(p.calls.size(), 9u);
    ExpectRect(p.rects[0], {0, 90, 10, 10});     // bottom-left corner keeps its 10 px
    ExpectRect(p.rects[4], {10, 10, 180, 80});   // the centre stretches
    ExpectRect(p.rects[8], {190, 0, 10, 10});    // top-right corner

    sliced->type = Image::Type::Filled;
    sliced->fillMethod = Image::FillMethod::Horizontal;
    sliced->fillOrigin = 1;  // from the right
    sliced->SetFillAmount(0.25f);
    RecordingPainter f;
    UISystem::Draw(f);
    ASSERT_EQ(f.rects.size(), 1u);
    // A quarter of 200 px is 50, and filling from the right starts it at 200 - 50 = 150.
    ExpectRect(f.rects[0], {150, 0, 50, 100});

    // A plain radial fill is drawn as a fan of triangles.
    sliced->SetSprite(nullptr);
    sliced->fillMethod = Image::FillMethod::Radial360;
    sliced->fillOrigin = 2;
    sliced->SetFillAmount(0.3f);
    RecordingPainter r;
    UISystem::Draw(r);
    // A fill of 0.3 from the top is 108 degrees: it passes one corner (at the eighth) and ends on
    // the side before the next. Centre, start, corner and end are four points, hence two
    // triangles.
    EXPECT_EQ(r.polygons, 2);
    sliced->type = Image::Type::Simple;
    sliced->cornerRadius = 12;
    RecordingPainter rr;
    UISystem::Draw(rr);
    // With a corner radius the plain image is one polygon and no longer a FillRect.
    EXPECT_EQ(rr.calls, (std::vector<std::string>{"FillPolygon"}));
}

TEST_F(UIDrawTest, RadialAndLinearFillGeometry) {
    using FM = Image::FillMethod;
    struct Case {
        const char* what;
        FM method;
        int origin;
        float amount;
        bool clockwise;
        // The expected outline in the unit square, (0, 0) at the bottom left: first the pivot of
        // the sweep, then the starting point on the edge, each corner passed, and the end point.
        std::vector<Vector2> poly;
    };
    // The meaning of origin depends on the method. For Radial360, 0 is the bottom, 2 the top and 3
    // the right; for Radial90, 0 is the bottom-left corner, which is also the pivot.
    const Case cases[] = {
        {"360 from top, clockwise quarter", FM::Radial360, 2, 0.25f, true, {{.5f, .5f}, {.5f, 1}, {1, 1}, {1, .5f}}},
        {"360 from bottom, counter-clockwise half", FM::Radial360, 0, 0.5f, false,
         {{.5f, .5f}, {.5f, 0}, {1, 0}, {1, 1}, {.5f, 1}}},
        {"360 from right, clockwise eighth", FM::Radial360, 3, 0.125f, true, {{.5f, .5f}, {1, .5f}, {1, 0}}},
        {"90 bottom-left, clockwise half", FM::Radial90, 0, 0.5f, true, {{0, 0}, {0, 1}, {1, 1}}},
        {"90 bottom-left, counter-clockwise full", FM::Radial90, 0, 1.0f, false, {{0, 0}, {1, 0}, {1, 1}, {0, 1}}},
        {"180 bottom, clockwise half", FM::Radial180, 0, 0.5f, true, {{.5f, 0}, {0, 0}, {0, 1}, {.5f, 1}}},
        {"nothing", FM::Radial360, 0, 0.0f, true, {}},
    };
    // Shared by all cases on purpose: RadialFillPolygon has to replace the old points, and the
    // "nothing" case must leave it empty after a longer outline.
    std::vector<Vector2> poly;
    for (const Case& c : cases) {
        Image::RadialFillPolygon(c.method, c.origin, c.amount, c.clockwise, poly);
        // Stops the test on a different count, since the loop below indexes both lists with the
        // same i.
        ASSERT_EQ(poly.size(), c.poly.size()) << c.what;
        for (size_t i = 0; i < poly.size(); ++i) EXPECT_EQ(poly[i], c.poly[i]) << c.what << " point " << i;
    }
    EXPECT_EQ(Image::LinearFillRect(FM::Horizontal, 0, 0.3f), Rect(0, 0, 0.3f, 1));
    Rect r = Image::LinearFillRect(FM::Vertical, 1, 0.4f);
    // Origin 1 fills down from the top, so the rect starts at 1 - 0.4.
    EXPECT_NEAR(r.y, 0.6f, 1e-6);
    EXPECT_NEAR(r.height, 0.4f, 1e-6);
}

TEST_F(UIDrawTest, RichTextRuns) {
    std::vector<TextRun> runs;
    Text::ParseRichText("<color=#FF000080>Red</color> and <b>bold <color=#00ff00>green</color></b><size=20>s</size>", runs);
    ASSERT_EQ(runs.size(), 5u);
    EXPECT_EQ(runs[0].text, "Red");
    EXPECT_TRUE(runs[0].hasColor);
    // The last two hex digits are alpha: 0x80 is 128 of 255. Without them, as for the green run,
    // alpha is 1.
    EXPECT_EQ(runs[0].color, Color(1, 0, 0, 128 / 255.0f));
    EXPECT_EQ(runs[1].text, " and ");
    EXPECT_FALSE(runs[1].hasColor);
    EXPECT_EQ(runs[2].text, "bold ");
    EXPECT_TRUE(runs[2].bold);
    EXPECT_EQ(runs[3].text, "green");
    // A nested tag adds to the styles around it: this run is bold from the outer tag and green
    // from the inner one.
    EXPECT_TRUE(runs[3].bold);
    EXPECT_EQ(runs[3].color, Color(0, 1, 0, 1));
    EXPECT_EQ(runs[4].text, "s");
    EXPECT_EQ(runs[4].size, 20);
    EXPECT_FALSE(runs[4].bold);

    // Unknown or broken tags stay as text.
    Text::ParseRichText("a<foo>b<color=#zz>c</color>d<", runs);
    std::string all;
    for (auto& r : runs) {
        all += r.text;
        EXPECT_FALSE(r.hasColor);
    }
    // The broken opening tag stays as text, but the closing tag after it is still swallowed. The
    // runs are joined first because the test does not fix where they split.
    EXPECT_EQ(all, "a<foo>b<color=#zz>cd<");
    Text::ParseRichText("<color=#FFFFFF>점수</color> 12", runs);
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0].text, "점수");
}

TEST_F(UIDrawTest, TextDrawsColourRunsAlignedAndCachesItsRasters) {
    RecordingPainter p;
    SetCurrentPainter(&p);
    Canvas* c = MakeCanvas();
    auto* t = Node("Label", c->transform(), 100, 100, 400, 100)->AddComponent<Text>();
    t->SetFontSize(20);
    t->SetColor(Color::white());
    t->SetAlignment(TextAnchor::MiddleCenter);
    t->SetText("Score <color=#FFFF00>120</color>");
    UISystem::Draw(p);
    ASSERT_EQ(p.calls, (std::vector<std::string>{"DrawTexture:Score ", "DrawTexture:120"}));
    // "Score 120": 9 letters of 10 px, centred in 400 x 100 at (100, 100).
    ExpectRect(p.rects[0], {255, 140, 60, 20});
    // The first run starts at 100 + (400 - 90) / 2 = 255 and this one 60 px further; both lie at
    // 100 + (100 - 20) / 2 = 140.
    ExpectRect(p.rects[1], {315, 140, 30, 20});
    EXPECT_EQ(p.colors[1], Color(1, 1, 0, 1));
    // Taken after the first draw, as the baseline for the redraws below.
    const int sized = p.textSizeCalls, layouts = t->layoutBuilds();

    // Drawing again and setting the same text cost nothing.
    t->SetText("Score <color=#FFFF00>120</color>");
    UISystem::Draw(p);
    UISystem::Draw(p);
    EXPECT_EQ(p.textSizeCalls, sized);
    EXPECT_EQ(t->layoutBuilds(), layouts);
    // One build covers the whole text, although its two runs give two textures.
    EXPECT_EQ(t->rasterBuilds(), 1);
    t->SetText("Score 130");
    UISystem::Draw(p);
    EXPECT_EQ(t->rasterBuilds(), 2);
}

TEST_F(UIDrawTest, TextWrapsOverflowsAndAutoSizes) {
    RecordingPainter p;
    // The layout is asked for below without a draw, so the painter to measure with has to be set
    // beforehand.
    SetCurrentPainter(&p);
    Canvas* c = MakeCanvas();
    auto* t = Node("Label", c->transform(), 0, 0, 100, 45)->AddComponent<Text>();
    t->SetFontSize(20);
    t->SetText("aaaa bbbb cccc");  // 10 px a letter: two words a line
    // L is used only until the next SetText; after that the layout is fetched again.
    const auto& L = t->CurrentLayout();
    // "aaaa bbbb" takes 90 of the 100 px, and the third word would bring it to 140, so it moves to
    // a second line.
    ASSERT_EQ(L.lines.size(), 2u);
    EXPECT_EQ(L.lines[0].runs[0].text, "aaaa bbbb ");
    EXPECT_FLOAT_EQ(L.lines[0].width, 90);  // the trailing space does not count
    EXPECT_FLOAT_EQ(t->preferredHeight(), 40);

    t->SetText("aaaa bbbb cccc dddd eeee");
    t->SetOverflowMode(Text::Overflow::Ellipsis);
    // Five words would need three lines, 60 px, so the text is cut at the end of the second.
    ASSERT_EQ(t->CurrentLayout().lines.size(), 2u);  // 45 px fit two lines of 20
    EXPECT_EQ(t->CurrentLayout().lines[1].runs[0].text, "cccc dddd...");

    t->SetOverflowMode(Text::Overflow::Overflow);
    t->SetWordWrapping(false);
    t->SetAutoSizing(true);
    t->SetAutoSizeRange(4, 40);
    t->SetText("abcdefghij");  // 100 px wide at size 20
    // Auto sizing picks the largest size that fits. Ten letters are 5 * size wide, so 100 px allow
    // 20; twenty letters halve that to 10. The height of 45 would allow more in both cases.
    EXPECT_FLOAT_EQ(t->resolvedFontSize(), 20);
    t->SetText("abcdefghijklmnopqrst");
    EXPECT_FLOAT_EQ(t->resolvedFontSize(), 10);
}

}  // namespace
