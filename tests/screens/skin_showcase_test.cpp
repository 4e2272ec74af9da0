// Snakes dressed from several skins at several transformation levels, seen from above and
// captured to a PNG.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "appcore/Statics/DataBase.h"
#include "appcore/Statics/Records.h"
#include "engine/core/Application.h"
#include "engine/core/Files.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/SdlPainter.h"
#include "engine/render/ScreenCapture.h"
#include "engine/render/Screen.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Template.h"
#include "engine/runtime/FrameLoop.h"
#include "engine/runtime/HostOptions.h"
#include "engine/runtime/Script.h"
#include "engine/runtime/Systems.h"
#include "gameplay/Skin/SkinManager.h"

using namespace engine;
using Ashgrove::SkinManager;
using Ashgrove::Skin::SkinItem;

namespace {

// Builds a scene of nine snake places seen from straight above and checks the picture taken of it.
// The test parses the skin sheet, starts the skin manager and the engine, and registers BuildScene
// as scene 0, so loading that scene sets up camera, ground and snakes. BuildScene hands the skins
// it finds to DressedSnake, which makes its segments through Part and hangs effects on both ends
// with AttachFX. A script then runs 30 frames and saves a PNG, which is decoded and measured. The
// skins have to be ready before the scene loads, because BuildScene looks them up while it runs.
MeshRenderer* Part(const std::string& name, Transform* parent, const MeshShape* shape, const SkinItem& skin, int order) {
    auto* go = GameObject::Create(name, parent);
    auto* r = go->AddComponent<MeshRenderer>();
    if (shape) r->shape = *shape;
    r->SetSharedMaterial(skin.Material());
    r->sortingOrder = order;
    return r;
}

// An empty pointer means the skin has no such effect, and nothing is added. Otherwise the instance
// becomes a child of the segment, and zeroing its local position centres it there whatever offset
// the template carries.
void AttachFX(const std::shared_ptr<Template>& fx, Transform* at) {
    if (!fx) return;
    if (auto* go = Instantiate(*fx, at)) go->transform()->SetLocalPosition({0, 0, 0});
}

// A snake of `bodies` segments heading +z from `head`, swaying along a sine, dressed as the
// snakes dress themselves: body shapes, the tail shape at the end, the head shape, effects.
void DressedSnake(const SkinItem& skin, int level, Vector3 head, int bodies) {
    const float scale = 1.0f + 0.15f * static_cast<float>(level);
    // Spacing grows with the scale so that bigger segments keep the same relative overlap: level 3
    // gives scale 1.45 and a step of about 1.52.
    const float spacing = 1.05f * scale;
    auto* root = GameObject::Create("Snake_" + std::to_string(skin.ID()) + "_L" + std::to_string(level));
    auto at = [&](int i) {
        return Vector3{head.x + 0.9f * std::sin(0.7f * static_cast<float>(i)), 0, head.z - spacing * static_cast<float>(i)};
    };
    // Tail first, so each part nearer the head draws over the one behind it.
    for (int i = bodies + 1; i >= 0; --i) {
        const bool isHead = i == 0, isTail = i == bodies + 1;
        const MeshShape* shape = isHead ? skin.GetHeadMesh(level) : isTail ? skin.GetTailMesh(level) : skin.GetBodyMesh(level);
        auto* r = Part(isHead ? "Head" : isTail ? "Tail" : "Body" + std::to_string(i), root->transform(), shape, skin,
                       isHead ? 2 : 1);
        // The index may be -1 here: for the head, the curve is simply continued one step forward,
        // which gives it a direction without a special case.
        const Vector3 p = at(i), ahead = at(i - 1) - p;
        r->transform()->SetPosition(p);
        // Yaw 0 faces +z, so x goes first into atan2, and 57.29578 turns radians into degrees. A
        // level 0 head has ahead = (-0.58, 0, 1.05), a yaw of about -29 degrees.
        r->transform()->SetEulerAngles({0, std::atan2(ahead.x, ahead.z) * 57.29578f, 0});
        r->transform()->SetLocalScale(Vector3{1, 1, 1} * (isTail ? scale * 0.9f : scale));
        if (isHead) AttachFX(skin.HeadFX(), r->transform());
        if (isTail) AttachFX(skin.TailFX(), r->transform());
    }
    auto* label = GameObject::Create("Label", root->transform());
    // The label is a child of the unscaled root, so its distance from the head has to be
    // multiplied by the scale here.
    label->transform()->SetPosition({head.x, 0, head.z + 1.9f * scale});
    auto* text = label->AddComponent<TextMesh>();
    text->text = std::to_string(skin.ID()) + " · L" + std::to_string(level);
    text->fontSize = 7;
    text->sortingOrder = 10;
}

void BuildScene(Scene&) {
    auto* cam = GameObject::Create("Main Camera");
    cam->SetTag("MainCamera");
    cam->transform()->SetPosition({0, 30, 0});
    // Pitching the camera by 90 degrees makes it look down the y axis, so positions on the ground
    // are given in x and z.
    cam->transform()->SetEulerAngles({90, 0, 0});
    auto* c = cam->AddComponent<Camera>();
    c->orthographic = true;
    c->orthographicSize = 17;
    c->backgroundColor = Color(0.086f, 0.129f, 0.243f, 1);

    auto* ground = GameObject::Create("Ground");
    ground->transform()->SetPosition({0, -0.1f, 0});
    ground->transform()->SetLocalScale({18, 1, 32});
    auto* g = ground->AddComponent<MeshRenderer>();
    g->shape.kind = MeshKind::Box;
    // The box is one unit wide and deep, so the transform's scale is the ground's real size, 18 by
    // 32.
    g->shape.size = {1, 0.01f, 1};
    g->SetSharedMaterial(Material::Create(Color(0.17f, 0.23f, 0.33f, 1)));
    g->sortingOrder = -10;

    // Three columns by three rows, placed by the head. With four bodies, a level 3 tail lies 5 x
    // 1.52 = 7.6 behind its head, less than the 10.5 between the closest rows.
    struct Dressed {
        int id, level;
        float x, z;
    } snakes[] = {
        {101, 0, -6, 13.5f}, {203, 1, 0, 13.5f}, {302, 2, 6, 13.5f},
        {303, 3, -6, 2.5f},  {403, 2, 0, 2.5f},  {404, 3, 6, 2.5f},
        {504, 3, -6, -8.0f}, {901, 0, 0, -8.0f}, {905, 3, 6, -8.0f},
    };
    for (const auto& s : snakes)
        if (auto skin = SkinManager::GetSkinItem(s.id)) DressedSnake(*skin, s.level, {s.x, 0, s.z}, 4);
}

TEST(SkinShowcaseTest, DressedSnakesFromAbove) {
    namespace fs = std::filesystem;
    // The process id keeps test processes running at the same time out of each other's folders.
    const fs::path data = fs::temp_directory_path() / ("ashgrove-skins-" + std::to_string(::getpid()));
    fs::remove_all(data);
    Paths::SetPersistentDataPath(data.string());
    Resources::UnloadAll();
    Korvane::Statics::DataBase::Clear();
    std::string sheet;
    // A missing sheet stops the test here, before an empty database could show up as a puzzling
    // skin count.
    ASSERT_TRUE(ReadFile(JoinPath(Paths::ResourcePath(), "text/statics/SkinData_1.json"), sheet));
    Korvane::Statics::DataBase::Parse<Korvane::Statics::SkinData>(sheet);
    SkinManager::Reset();
    SkinManager::Init();
    ASSERT_EQ(SkinManager::Count(), 27);

    World::Reset();
    FrameLoop::ResetSystems();
    InstallEngineSystems();
    Time::Reset();
    Application::ResetQuit();
    Screen::SetSize(Screen::kVirtualWidth, Screen::kVirtualHeight);
    SceneManager::SetBuildList({{"Skins", BuildScene}});
    ASSERT_TRUE(SceneManager::LoadSceneNow(0));

    HostOptions opts;
    // Half a second lets the tail effects fill in.
    EXPECT_EQ(Script::Run("frames 30\nscreenshot shots/skins.png\n", opts, "skins"), 0);
    PixelBuffer px;
    ASSERT_TRUE(DecodeImageFile((data / "shots/skins.png").string(), px, nullptr));
    EXPECT_EQ(px.width, 900);
    EXPECT_EQ(px.height, 1600);
    // The folder named by the variable must already exist, as copy_file does not create it.
    if (const char* keep = std::getenv("ASHGROVE_KEEP_SHOTS"))
        fs::copy_file(data / "shots/skins.png", fs::path(keep) / "skins.png", fs::copy_options::overwrite_existing);

    // The world goes first, so the snakes are gone before the skins and resources they were
    // dressed from are released.
    World::Reset();
    SkinManager::Reset();
    Korvane::Statics::DataBase::Clear();
    Resources::UnloadAll();
    Paths::SetPersistentDataPath("");
    fs::remove_all(data);
}

}  // namespace
