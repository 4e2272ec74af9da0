// Camera projections and conversions between world, viewport and screen.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"

using namespace engine;

namespace {

// Gives each test an empty world and a screen of 900 by 1600, so the centre is (450, 800) and the
// aspect is 0.5625. The expected numbers below rest on that size.
class CameraTest : public ::testing::Test {
protected:
    void SetUp() override {
        World::Reset();
        Screen::SetSize(900, 1600);
        SceneManager::SetBuildList({{"Empty", [](Scene&) {}}});
        SceneManager::LoadSceneNow(0);
    }
    void TearDown() override { World::Reset(); }

    // Sets both the orthographic size and the field of view, whichever projection is chosen, so a
    // test can switch without further setup. Angles are in degrees.
    static Camera* MakeCamera(bool ortho, Vector3 pos, Vector3 euler, const char* tag = "MainCamera") {
        auto* go = GameObject::Create("Cam");
        go->SetTag(tag);
        go->transform()->SetPosition(pos);
        go->transform()->SetEulerAngles(euler);
        auto* c = go->AddComponent<Camera>();
        c->orthographic = ortho;
        c->orthographicSize = 8;
        c->fieldOfView = 50;
        return c;
    }
};

void ExpectNear(Vector3 a, Vector3 b, float tol) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

// Pitched down by 90 degrees, the camera looks along -y with +z as up on the screen. The third
// component of a screen point is the distance along the view, here 20 from camera height to
// ground.
TEST_F(CameraTest, TopDownOrthographicMapsXRightAndZUp) {
    Camera* cam = MakeCamera(true, {2, 20, 3}, {90, 0, 0});
    // 8 units of half height over 800 pixels: 100 pixels per unit.
    ExpectNear(cam->WorldToScreenPoint({2, 0, 3}), {450, 800, 20}, 1e-3f);
    ExpectNear(cam->WorldToScreenPoint({3, 0, 3}), {550, 800, 20}, 1e-3f);
    ExpectNear(cam->WorldToScreenPoint({2, 0, 5}), {450, 1000, 20}, 1e-3f);
    ExpectNear(cam->WorldToScreenPoint({2, 5, 3}), {450, 800, 15}, 1e-3f);  // height only changes distance
    EXPECT_FLOAT_EQ(cam->PixelsPerUnitAt(20), 100.0f);
    // Half the width is 8 * 0.5625 = 4.5 units, so this point is the lower left corner of the
    // view.
    ExpectNear(cam->WorldToViewportPoint({2 - 4.5f, 0, 3 - 8}), {0, 0, 20}, 1e-4f);
}

TEST_F(CameraTest, ForwardPointLandsAtScreenCentre) {
    for (bool ortho : {false, true}) {
        Camera* cam = MakeCamera(ortho, {1, 12, -9}, {50, 30, 0});
        // Seven units straight ahead must give the centre and a distance of 7, whatever the
        // rotation or projection.
        Vector3 p = cam->transform()->position() + cam->transform()->forward() * 7.0f;
        ExpectNear(cam->WorldToScreenPoint(p), {450, 800, 7}, 1e-2f);
        ExpectNear(cam->WorldToViewportPoint(p), {0.5f, 0.5f, 7}, 1e-4f);
        Object::DestroyImmediate(cam->gameObject());
    }
}

TEST_F(CameraTest, PerspectiveEdgesFollowFieldOfView) {
    Camera* cam = MakeCamera(false, {0, 0, 0}, {0, 0, 0});
    // The field of view is vertical, so half of 50 degrees gives the top edge: about 4.66 units at
    // distance 10. The side edge follows from the aspect, about 2.62.
    float z = 10, half = z * std::tan(25.0f * Mathf::Deg2Rad);
    ExpectNear(cam->WorldToViewportPoint({0, half, z}), {0.5f, 1.0f, z}, 1e-4f);
    ExpectNear(cam->WorldToViewportPoint({half * cam->aspect(), 0, z}), {1.0f, 0.5f, z}, 1e-4f);
    ExpectNear(cam->ViewportToWorldPoint({0, 0, z}), {-half * cam->aspect(), -half, z}, 1e-3f);
    // Farther points of the same offset move toward the centre.
    EXPECT_LT(cam->WorldToScreenPoint({1, 0, 20}).x, cam->WorldToScreenPoint({1, 0, 10}).x);
}

TEST_F(CameraTest, WorldScreenWorldRoundTrip) {
    struct Case {
        bool ortho;
        Vector3 pos, euler;
        Rect rect;
    };
    const Case cases[] = {
        {true, {0, 20, 0}, {90, 0, 0}, {0, 0, 1, 1}},
        {false, {0, 15, -12}, {55, 0, 0}, {0, 0, 1, 1}},
        {false, {-4, 3, 7}, {10, 200, 15}, {0.25f, 0.1f, 0.5f, 0.6f}},
        {true, {3, 4, 5}, {30, -40, 0}, {0.5f, 0, 0.5f, 1}},
    };
    const Vector3 points[] = {{0, 0, 0}, {3, 0, -2}, {-5, 1, 4}, {0.5f, -2, 8}};
    for (const Case& c : cases) {
        Camera* cam = MakeCamera(c.ortho, c.pos, c.euler);
        // Two of the cases cover only part of the screen, so the conversions must take the rect's
        // offset and size into account.
        cam->rect = c.rect;
        for (Vector3 p : points) {
            Vector3 s = cam->WorldToScreenPoint(p);
            // Points behind the camera or not beyond the near plane are skipped; the round trip is
            // only expected in front of it.
            if (s.z <= cam->nearClipPlane) continue;
            ExpectNear(cam->ScreenToWorldPoint(s), p, 2e-3f);
            ExpectNear(cam->ViewportToWorldPoint(cam->WorldToViewportPoint(p)), p, 2e-3f);
        }
        // And from the screen side: a pixel at a distance comes back to the same pixel.
        Vector3 s{123, 456, 9};
        // Lies left of the rect in the last two cases, which start at x = 225 and 450, and must
        // still come back.
        ExpectNear(cam->WorldToScreenPoint(cam->ScreenToWorldPoint(s)), s, 2e-2f);
        // Removed before the next round, so each case has a single camera.
        Object::DestroyImmediate(cam->gameObject());
    }
}

TEST_F(CameraTest, MatricesFollowTheLeftHandedConvention) {
    Camera* cam = MakeCamera(false, {1, 2, 3}, {0, 90, 0});
    Matrix4x4 v = cam->worldToCameraMatrix();
    // Yawed 90 degrees the camera looks down +x; camera space looks down -z.
    ExpectNear(v.MultiplyPoint3x4({5, 2, 3}), {0, 0, -4}, 1e-4f);
    // The near and far values are the camera's defaults, as MakeCamera does not set them.
    EXPECT_EQ(cam->projectionMatrix(), Matrix4x4::Perspective(50, 900.0f / 1600.0f, 0.3f, 1000.0f));
    // The inverse of the check above: 4 units ahead in camera space is the same world point again.
    ExpectNear(cam->cameraToWorldMatrix().MultiplyPoint3x4({0, 0, -4}), {5, 2, 3}, 1e-4f);
}

TEST_F(CameraTest, MainIsTheFirstEnabledActiveTaggedCamera) {
    EXPECT_EQ(Camera::main(), nullptr);
    Camera* other = MakeCamera(true, {}, {}, "Untagged");
    Camera* a = MakeCamera(true, {}, {});
    // Created after a with the same tag, so it becomes the main camera only while a is out.
    Camera* b = MakeCamera(true, {}, {});
    EXPECT_EQ(Camera::main(), a);
    a->SetEnabled(false);
    EXPECT_EQ(Camera::main(), b);
    b->gameObject()->SetActive(false);
    EXPECT_EQ(Camera::main(), nullptr);
    a->SetEnabled(true);
    EXPECT_EQ(Camera::main(), a);
    // The tag plays no part in this count, but b is left out because its object is inactive.
    EXPECT_EQ(Camera::allCamerasCount(), 2);  // `other` and `a`
    Object::DestroyImmediate(a->gameObject());
    // The untagged camera is still active, yet it never stands in as the main one.
    EXPECT_EQ(Camera::main(), nullptr);
    (void)other;
}

}  // namespace
