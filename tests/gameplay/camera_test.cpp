// The follow camera: easing toward its target, zoom steps, the boss-fight view, on-screen test.
#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "gameplay/CameraManager.h"
#include "tests/gameplay/GameplayFixture.h"

using namespace engine;
using namespace Ashgrove;

namespace gameplay_test {
namespace {

// The camera stands at (0, 40, -3) with orthographic size 10, and the expected numbers in the
// tests below come from that pose. Init runs last because it reads the position and size already
// set, so moving it earlier would change the offsets.
class FollowCameraTest : public GameplayFixture {
protected:
    void SetUp() override {
        GameplayFixture::SetUp();
        auto* go = GameObject::Create("Main Camera");
        go->SetTag("MainCamera");
        go->transform()->SetPositionAndRotation({0, 40, -3}, Quaternion::Euler(90, 0, 0));
        cam = go->AddComponent<Camera>();
        cam->orthographic = true;
        cam->orthographicSize = 10;
        manager = go->AddComponent<CameraManager>();
        manager->Init();
    }
    Vector3 CamPos() const { return cam->transform()->position(); }
    Camera* cam = nullptr;
    CameraManager* manager = nullptr;
};

TEST_F(FollowCameraTest, InitTakesTheOffsetFromWhereTheCameraStands) {
    EXPECT_FLOAT_EQ(manager->BonusMovePos().z, 2.0f);  // z + 5
    EXPECT_FLOAT_EQ(manager->CurOrthoSize(), 10.0f);
    EXPECT_EQ(CameraManager::Instance(), manager);
}

// The stored z offset is already 2 here, yet with no target there is nothing to apply it to, so
// thirty frames leave the pose exactly as it was.
TEST_F(FollowCameraTest, WithoutATargetTheCameraStaysPut) {
    Frames(30);
    EXPECT_EQ(CamPos(), (Vector3{0, 40, -3}));
}

TEST_F(FollowCameraTest, FollowsByAFrameTimedFractionOfTheWayLeft) {
    auto* target = GameObject::Create("Head")->transform();
    target->SetPosition({8, 0, 6});
    manager->SetTarget(target);
    // The goal is the target's x and z plus the z offset of 2, at the camera's own starting height
    // of 40.
    const Vector3 goal{8, 40, 6 + 2};
    struct Case {
        double dt;
        float fraction;
    } cases[] = {{1.0 / 60, 0.25f}, {1.0 / 30, 0.5f}, {0.1, 1.0f}};  // clamp01(dt * 15)
    // At 1/60 s the fraction is 15 / 60 = 0.25, so x goes from 0 to 2 and z from -3 to -0.25. At
    // 0.1 s the product is 1.5, and the clamp makes the camera land on the goal instead of
    // overshooting it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dt);
        // Each case starts again from the same place, since the step is a share of the distance
        // left.
        cam->transform()->SetPosition({0, 40, -3});
        Frames(1, c.dt);
        const Vector3 p = CamPos();
        EXPECT_NEAR(p.x, 0 + (goal.x - 0) * c.fraction, 1e-4);
        EXPECT_NEAR(p.z, -3 + (goal.z + 3) * c.fraction, 1e-4);
        EXPECT_NEAR(p.y, 40, 1e-4);
    }
    // A moving target is caught up with.
    target->SetPosition({-20, 0, 30});
    // Each frame leaves three quarters of the gap, so after 60 frames far less than the tolerance
    // remains.
    Frames(60);
    EXPECT_NEAR(CamPos().x, -20, 1e-3);
    EXPECT_NEAR(CamPos().z, 32, 1e-3);
}

TEST_F(FollowCameraTest, AZoomStepWidensTheViewAndLiftsTheCamera) {
    auto* target = GameObject::Create("Head")->transform();
    manager->SetTarget(target);
    // One step of 12 changes three things: the size goal goes from 10 to 22, the height offset
    // from 0 to 12, and the z offset from 2 to -10.
    manager->AddOrthoSize(12);
    EXPECT_FLOAT_EQ(manager->CurOrthoSize(), 22.0f);
    EXPECT_FLOAT_EQ(manager->BonusMovePos().y, 12.0f);
    EXPECT_FLOAT_EQ(manager->BonusMovePos().z, 2.0f - 12.0f);
    Frames(1);
    // The size eases more slowly than the position, by 2 * dt of the way left: the first frame
    // gives 10 + 12 / 30 = 10.4. That is why 300 more frames follow before the final size is
    // checked.
    EXPECT_NEAR(cam->orthographicSize, 10 + 12 * (2.0f / 60), 1e-4);
    Frames(300);
    EXPECT_NEAR(cam->orthographicSize, 22, 0.01);
    EXPECT_NEAR(CamPos().y, 52, 0.01);
    EXPECT_NEAR(CamPos().z, -10, 0.01);
}

TEST_F(FollowCameraTest, BossFightTiltsIntoPerspectiveAndKeepsItsOwnOffset) {
    auto* target = GameObject::Create("Boss")->transform();
    target->SetPosition({5, 0, 5});
    manager->SetTarget(target);
    manager->OnBossFight(true);
    EXPECT_FALSE(cam->orthographic);
    EXPECT_FLOAT_EQ(cam->fieldOfView, 63);
    const Vector3 e = cam->transform()->eulerAngles();
    EXPECT_NEAR(e.x, 37, 1e-3);
    // A yaw of 345 is the same turn as -15, expressed in the range 0 to 360.
    EXPECT_NEAR(e.y, 345, 1e-3);
    Frames(120);
    // With the target at (5, 0, 5), the resting place (35, 87, -75) means an offset of (30, 87,
    // -80), which replaces the one taken in Init.
    EXPECT_NEAR(CamPos().x, 35, 1e-3);
    EXPECT_NEAR(CamPos().y, 87, 1e-3);
    EXPECT_NEAR(CamPos().z, -75, 1e-3);
    EXPECT_FLOAT_EQ(cam->orthographicSize, 10);  // left alone in this view
}

TEST_F(FollowCameraTest, OnScreenMeansBothViewportAxesInZeroToOne) {
    // Orthographic size 10 on the 900 x 1600 portrait screen: half-width 5.625.
    const float hw = 10.0f * 900 / 1600;
    struct Case {
        Vector3 at;
        bool inside;
    } cases[] = {{{0, 0, -3}, true},         {{hw - 0.01f, 0, -3}, true}, {{hw + 0.01f, 0, -3}, false},
                 {{0, 0, -3 + 9.99f}, true}, {{0, 0, -3 + 10.01f}, false}, {{0, 0, -13.01f}, false},
                 {{0, 25, -3}, true}};  // height is not tested
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.at.x << "," << c.at.z);
        EXPECT_EQ(CameraManager::IsInViewport(c.at), c.inside);
    }
}

TEST_F(FollowCameraTest, ASecondManagerIsLoggedAndInert) {
    // Init is not called on the second manager: adding the component is enough to log the message,
    // and the first one stays the instance.
    auto* other = GameObject::Create("Cam2")->AddComponent<CameraManager>();
    EXPECT_TRUE(log->Contains("CameraManager를 2개 이상 생성하려고 합니다."));
    EXPECT_EQ(CameraManager::Instance(), manager);
    EXPECT_EQ(other->MainCamera(), nullptr);
}

}  // namespace
}  // namespace gameplay_test
