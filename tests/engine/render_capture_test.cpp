// World rendering through the software painter: shapes, outlines, sorting, culling, text,
// particles, debug labels and the PNG capture.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/DebugLabels.h"
#include "engine/render/Fonts.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/ScreenCapture.h"
#include "engine/render/Screen.h"
#include "engine/render/SdlPainter.h"
#include "engine/render/Sprite.h"
#include "engine/resources/JsonRecord.h"
#include "engine/runtime/Automation.h"
#include "engine/runtime/FrameLoop.h"
#include "engine/ui/UISystem.h"

using namespace engine;

namespace {

const Color kGround{0.12f, 0.30f, 0.18f, 1};
const Color kBody{0.95f, 0.55f, 0.15f, 1};
const Color kHead{0.25f, 0.55f, 0.95f, 1};

Color32 At(const PixelBuffer& p, float x, float y) {
    int ix = static_cast<int>(x), iy = static_cast<int>(y);
    const uint8_t* o = &p.rgba[(static_cast<size_t>(iy) * p.width + ix) * 4];
    return {o[0], o[1], o[2], o[3]};
}

bool Close(Color32 a, Color b, int tol = 6) {
    Color32 c(b);
    return std::abs(a.r - c.r) <= tol && std::abs(a.g - c.g) <= tol && std::abs(a.b - c.b) <= tol;
}

#define EXPECT_COLOR(pixels, x, y, color)                                                                 \
    do {                                                                                                  \
        Color32 got_ = At(pixels, x, y);                                                                  \
        EXPECT_TRUE(Close(got_, color)) << "at (" << (x) << ", " << (y) << ") got " << int(got_.r) << "," \
                                        << int(got_.g) << "," << int(got_.b);                             \
    } while (0)

class RenderTest : public ::testing::Test {
protected:
    void SetUp() override {
        World::Reset();
        FrameLoop::ResetSystems();
        RenderSystem::Install();
        Time::Reset();
        DebugLabels::Reset();
        Screen::SetSize(360, 640);
        SceneManager::SetBuildList({{"Empty", [](Scene&) {}}});
        SceneManager::LoadSceneNow(0);
    }
    void TearDown() override {
        if (textPass_) RemoveDrawPass(textPass_);
        World::Reset();
        FrameLoop::ResetSystems();
        Screen::SetSize(Screen::kVirtualWidth, Screen::kVirtualHeight);
    }

    // Top-down, 8 units of half height: 40 pixels per unit on a 640-pixel screen.
    static Camera* TopDown() {
        auto* go = GameObject::Create("Main Camera");
        go->SetTag("MainCamera");
        go->transform()->SetPosition({0, 20, 0});
        go->transform()->SetEulerAngles({90, 0, 0});
        auto* cam = go->AddComponent<Camera>();
        cam->orthographic = true;
        cam->orthographicSize = 8;
        cam->backgroundColor = kGround;
        return cam;
    }

    static MeshRenderer* Shape(MeshKind kind, Vector3 pos, float size, Color c, float outline = 0,
                               Color outlineColor = Color::black()) {
        auto* go = GameObject::Create("Shape");
        go->transform()->SetPosition(pos);
        auto* r = go->AddComponent<MeshRenderer>();
        r->shape.kind = kind;
        r->shape.size = {size, size, size};
        auto m = Material::Create(c);
        if (outline > 0) {
            m->SetFloat("_OutlineWidth", outline);
            m->SetColor("_OutlineColor", outlineColor);
        }
        r->SetSharedMaterial(m);
        return r;
    }

    // World (x, z) on the ground to capture pixels (top-left origin).
    static Vector2 Px(float x, float z) { return {180 + x * 40, 320 - z * 40}; }

    int textPass_ = 0;
};

TEST_F(RenderTest, CapturedSceneShowsOutlinedDiscsHeadItemsAndText) {
    TopDown();
    // A short snake: outlined body discs and a head with eyes looking toward +x.
    for (int i = 0; i < 4; ++i) Shape(MeshKind::Disc, {-3.0f + i * 0.9f, 0, 2}, 1.2f, kBody, 0.08f / kOutlineUnit);
    auto* head = Shape(MeshKind::HeadDisc, {0.8f, 0, 2}, 1.5f, kHead, 0.08f / kOutlineUnit);
    head->sortingOrder = 1;
    head->transform()->SetEulerAngles({0, 90, 0});
    Shape(MeshKind::Star, {-2.5f, 0, -1.5f}, 1.2f, Color::yellow(), 0.06f);
    Shape(MeshKind::Diamond, {0, 0, -1.5f}, 0.8f, Color(0.9f, 0.2f, 0.6f), 0.05f);
    Shape(MeshKind::Box, {2.5f, 0, -1.5f}, 1.0f, Color(0.6f, 0.6f, 0.65f));
    Shape(MeshKind::Ring, {2.5f, 0, 2}, 1.2f, Color::white());
    auto* spriteGo = GameObject::Create("Coin");
    spriteGo->transform()->SetPosition({2.5f, 0, 5.5f});
    spriteGo->transform()->SetEulerAngles({90, 0, 0});  // flat on the ground, facing up
    auto* sr = spriteGo->AddComponent<SpriteRenderer>();
    sr->sprite = Sprite::Circle(64, Color::white());
    sr->color = Color(1, 0.85f, 0.2f);
    auto* labelGo = GameObject::Create("Label");
    labelGo->transform()->SetPosition({0, 0, 4.5f});
    auto* label = labelGo->AddComponent<TextMesh>();
    label->text = "플레이어 1";
    label->fontSize = 7;
    label->bold = true;
    // A panel drawn by a later pass, as the UI does: Korean and Latin text.
    textPass_ = AddDrawPass(100, [](Painter& p) {
        p.FillRect({20, 470, 320, 130}, Color(0, 0, 0, 0.55f));
        TextStyle big{34, true}, small{22, false};
        auto t1 = p.RenderText("안녕하세요 Ashgrove 123", big);
        auto t2 = p.RenderText("점수: 4,560 · Score ★", small);
        ASSERT_TRUE(t1 && t2);
        p.DrawTexture(*t1, Rect{30, 485, static_cast<float>(t1->width()), static_cast<float>(t1->height())},
                      Color::white());
        p.DrawTexture(*t2, Rect{30, 540, static_cast<float>(t2->width()), static_cast<float>(t2->height())},
                      Color(1, 0.9f, 0.4f));
    });
    FrameLoop::Step(1.0 / 60.0);
    DebugLabels::Label({4, 4, 200, 30}, "fps 60", {16, false}, Color::white());
    FrameLoop::Step(1.0 / 60.0);

    std::string dir = ::testing::TempDir() + "ashgrove_render_capture";
    std::filesystem::create_directories(dir);
    std::string path = dir + "/scene.png";
    std::string error;
    ASSERT_TRUE(Automation::Screenshot());
    ASSERT_TRUE(Automation::Screenshot()(path, error)) << error;

    PixelBuffer png;
    ASSERT_TRUE(DecodeImageFile(path, png, &error)) << error;
    ASSERT_EQ(png.width, 360);
    ASSERT_EQ(png.height, 640);

    // Background, a body disc's centre, its black outline just outside its radius, round in
    // every direction.
    EXPECT_COLOR(png, 5, 630, kGround);
    Vector2 c = Px(-3.0f, 2);
    EXPECT_COLOR(png, c.x, c.y, kBody);
    for (int k = 0; k < 8; ++k) {
        float a = k * Mathf::PI / 4;
        // Radius 24 px, outline 3.2 px: inside at 21, outline at 25.5, ground beyond 29 (left/down/up
        // sides only: neighbours overlap to the right).
        if (std::cos(a) > 0.1f) continue;
        EXPECT_COLOR(png, c.x + std::cos(a) * 21, c.y + std::sin(a) * 21, kBody);
        EXPECT_COLOR(png, c.x + std::cos(a) * 25.6f, c.y + std::sin(a) * 25.6f, Color::black());
        EXPECT_COLOR(png, c.x + std::cos(a) * 29.5f, c.y + std::sin(a) * 29.5f, kGround);
    }
    // The head is drawn over the last body disc (higher sorting order) and has white eyes ahead
    // of its centre (toward +x) with dark pupils.
    Vector2 h = Px(0.8f, 2);
    EXPECT_COLOR(png, h.x - 16, h.y, kHead);
    Vector2 eye = Px(0.8f + 0.17f * 1.5f, 2 + 0.22f * 1.5f);
    Color32 e = At(png, eye.x - 6, eye.y);
    EXPECT_GT(e.r + e.g + e.b, 600) << "eye white";
    Vector2 pupil = Px(0.8f + (0.17f + 0.06f) * 1.5f, 2 - 0.22f * 1.5f);
    Color32 pu = At(png, pupil.x, pupil.y);
    EXPECT_LT(pu.r + pu.g + pu.b, 60) << "pupil";
    // Items in their colours.
    Vector2 star = Px(-2.5f, -1.5f);
    EXPECT_COLOR(png, star.x, star.y, Color::yellow());
    Vector2 dia = Px(0, -1.5f);
    EXPECT_COLOR(png, dia.x, dia.y, Color(0.9f, 0.2f, 0.6f));
    Vector2 ring = Px(2.5f, 2);
    EXPECT_COLOR(png, ring.x, ring.y, kGround);  // the hole
    EXPECT_COLOR(png, ring.x + 20, ring.y, Color::white());
    Vector2 coin = Px(2.5f, 5.5f);
    EXPECT_COLOR(png, coin.x, coin.y, Color(1, 0.85f, 0.2f));
    // Text: bright pixels inside the panel.
    int bright = 0;
    for (int y = 485; y < 530; ++y)
        for (int x = 30; x < 330; ++x) {
            Color32 t = At(png, static_cast<float>(x), static_cast<float>(y));
            if (t.r > 200 && t.g > 200 && t.b > 200) ++bright;
        }
    EXPECT_GT(bright, 300);
}

TEST_F(RenderTest, TiltedCamerasKeepRoundShapesRound) {
    // The follow camera's tilt (orthographic) and the boss view's (perspective): discs, rings and
    // heads on the ground come out as circles of the projected size, not as squashed ellipses.
    struct Case {
        const char* name;
        bool orthographic;
        Vector3 euler;
    };
    for (const Case& k : {Case{"orthographic", true, {45, 0, 0}}, Case{"perspective", false, {37, -15, 0}}}) {
        SCOPED_TRACE(k.name);
        World::Reset();
        SceneManager::LoadSceneNow(0);
        auto* go = GameObject::Create("Main Camera");
        go->transform()->SetEulerAngles(k.euler);
        go->transform()->SetPosition(go->transform()->rotation() * Vector3{0, 0, -12});  // looking at the origin
        auto* cam = go->AddComponent<Camera>();
        cam->orthographic = k.orthographic;
        cam->orthographicSize = 8;
        cam->fieldOfView = 63;
        cam->backgroundColor = kGround;
        Shape(MeshKind::Disc, {0, 0, 0}, 2, kBody, 0.1f / kOutlineUnit);
        auto* ring = Shape(MeshKind::Ring, {1.5f, 0, 4.5f}, 2, Color::cyan());
        ring->transform()->SetEulerAngles({0, 30, 0});
        auto* head = Shape(MeshKind::HeadDisc, {-3, 0, 0}, 1.6f, kHead);
        head->transform()->SetEulerAngles({0, 90, 0});  // heading +x
        head->shape.eyeColor = Color::white();
        head->shape.pupilColor = Color::black();
        PixelBuffer px;
        ASSERT_TRUE(ScreenCapture::CaptureToPixels(px));
        // Pixels of `color` along a row and a column through a world point's projection.
        auto extents = [&](Vector3 world, Color color, int& wide, int& tall) {
            Vector3 c = cam->WorldToScreenPoint(world);
            const float ppu = cam->PixelsPerUnitAt(c.z);
            const int cx = static_cast<int>(c.x), cy = static_cast<int>(640 - c.y), reach = static_cast<int>(ppu * 1.6f);
            wide = tall = 0;
            for (int d = -reach; d <= reach; ++d) {
                if (cx + d >= 0 && cx + d < 360 && Close(At(px, cx + d + 0.5f, cy + 0.5f), color)) ++wide;
                if (cy + d >= 0 && cy + d < 640 && Close(At(px, cx + 0.5f, cy + d + 0.5f), color)) ++tall;
            }
            return ppu;
        };
        int wide = 0, tall = 0;
        float ppu = extents({0, 0, 0}, kBody, wide, tall);
        EXPECT_NEAR(wide, tall, 2);
        EXPECT_NEAR(wide, 2 * ppu, 3);  // a diameter of 2 units
        // The ring, off the centre of the view and turned: its band crosses the row and the column
        // through its centre at the same distances.
        ppu = extents({1.5f, 0, 4.5f}, Color::cyan(), wide, tall);
        EXPECT_GT(wide, 4);
        EXPECT_NEAR(wide, tall, 2);
        // The head: round, its eyes (white) toward its heading, both inside it.
        ppu = extents({-3, 0, 0}, kHead, wide, tall);
        EXPECT_GT(wide, 0);
        Vector3 hc = cam->WorldToScreenPoint({-3, 0, 0});
        Vector3 ahead = cam->WorldToScreenPoint({-2, 0, 0});
        Vector2 dir{ahead.x - hc.x, hc.y - ahead.y};
        dir = dir / dir.magnitude();
        const float r = 0.8f * ppu;
        Vector2 centre{hc.x, 640 - hc.y};
        int white = 0, whiteAhead = 0;
        for (int y = static_cast<int>(centre.y - r); y <= static_cast<int>(centre.y + r); ++y)
            for (int x = static_cast<int>(centre.x - r); x <= static_cast<int>(centre.x + r); ++x) {
                Color32 t = At(px, static_cast<float>(x), static_cast<float>(y));
                if (t.r > 230 && t.g > 230 && t.b > 230) {
                    ++white;
                    whiteAhead += (x - centre.x) * dir.x + (y - centre.y) * dir.y > 0;
                }
            }
        EXPECT_GT(white, 10);
        EXPECT_EQ(whiteAhead, white);
    }
}

TEST_F(RenderTest, SortingOrderThenDistanceDecideWhatIsOnTop) {
    TopDown();
    auto* low = Shape(MeshKind::Disc, {0, 0, 0}, 2, Color::red());
    auto* high = Shape(MeshKind::Disc, {0, 0, 0}, 2, Color::blue());
    high->sortingOrder = 2;
    low->sortingOrder = 1;
    // Same order: the one nearer the camera (higher up) is drawn last even if created first.
    auto* nearer = Shape(MeshKind::Disc, {4, 1, 0}, 2, Color::green());
    Shape(MeshKind::Disc, {4, 0, 0}, 2, Color::magenta());
    PixelBuffer px;
    ASSERT_TRUE(ScreenCapture::CaptureToPixels(px));
    EXPECT_COLOR(px, 180, 320, Color::blue());
    EXPECT_COLOR(px, Px(4, 0).x, Px(4, 0).y, Color::green());
    high->SetEnabled(false);
    nearer->gameObject()->SetActive(false);
    ASSERT_TRUE(ScreenCapture::CaptureToPixels(px));
    EXPECT_COLOR(px, 180, 320, Color::red());
    EXPECT_COLOR(px, Px(4, 0).x, Px(4, 0).y, Color::magenta());
}

// Rows of the capture holding text-white pixels between x0 and x1: {first, last}, or {-1, -1}.
std::pair<int, int> WhiteRows(const PixelBuffer& px, int x0, int x1, int y0 = 0, int y1 = -1) {
    if (y1 < 0) y1 = px.height;
    int first = -1, last = -1;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            Color32 t = At(px, static_cast<float>(x), static_cast<float>(y));
            if (t.r > 220 && t.g > 220 && t.b > 220) {
                if (first < 0) first = y;
                last = y;
                break;
            }
        }
    return {first, last};
}

TEST_F(RenderTest, WorldTextsGoOverBodiesAndUnderScreenOverlays) {
    TopDown();
    // A body with a far higher sorting order than the label, right under it.
    auto* body = Shape(MeshKind::Disc, {0, 0, 0}, 6, kBody);
    body->sortingOrder = 50;
    auto* go = GameObject::Create("Label");
    auto* label = go->AddComponent<TextMesh>();
    label->text = "WWWWWW";
    label->fontSize = 10;  // 40 pixels high at 40 pixels per unit
    // A HUD box over the right half of the label, drawn when the UI draws.
    textPass_ = AddDrawPass(UISystem::kDrawOrder, [](Painter& p) { p.FillRect({180, 0, 180, 640}, kHead); });
    PixelBuffer px;
    ASSERT_TRUE(ScreenCapture::CaptureToPixels(px));
    EXPECT_NE(WhiteRows(px, 100, 180).first, -1) << "the label is hidden under the body";
    EXPECT_EQ(WhiteRows(px, 180, 360).first, -1) << "the label shows through the HUD";
    EXPECT_COLOR(px, 250, 320, kHead);
}

TEST_F(RenderTest, WorldTextsHoldAReadableSizeOnScreen) {
    struct Case {
        float raw, held;
    } cases[] = {{0, 0}, {0.4f, 0}, {1, RenderSystem::kMinTextPixels}, {9, RenderSystem::kMinTextPixels},
                 {30, 30}, {30.4f, 30}, {5000, RenderSystem::kMaxTextPixels}, {NAN, 0}};
    for (const Case& c : cases) EXPECT_EQ(RenderSystem::TextPixelHeight(c.raw), c.held) << c.raw;

    // Drawn: a label scaled up with its snake stays within the cap, a far one stays legible.
    TopDown();
    auto* go = GameObject::Create("Label");
    auto* label = go->AddComponent<TextMesh>();
    label->text = "Lv888";
    label->fontSize = 10;
    for (float scale : {30.0f, 0.05f}) {
        SCOPED_TRACE(scale);
        go->transform()->SetLocalScale({scale, scale, scale});
        PixelBuffer px;
        ASSERT_TRUE(ScreenCapture::CaptureToPixels(px));
        auto [top, bottom] = WhiteRows(px, 0, 360);
        ASSERT_NE(top, -1);
        EXPECT_LE(bottom - top + 1, RenderSystem::kMaxTextPixels);
        EXPECT_GE(bottom - top + 1, RenderSystem::kMinTextPixels / 2);  // the ink of a held line
    }
}

TEST_F(RenderTest, CullingMaskViewportAndDepthOfCameras) {
    Camera* cam = TopDown();
    auto* hidden = Shape(MeshKind::Quad, {0, 0, 0}, 3, Color::red());
    hidden->gameObject()->SetLayer(5);
    cam->cullingMask = ~(1 << 5);
    // A second camera on the right half, drawn after the first (higher depth).
    auto* go = GameObject::Create("Cam2");
    go->transform()->SetPosition({0, 20, 0});
    go->transform()->SetEulerAngles({90, 0, 0});
    auto* right = go->AddComponent<Camera>();
    right->orthographic = true;
    right->orthographicSize = 8;
    right->rect = {0.5f, 0, 0.5f, 1};
    right->depth = 1;
    right->backgroundColor = Color::blue();
    PixelBuffer px;
    ASSERT_TRUE(ScreenCapture::CaptureToPixels(px));
    EXPECT_COLOR(px, 175, 320, kGround);  // left camera: the layer is culled
    EXPECT_COLOR(px, 300, 10, Color::blue());
    EXPECT_COLOR(px, 270, 320, Color::red());  // right camera's centre at x = 270
}

TEST_F(RenderTest, MaterialInstancesAndPropertyBlocks) {
    auto* r = Shape(MeshKind::Disc, {}, 1, Color::red());
    auto shared = r->sharedMaterial();
    r->material()->SetColor(Color::green());
    EXPECT_EQ(shared->color(), Color::red());
    EXPECT_EQ(r->EffectiveColor(), Color::green());
    EXPECT_TRUE(r->hasMaterialInstance());
    MaterialPropertyBlock block;
    block.SetFloat("_OutlineWidth", 0.2f);
    r->SetPropertyBlock(block);
    EXPECT_FLOAT_EQ(r->EffectiveFloat("_OutlineWidth"), 0.2f);
    EXPECT_EQ(r->EffectiveColor(), Color::green());
    r->SetSharedMaterial(Material::Create(Color::blue()));  // a new shared material drops the copy
    EXPECT_FALSE(r->hasMaterialInstance());
    EXPECT_EQ(r->EffectiveColor(), Color::blue());
}

TEST_F(RenderTest, ACopyMadeAfterANewSharedMaterialHoldsOnlyThatMaterial) {
    // The renderer recycles its former copy; what it hands out must not tell.
    auto* r = Shape(MeshKind::Disc, {}, 1, Color::red());
    r->sharedMaterial()->SetName("Ingame/Materials/Red");
    r->material()->SetFloat("_Extra", 3);
    r->material()->SetTexture("_BumpMap", nullptr);
    auto blue = Material::Create(Color::blue());
    blue->SetName("Ingame/Materials/Blue");
    blue->SetFloat("_OutlineWidth", 0.5f);
    r->SetSharedMaterial(blue);
    Material* copy = r->material();
    EXPECT_EQ(copy->name(), "Ingame/Materials/Blue (Instance)");
    EXPECT_EQ(copy->color(), Color::blue());
    EXPECT_FLOAT_EQ(copy->GetFloat("_OutlineWidth"), 0.5f);
    EXPECT_FALSE(copy->HasProperty("_Extra"));
    EXPECT_FALSE(copy->HasProperty("_BumpMap"));
    copy->SetColor(Color::green());
    EXPECT_EQ(blue->color(), Color::blue());
    // A copy someone else holds is never recycled.
    auto kept = Material::Create(Color::yellow());
    r->SetMaterial(kept);
    r->SetSharedMaterial(blue);
    r->material()->SetColor(Color::black());
    EXPECT_EQ(kept->color(), Color::yellow());
    EXPECT_EQ(r->EffectiveColor(), Color::black());
}

TEST_F(RenderTest, ParticleBurstsLiveTheirLifetimeAndLoop) {
    auto* go = GameObject::Create("Fx");
    go->SetActive(false);
    auto* ps = go->AddComponent<ParticleSystem>();
    ps->main().duration = 0.5f;
    ps->main().startLifetime = 0.3f;
    ps->emission().burstCount = 12;
    go->SetActive(true);  // plays on awake
    EXPECT_TRUE(ps->isPlaying());
    FrameLoop::Step(0.1);
    EXPECT_EQ(ps->particleCount(), 12);
    for (int i = 0; i < 3; ++i) FrameLoop::Step(0.1);
    EXPECT_EQ(ps->particleCount(), 0);  // lifetime over
    EXPECT_TRUE(ps->isEmitting());
    for (int i = 0; i < 2; ++i) FrameLoop::Step(0.1);
    EXPECT_FALSE(ps->isEmitting());
    EXPECT_FALSE(ps->isPlaying());

    ps->main().loop = true;
    ps->Play();
    FrameLoop::Step(0.1);
    for (int i = 0; i < 5; ++i) FrameLoop::Step(0.1);  // the second cycle bursts again
    EXPECT_EQ(ps->particleCount(), 12);
    EXPECT_TRUE(ps->isPlaying());
    ps->Stop(ParticleSystemStopBehavior::StopEmittingAndClear);
    EXPECT_FALSE(ps->isPlaying());
    EXPECT_EQ(ps->particleCount(), 0);
}

TEST_F(RenderTest, DebugLabelsShowTheLastFrame) {
    DebugLabels::Label({0, 0, 100, 20}, "a");
    EXPECT_EQ(DebugLabels::pendingCount(), 1);
    FrameLoop::Step(1.0 / 60.0);
    EXPECT_EQ(DebugLabels::pendingCount(), 0);
    EXPECT_EQ(DebugLabels::shownCount(), 1);
    FrameLoop::Step(1.0 / 60.0);
    EXPECT_EQ(DebugLabels::shownCount(), 0);
}

TEST(SdlPainterTest, ClipsNestAndRestore) {
    auto p = SdlPainter::CreateSoftware(64, 64);
    ASSERT_TRUE(p);
    p->Clear(Color::black());
    p->PushClip({0, 0, 32, 64});
    p->PushClip({16, 0, 48, 32});  // intersects to x 16..32, y 0..32
    p->FillRect({0, 0, 64, 64}, Color::red());
    p->PopClip();
    p->FillRect({0, 48, 64, 16}, Color::green());  // clipped to x < 32
    p->PopClip();
    p->FillCircle({48, 48}, 6, Color::blue());
    PixelBuffer px;
    ASSERT_TRUE(p->ReadPixels(px));
    EXPECT_COLOR(px, 20, 10, Color::red());
    EXPECT_COLOR(px, 10, 10, Color::black());
    EXPECT_COLOR(px, 40, 10, Color::black());
    EXPECT_COLOR(px, 10, 56, Color::green());
    EXPECT_COLOR(px, 40, 56, Color::black());
    EXPECT_COLOR(px, 48, 48, Color::blue());
}

// Round shapes of every size (so of every point count) land where they should, and a painter whose
// buffers held a bigger frame draws the next one exactly as a fresh painter does.
TEST(SdlPainterTest, ShapesOfEveryPointCountDrawTheSameOnKeptBuffers) {
    auto drawFrame = [](SdlPainter& p, float scale) {
        p.Clear(Color::black());
        p.FillSector({100, 100}, 40 * scale, 80 * scale, 0, 90, Color::red());  // ring quarter, lower right
        p.FillSector({300, 100}, 0, 60 * scale, 180, 90, Color::green());      // pie, upper left
        p.FillRing({100, 300}, 30 * scale, 70 * scale, Color::blue());
        const Vector2 hexagon[6] = {{260, 260}, {340, 260}, {370, 300}, {340, 340}, {260, 340}, {230, 300}};
        p.FillPolygon(hexagon, 6, Color::white());
        const Vector2 tri[3] = {{10, 390}, {60, 390}, {10, 340}};
        p.FillTriangles(tri, 3, Color::green());
        p.FillRect({370, 370, 20, 20}, Color::red());
    };
    auto big = SdlPainter::CreateSoftware(400, 400), fresh = SdlPainter::CreateSoftware(400, 400);
    ASSERT_TRUE(big && fresh);
    // A frame of many circles of every size first, on the painter whose buffers are kept.
    big->Clear(Color::black());
    for (int r = 1; r <= 200; ++r) big->FillCircle({200, 200}, static_cast<float>(r), Color::white());
    drawFrame(*big, 1.2f);
    big->Flush();
    drawFrame(*big, 1.0f);
    drawFrame(*fresh, 1.0f);
    PixelBuffer kept, clean;
    ASSERT_TRUE(big->ReadPixels(kept));
    ASSERT_TRUE(fresh->ReadPixels(clean));
    EXPECT_EQ(big->lastTriangles(), fresh->lastTriangles());
    EXPECT_TRUE(kept.rgba == clean.rgba);
    EXPECT_COLOR(clean, 100 + 60 * 0.7071f, 100 + 60 * 0.7071f, Color::red());
    EXPECT_COLOR(clean, 100 + 20, 100 + 20, Color::black());  // the ring's hole
    EXPECT_COLOR(clean, 110, 159, Color::red());
    EXPECT_COLOR(clean, 100 - 60, 100, Color::black());       // outside the quarter
    EXPECT_COLOR(clean, 300 - 30, 100 - 30, Color::green());
    EXPECT_COLOR(clean, 300 + 30, 100 + 30, Color::black());
    EXPECT_COLOR(clean, 100, 300 + 50, Color::blue());
    EXPECT_COLOR(clean, 125, 257, Color::blue());  // late in the sweep
    EXPECT_COLOR(clean, 100, 300, Color::black());
    EXPECT_COLOR(clean, 300, 300, Color::white());
    EXPECT_COLOR(clean, 245, 300, Color::white());
    EXPECT_COLOR(clean, 20, 380, Color::green());
    EXPECT_COLOR(clean, 380, 380, Color::red());
    EXPECT_COLOR(clean, 373, 387, Color::red());

    // Each circle alone: its centre filled, a pixel and a half past its rim untouched.
    auto one = SdlPainter::CreateSoftware(420, 420);
    ASSERT_TRUE(one);
    for (int r = 1; r <= 200; r += 7) {
        one->Clear(Color::black());
        one->FillCircle({210.5f, 210.5f}, static_cast<float>(r), Color::white());
        PixelBuffer px;
        ASSERT_TRUE(one->ReadPixels(px));
        SCOPED_TRACE(r);
        EXPECT_COLOR(px, 210, 210, Color::white());
        EXPECT_COLOR(px, 210.5f + r + 1.5f, 210, Color::black());
        EXPECT_COLOR(px, 210, 210.5f - r - 2.5f, Color::black());
        if (r > 3) EXPECT_COLOR(px, 210.5f + (r - 2) * 0.7071f, 210.5f + (r - 2) * 0.7071f, Color::white());
    }
}

TEST(SdlPainterTest, TextMeasuresHangulAndLatinAndCaches) {
    auto p = SdlPainter::CreateSoftware(8, 8);
    ASSERT_TRUE(p);
    TextStyle s{30, false};
    Vector2 ko = p->MeasureText("안녕하세요", s), en = p->MeasureText("Hello", s);
    EXPECT_GT(ko.x, 100);
    EXPECT_GT(en.x, 40);
    EXPECT_NEAR(ko.y, en.y, 1);
    EXPECT_NEAR(p->MeasureText("a\nb", s).y, 2 * en.y, 1);
    EXPECT_EQ(p->MeasureText("", s).x, 0);
    EXPECT_EQ(p->RenderText("", s), nullptr);
    auto t = p->RenderText("안녕 Hi", s);
    ASSERT_TRUE(t);
    EXPECT_EQ(t, p->RenderText("안녕 Hi", s));  // cached
    EXPECT_NE(t, p->RenderText("안녕 Hi", {30, true}));
    EXPECT_EQ(t->width(), static_cast<int>(p->MeasureText("안녕 Hi", s).x));
}

// Texts drawn from the glyph atlas look as their whole rasters drawn as one texture did: same
// size, same glyph places, the same pixels but for a little on rims where glyph boxes overlap.
TEST(SdlPainterTest, AtlasTextDrawsWhatTheTextRasterShows) {
    const char* texts[] = {"Lv.12", "안녕하세요 Ashgrove 123", "점수: 4,560 · Score ★", "jump AVAWAY To, fij",
                           "두 줄\nsecond line", "플레이어 1 (Lv 37)"};
    const TextStyle styles[] = {{16, false}, {23, true}, {34, true}, {44, false}};
    auto a = SdlPainter::CreateSoftware(900, 200), b = SdlPainter::CreateSoftware(900, 200);
    ASSERT_TRUE(a && b);
    for (const char* text : texts)
        for (const TextStyle& st : styles)
            for (float k : {1.0f, 0.96f, 1.043f}) {
                SCOPED_TRACE(std::string(text) + " @" + std::to_string(st.pixelSize) + " x" + std::to_string(k));
                TextureRef tex = a->RenderText(text, st);
                ASSERT_TRUE(tex);
                const Vector2 size = b->TextRasterSize(text, st);
                EXPECT_EQ(size.x, tex->width());
                EXPECT_EQ(size.y, tex->height());
                const Color bg(0.1f, 0.2f, 0.3f), tint(1, 0.9f, 0.5f);
                a->Clear(bg);
                b->Clear(bg);
                a->DrawTexture(*tex, Rect{7, 9, tex->width() * k, tex->height() * k}, tint);
                b->DrawText(text, st, {7, 9}, {k, 0}, {0, k}, tint);
                PixelBuffer pa, pb;
                ASSERT_TRUE(a->ReadPixels(pa) && b->ReadPixels(pb));
                int differ = 0, inked = 0, worst = 0;
                for (size_t i = 0; i < pa.rgba.size(); i += 4) {
                    int d = 0;
                    for (int c = 0; c < 3; ++c) d = std::max(d, std::abs(pa.rgba[i + c] - pb.rgba[i + c]));
                    worst = std::max(worst, d);
                    if (d > 24) ++differ;
                    if (pa.rgba[i] > 60) ++inked;
                }
                EXPECT_GT(inked, 20);
                EXPECT_LE(differ, inked / 100) << "worst " << worst;
            }
}

TEST(SpriteTest, ProceduralCircleIsSoftEdgedAndRound) {
    auto s = Sprite::Circle(32);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->width(), 32);
    auto alpha = [&](int x, int y) { return s->pixels().rgba[(static_cast<size_t>(y) * 32 + x) * 4 + 3]; };
    EXPECT_EQ(alpha(16, 16), 255);
    EXPECT_EQ(alpha(0, 0), 0);
    EXPECT_EQ(alpha(16, 1), 255);
    EXPECT_EQ(alpha(1, 16), 255);
    auto rr = Sprite::RoundedRect(40, 20, 6);
    EXPECT_TRUE(rr->hasBorder());
    EXPECT_EQ(Sprite::LoadPng("/nonexistent/file.png"), nullptr);
}

}  // namespace

TEST_F(RenderTest, AGrowingLabelIsRasterisedOncePerSizeClassAndDrawnAtItsOwnSize) {
    TopDown();
    auto* go = GameObject::Create("Label");
    auto* label = go->AddComponent<TextMesh>();
    label->text = "Lv 12";
    label->fontSize = 30;  // 120 px
    auto painter = SdlPainter::CreateSoftware(360, 640);
    ASSERT_TRUE(painter);
    FrameLoop::Step(1.0 / 60.0);
    RunDrawPasses(*painter);
    const size_t before = Fonts::atlasGlyphs();
    // Grows by a pixel or less per frame across about 8% of its size: its four glyphs are
    // rasterised again only for the next size class or two.
    for (int i = 0; i <= 20; ++i) {
        go->transform()->SetLocalScale(Vector3::one() * (1.0f + i * 0.004f));
        FrameLoop::Step(1.0 / 60.0);
        RunDrawPasses(*painter);
    }
    EXPECT_LE(Fonts::atlasGlyphs() - before, 10u);
    // A new level made of glyphs it has shown rasterises nothing.
    const size_t grown = Fonts::atlasGlyphs(), pages = Fonts::atlasPages();
    for (const char* t : {"Lv 21", "Lv 1", "Lv 212"}) {
        label->text = t;
        FrameLoop::Step(1.0 / 60.0);
        RunDrawPasses(*painter);
    }
    EXPECT_EQ(Fonts::atlasGlyphs(), grown);
    EXPECT_EQ(Fonts::atlasPages(), pages);
    for (int px : {13, 20, 37, 64, 101, 250, 400}) {
        const int c = Fonts::SizeClass(px);
        EXPECT_NEAR(c, px, px * 0.05 + 0.5) << px;
        EXPECT_GE(Fonts::SizeClass(px + 1), c) << px;
    }
    for (int px : {1, 4, 12}) EXPECT_EQ(Fonts::SizeClass(px), px);
}

// The world pass leaves out what is wholly off screen before sorting; a shape whose centre is off
// screen while its outline reaches in still draws.
TEST_F(RenderTest, ShapesOffScreenAreLeftOutUnlessTheirOutlineReachesIn) {
    Camera* cam = TopDown();
    // The screen's right edge is 4.5 units (180 px) right of its centre.
    auto* far = Shape(MeshKind::Disc, {20, 0, 0}, 1, Color::red());
    auto* plain = Shape(MeshKind::Disc, {5.5f, 0, 2}, 0.6f, Color::red());  // 12 px of radius, 40 px off
    auto* outlined = Shape(MeshKind::Disc, {5, 0, -2}, 0.6f, Color::red(), 2.0f, Color::yellow());  // 12 px more, 20 px off
    auto* box = Shape(MeshKind::Box, {0, 0, 0}, 1, kBody);
    auto painter = SdlPainter::CreateSoftware(360, 640);
    ASSERT_TRUE(painter);
    const WorldView view = WorldView::For(*cam, *painter);
    EXPECT_FALSE(far->MayShow(view));
    EXPECT_FALSE(plain->MayShow(view));
    EXPECT_TRUE(outlined->MayShow(view));
    EXPECT_TRUE(box->MayShow(view));
    PixelBuffer px;
    ASSERT_TRUE(ScreenCapture::CaptureToPixels(px));
    EXPECT_COLOR(px, 358, Px(5, -2).y, Color::yellow());
    EXPECT_COLOR(px, 358, Px(5.5f, 2).y, kGround);
    EXPECT_COLOR(px, Px(0, 0).x, Px(0, 0).y, kBody);
    // What a shape kept when it was placed lasts one pass: moved and recoloured, it draws anew.
    outlined->transform()->SetPosition({-2, 0, -2});
    outlined->sharedMaterial()->SetColor(Color::blue());
    ASSERT_TRUE(ScreenCapture::CaptureToPixels(px));
    EXPECT_COLOR(px, Px(-2, -2).x, Px(-2, -2).y, Color::blue());
    EXPECT_COLOR(px, 358, Px(5, -2).y, kGround);

    // Behind a perspective camera nothing round is drawn; what goes through the projection is never
    // left out on a guess.
    cam->orthographic = false;
    cam->fieldOfView = 60;
    auto* behind = Shape(MeshKind::Sphere, {0, 30, 0}, 1, Color::red());
    auto* sideBox = Shape(MeshKind::Box, {40, 0, 0}, 1, kBody);
    const WorldView tilted = WorldView::For(*cam, *painter);
    EXPECT_FALSE(behind->MayShow(tilted));
    EXPECT_TRUE(sideBox->MayShow(tilted));
}

// What drawing reads of a renderer's colour and outline without looking names up agrees with the
// named look-ups through every way a material or a block can change.
TEST_F(RenderTest, TheShapePropertiesKeptAtHandFollowEveryChange) {
    auto* r = Shape(MeshKind::Disc, {}, 1, Color::red());
    auto check = [&](const char* step) {
        SCOPED_TRACE(step);
        EXPECT_EQ(r->MainColor(), r->EffectiveColor("_Color"));
        EXPECT_EQ(r->OutlineColor(), r->EffectiveColor("_OutlineColor"));
        EXPECT_FLOAT_EQ(r->OutlineWidth(), r->EffectiveFloat("_OutlineWidth"));
    };
    check("a new material");
    auto shared = r->sharedMaterial();
    shared->SetFloat("_OutlineWidth", 0.4f);
    shared->SetColor("_OutlineColor", Color::yellow());
    check("the shared material set");
    r->material()->SetFloat("_OutlineWidth", 0.7f);
    r->material()->SetColor(Color::green());
    check("the renderer's own copy changed");
    EXPECT_FLOAT_EQ(r->OutlineWidth(), 0.7f);
    MaterialPropertyBlock block;
    block.SetFloat("_OutlineWidth", 0.2f);
    block.SetColor("_Color", Color::blue());
    r->SetPropertyBlock(block);
    check("a block over it");
    EXPECT_EQ(r->MainColor(), Color::blue());
    MaterialPropertyBlock copy;
    copy = block;
    copy.SetColor("_OutlineColor", Color::black());
    r->SetPropertyBlock(copy);
    check("a copied block");
    copy.Clear();
    r->SetPropertyBlock(copy);
    check("the block cleared");
    auto other = Material::Create(Color::white());
    other->SetFloat("_OutlineWidth", 0.9f);
    r->SetSharedMaterial(other);
    check("a new shared material");
    r->material();  // the former copy, refreshed from the new one
    check("its copy");
    r->SetMaterial(other->Clone());
    check("a clone set as the copy");
    auto fromFile = Material::Create();
    ASSERT_TRUE(FromJson(R"({"color": [0, 1, 0, 1], "properties": {"_OutlineWidth": 0.3, "_OutlineColor": "#FF0000FF"}})",
                         *fromFile));
    r->SetMaterial(fromFile);
    check("a material read from its file");
    EXPECT_FLOAT_EQ(r->OutlineWidth(), 0.3f);
    EXPECT_EQ(r->OutlineColor(), Color::red());
    r->SetMaterial(nullptr);
    r->SetSharedMaterial(nullptr);
    check("no material");
}

// Discs are records until they are drawn; through SDL's own renderer (a window that cannot stream
// our frame) they become triangles in their place among the other shapes.
TEST(SdlPainterTest, DiscsDrawInTheirPlaceThroughSdlsOwnRenderer) {
    auto painter = SdlPainter::CreateThroughSdlRenderer(120, 80);
    ASSERT_TRUE(painter);
    auto ours = SdlPainter::CreateSoftware(120, 80);
    ASSERT_TRUE(ours);
    for (SdlPainter* p : {painter.get(), ours.get()}) {
        p->Clear(Color::black());
        p->FillRect({0, 0, 60, 80}, Color::red());
        p->FillCircle({40, 40}, 20, Color::blue());
        p->FillRect({40, 0, 80, 30}, Color::green());
        p->FillCircle({100, 60}, 8, Color::white());
        PixelBuffer px;
        ASSERT_TRUE(p->ReadPixels(px));
        SCOPED_TRACE(p == painter.get() ? "SDL's renderer" : "ours");
        EXPECT_COLOR(px, 40, 45, Color::blue());   // the disc over the red
        EXPECT_COLOR(px, 45, 25, Color::green());  // the green over the disc
        EXPECT_COLOR(px, 5, 5, Color::red());
        EXPECT_COLOR(px, 100, 60, Color::white());
        EXPECT_COLOR(px, 100, 75, Color::black());
    }
    EXPECT_EQ(painter->lastTriangles(), ours->lastTriangles());
}
