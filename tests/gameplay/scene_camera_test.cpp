// The follow cameras of the shipped play scenes, as their editor values stand: each zoom step of
// the player's transformations must leave the followed head on the same screen point, the middle
// of the screen.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/Files.h"
#include "engine/render/Camera.h"
#include "gameplay/CameraManager.h"
#include "tests/gameplay/GameplayFixture.h"

using namespace engine;

namespace gameplay_test {
namespace {

// Builds a camera from the values in a scene file and runs it with the real CameraManager, so a
// change to the scene's position, rotation or size shows up here.
class SceneCameraTest : public GameplayFixture {
protected:
    // The scene's "Main Camera" object, rebuilt from its file.
    static Ashgrove::CameraManager* CameraOf(const std::string& scene) {
        std::string text;
        // The helper returns a value, so gtest's ASSERT macros can't be used in it; a scene
        // without the camera is reported with ADD_FAILURE and gives null, which the test asserts
        // on.
        EXPECT_TRUE(ReadFile(JoinPath(Paths::ResourcePath(), "scenes/" + scene + ".json"), text)) << scene;
        const auto doc = nlohmann::json::parse(text, nullptr, false);
        for (const auto& root : doc.value("roots", nlohmann::json::array())) {
            if (root.value("name", "") != "Main Camera") continue;
            const auto& tf = root["transform"];
            auto* go = GameObject::Create("Main Camera");
            go->SetTag("MainCamera");
            const auto v = [](const nlohmann::json& a) { return Vector3{a[0], a[1], a[2]}; };
            go->transform()->SetPositionAndRotation(v(tf["position"]), Quaternion::Euler(v(tf["rotation"])));
            auto* cam = go->AddComponent<Camera>();
            for (const auto& c : root["components"])
                if (c.value("type", "") == "Camera") {
                    cam->orthographic = c["fields"].value("orthographic", false);
                    cam->orthographicSize = c["fields"].value("orthographicSize", 5.0f);
                }
            // Added and set up last, when the object stands where the scene puts it and the Camera
            // has its own values to start from.
            auto* manager = go->AddComponent<Ashgrove::CameraManager>();
            manager->Init();
            return manager;
        }
        ADD_FAILURE() << scene << " has no Main Camera";
        return nullptr;
    }
};

TEST_F(SceneCameraTest, ZoomStepsKeepTheHeadInTheMiddleOfTheScreen) {
    for (const char* scene : {"Main", "Christmas", "Snack"}) {
        SCOPED_TRACE(scene);
        Ashgrove::CameraManager* manager = CameraOf(scene);
        ASSERT_NE(manager, nullptr);
        Camera* cam = manager->MainCamera();
        ASSERT_TRUE(cam && cam->orthographic);
        auto* head = GameObject::Create("Head")->transform();
        // A point away from the origin, so a camera that merely stays where it was can't pass.
        head->SetPosition({7, 0, -4});
        manager->SetTarget(head);
        for (float step : {0.0f, 12.0f, 24.0f, 36.0f}) {  // the three transformations
            SCOPED_TRACE(step);
            manager->AddOrthoSize(step);
            // The steps add up to 12, 36 and 72. Each gets 600 frames for the easing to settle to
            // within one pixel before the head's screen point is measured.
            Frames(600);
            const Vector3 s = cam->WorldToScreenPoint(head->position());
            EXPECT_NEAR(s.x, Screen::width() / 2.0f, 1.0f);
            EXPECT_NEAR(s.y, Screen::height() / 2.0f, 1.0f);
            EXPECT_GT(s.z, cam->nearClipPlane);
        }
        // The next scene brings its own object with the same tag, so this one must be gone first.
        GameObject::Destroy(manager->gameObject());
        GameObject::Destroy(head->gameObject());
        Frames(1);
    }
}

}  // namespace
}  // namespace gameplay_test
