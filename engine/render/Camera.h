#pragma once
// Cameras: orthographic or perspective projection of the left-handed world (a camera looks down
// its +z). Screen points are pixels with the origin at the bottom left; z is the distance in front
// of the camera along its forward axis, in world units. Viewport points are 0..1 across the
// camera's rect.
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/math/Math.h"

namespace engine {

enum class CameraClearFlags { Skybox = 1, SolidColor = 2, Depth = 3, Nothing = 4 };

class Camera : public Behaviour {
public:
    Camera();
    ~Camera() override;

    bool orthographic = false;
    float orthographicSize = 5.0f;  // half the view height in world units
    float fieldOfView = 60.0f;      // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    CameraClearFlags clearFlags = CameraClearFlags::SolidColor;
    Color backgroundColor{0.192f, 0.302f, 0.475f, 1.0f};
    float depth = 0.0f;           // lower draws first
    Rect rect{0, 0, 1, 1};        // normalised viewport on the screen
    int cullingMask = -1;         // layers drawn

    // The first enabled, active camera tagged "MainCamera" (null if none).
    static Camera* main();
    // Every enabled, active camera, in creation order.
    static std::vector<Camera*> allCameras();
    static void allCameras(std::vector<Camera*>& out);  // into a kept list
    static int allCamerasCount() { return static_cast<int>(allCameras().size()); }

    Rect pixelRect() const;  // bottom-left origin, pixels
    int pixelWidth() const;
    int pixelHeight() const;
    float aspect() const;

    // World -> camera space: the inverse of the camera's transform with z flipped (camera space
    // looks down -z, as the projection expects).
    Matrix4x4 worldToCameraMatrix() const;
    Matrix4x4 cameraToWorldMatrix() const { return worldToCameraMatrix().inverse(); }
    Matrix4x4 projectionMatrix() const;

    Vector3 WorldToScreenPoint(const Vector3& world) const;
    Vector3 WorldToViewportPoint(const Vector3& world) const;
    Vector3 ScreenToWorldPoint(const Vector3& screen) const;
    Vector3 ViewportToWorldPoint(const Vector3& viewport) const;
    Vector3 ScreenToViewportPoint(const Vector3& screen) const;
    Vector3 ViewportToScreenPoint(const Vector3& viewport) const;

    // Screen pixels for one world unit at distance `z` in front of the camera.
    float PixelsPerUnitAt(float z) const;

    void Reflect(FieldVisitor& v) override;
};

}  // namespace engine
