// A small field drawn from the shipped templates: every item kind, effects, an ink splash and
// the joystick mid-drag, captured to a PNG.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/Files.h"
#include "engine/core/Layers.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/ScreenCapture.h"
#include "engine/render/SdlPainter.h"
#include "engine/ui/Canvas.h"
#include "gameplay/CameraManager.h"
#include "gameplay/Effects/EffectPool.h"
#include "gameplay/Items/ObjectManager.h"
#include "gameplay/Joystick/Joystick.h"
#include "tests/gameplay/GameplayFixture.h"

using namespace engine;
using namespace Ashgrove;

namespace gameplay_test {
namespace {

// Adds nothing to GameplayFixture; the derived type only gives these tests their own suite name.
class FieldShotTest : public GameplayFixture {};

// Builds one still scene, then checks it twice: the joystick through its own state, and the
// picture by reading single pixels back from the saved PNG. The pixel checks depend on the
// positions used here, so moving the camera, the star or the drag's end means changing them too.
TEST_F(FieldShotTest, ItemsEffectsAndJoystickReadFromAbove) {
    namespace fs = std::filesystem;
    // The process id keeps test processes running at the same time from writing to the same
    // picture.
    const fs::path out = fs::temp_directory_path() / ("ashgrove-field-" + std::to_string(::getpid()) + ".png");

    auto* camGo = GameObject::Create("Main Camera");
    camGo->SetTag("MainCamera");
    // Pitched 90 degrees to look straight down, so world +x runs right and +z runs up the picture.
    camGo->transform()->SetPositionAndRotation({0, 30, 0}, Quaternion::Euler(90, 0, 0));
    auto* cam = camGo->AddComponent<Camera>();
    cam->orthographic = true;
    // Half the visible height: 16 world units over 1600 pixels gives 100 pixels per unit, and the
    // 900 pixel width shows x from -4.5 to 4.5.
    cam->orthographicSize = 8;
    cam->backgroundColor = Color(0.12f, 0.16f, 0.22f, 1);
    camGo->AddComponent<CameraManager>()->Init();

    auto* ground = GameObject::Create("Ground");
    ground->transform()->SetPosition({0, -0.1f, 0});
    auto* gr = ground->AddComponent<MeshRenderer>();
    gr->shape.kind = MeshKind::Box;
    gr->shape.size = {8.6f, 0.01f, 15.4f};
    gr->sortingOrder = -10;
    gr->SetSharedMaterial(Material::Create(Color(0.33f, 0.55f, 0.35f, 1)));

    auto* manager = Make<ObjectManager>("Ingame/ObjectManager");
    auto* effects = Make<EffectPool>("Ingame/EffectPool");
    ASSERT_TRUE(manager && effects);
    effects->Init();

    // A failed ASSERT in here leaves only the lambda; the test itself goes on to the next spawn.
    auto spawn = [&](GameItemType t, Vector3 at, float scale) {
        GameItem* item = manager->GetItemPool(t)->Pop(10);
        ASSERT_NE(item, nullptr);
        item->Spawn(at, Vector3::one() * scale);
    };
    // Boost items along the top, the collectibles in two rows, feed scattered below.
    spawn(GameItemType::Speed, {-2.6f, 0, 5.6f}, 1.2f);
    spawn(GameItemType::Invincibility, {0, 0, 5.6f}, 1.2f);
    spawn(GameItemType::Magnet, {2.6f, 0, 5.6f}, 1.2f);
    const GameItemType seasonal[] = {GameItemType::Beads,   GameItemType::Leaves,       GameItemType::Bells,
                                     GameItemType::SantaGloves, GameItemType::Cane,     GameItemType::Pudding,
                                     GameItemType::CupCake_Blue, GameItemType::CupCake_Pink,
                                     GameItemType::Donut_Black, GameItemType::Donut_Pink};
    // Five columns 1.6 apart in two rows: i = 7 lands at x = 0, z = 1.8. The bound of 10 must
    // match the length of the list above.
    for (int i = 0; i < 10; ++i) spawn(seasonal[i], {-3.2f + 1.6f * (i % 5), 0, 3.3f - 1.5f * (i / 5)}, 0.9f);
    for (int i = 0; i < 24; ++i) {
        // 7 and 8 share no factor, so each run of eight fills all eight columns once, in a
        // shuffled order. For i = 10 the column is 70 % 8 = 6, so x = 2.3, and z = -0.6 - 0.8 -
        // 0.25 = -1.65.
        const float x = -3.4f + 0.95f * static_cast<float>((i * 7) % 8);
        const float z = -0.6f - 0.8f * static_cast<float>(i / 8) - 0.25f * static_cast<float>(i % 3);
        GameItem* feed = manager->GetItemPool(GameItemType::Feed)->Pop(30);
        feed->Spawn({x, 0, z}, Vector3::one() * 0.45f);
        feed->SetMaterial(manager->BaseFoodMaterial);
    }

    // A cut snake's ink and the effects of a pick-up and a level-up.
    if (SnakeInk* ink = effects->GetInk(InkColorType::Blue)) {
        ink->transform()->SetPosition({-2.6f, 0.12f, -3.9f});
        ink->SetScale(Vector3::one() * 1.8f);
    }
    if (SnakeInk* ink = effects->GetInk(InkColorType::Rainbow)) {
        ink->transform()->SetPosition({2.7f, 0.12f, -4.2f});
        ink->SetScale(Vector3::one() * 1.5f);
    }
    Frames(1, 0.06);
    effects->Refresh();
    state = EGameState::Playing;
    effects->SpawnParticle(true, InGameEffectType::LevelUp, {0, 0, -2.8f});
    effects->SpawnParticle(false, InGameEffectType::Shield, {2.6f, 0, -2.6f}, Vector3::one());

    // The joystick, held and dragged up and to the right.
    auto* canvasGo = GameObject::CreateWith<RectTransform>("Canvas");
    canvasGo->SetLayer(LayerMask::NameToLayer("UI"));
    auto* crt = static_cast<RectTransform*>(canvasGo->transform());
    // Both anchors sit on one point, so the size delta below is the full size of the canvas, equal
    // to the picture's 900 x 1600.
    crt->SetAnchors({0, 0}, {0, 0});
    crt->SetSizeDelta({900, 1600});
    canvasGo->AddComponent<Canvas>();
    canvasGo->AddComponent<CanvasScaler>();
    auto* stick = Make<FloatingJoystick>("Ingame/Joystick/FloatingJoystick", canvasGo->transform());
    ASSERT_NE(stick, nullptr);
    Frames(1);
    // Pointer y grows downwards, so going from 1380 to 1310 is a drag up and gives a positive
    // Direction().y. Each event gets its own frame, and no release is sent, so the stick is still
    // held when the picture is taken.
    Input::InjectPointerDown({450, 1380});
    Frames(1);
    Input::InjectPointerMove({500, 1340});
    Frames(1);
    Input::InjectPointerMove({545, 1310});
    Frames(4);
    ASSERT_TRUE(stick->IsActive());
    EXPECT_GT(stick->Direction().x, 0.5f);
    EXPECT_GT(stick->Direction().y, 0.3f);

    std::string error;
    ASSERT_TRUE(ScreenCapture::CaptureToPng(out.string(), &error)) << error;
    PixelBuffer px;
    ASSERT_TRUE(DecodeImageFile(out.string(), px, nullptr));
    ASSERT_EQ(px.width, 900);
    ASSERT_EQ(px.height, 1600);
    auto at = [&](int x, int y) {
        // Rows are stored from the top, four bytes to a pixel: (450, 240) starts at byte (240 *
        // 900 + 450) * 4 = 865800. Callers must stay inside the picture.
        const size_t i = (static_cast<size_t>(y) * px.width + x) * 4;
        return Color(px.rgba[i] / 255.0f, px.rgba[i + 1] / 255.0f, px.rgba[i + 2] / 255.0f, 1);
    };
    // The knob is drawn where the finger is: nearly white.
    const Color knob = at(545, 1310);
    EXPECT_GT(knob.r + knob.g + knob.b, 2.5f);
    // The invincibility star at the centre of the top row reads as its blue.
    const Color star = at(450, 800 - static_cast<int>(5.6f * 100));
    EXPECT_GT(star.b, star.r);
    // The message is built only on failure, when there is at least one line for front() to return.
    EXPECT_TRUE(log->lines.empty()) << log->Texts().front();

    // The copy has to come before the removal below. A failed ASSERT above returns early and skips
    // both, leaving the picture in the temp folder.
    if (const char* keep = std::getenv("ASHGROVE_KEEP_SHOTS"))
        fs::copy_file(out, fs::path(keep) / "field_items.png", fs::copy_options::overwrite_existing);
    fs::remove(out);
}

}  // namespace
}  // namespace gameplay_test
