/*
 * Keeps a list of live cameras and converts points between world, viewport and screen space.
 * Constructors and destructors maintain the list, which the static lookups filter on each call.
 * The conversions are built in layers: pixelRect gives the aspect, the aspect shapes the
 * projection, and the view matrix comes from the transform. Nothing is cached, so changes to the
 * fields, the transform or the screen size show in the next call.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Transform.h"
#include "engine/render/Screen.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/resources/Reflect.h"

namespace engine {

namespace {
// A function-local static is built on first use, so a camera constructed during static
// initialisation still finds a valid list.
std::vector<Camera*>& Registry() {
    static std::vector<Camera*> r;
    return r;
}
// The initialiser exists for its side effect of registering the names. "Color" and "SolidColor"
// both map to the same value.
const bool g_enumNames = RegisterEnumNames<CameraClearFlags>({{"Skybox", CameraClearFlags::Skybox},
                                                              {"SolidColor", CameraClearFlags::SolidColor},
                                                              {"Color", CameraClearFlags::SolidColor},
                                                              {"Depth", CameraClearFlags::Depth},
                                                              {"Nothing", CameraClearFlags::Nothing}});
}  // namespace

ENGINE_REGISTER_COMPONENT(Camera, "engine::Camera");

Camera::Camera() { Registry().push_back(this); }
Camera::~Camera() { std::erase(Registry(), this); }

std::vector<Camera*> Camera::allCameras() {
    std::vector<Camera*> out;
    allCameras(out);
    return out;
}

void Camera::allCameras(std::vector<Camera*>& out) {
    out.clear();
    for (Camera* c : Registry())
        if (c->IsAlive() && c->gameObject() && c->isActiveAndEnabled()) out.push_back(c);
}

Camera* Camera::main() {
    // Construction order decides between several tagged cameras; depth plays no part.
    for (Camera* c : Registry())
        if (c->IsAlive() && c->gameObject() && c->isActiveAndEnabled() && c->gameObject()->CompareTag("MainCamera"))
            return c;
    return nullptr;
}

Rect Camera::pixelRect() const {
    float sw = static_cast<float>(Screen::width()), sh = static_cast<float>(Screen::height());
    float x0 = std::clamp(rect.x, 0.0f, 1.0f), y0 = std::clamp(rect.y, 0.0f, 1.0f);
    // Clamping the edges rather than the size cuts off what lies outside the screen: x = -0.25
    // with width 1 gives edges 0 and 0.75, so 600 pixels on an 800-pixel screen.
    float x1 = std::clamp(rect.x + rect.width, 0.0f, 1.0f), y1 = std::clamp(rect.y + rect.height, 0.0f, 1.0f);
    return Rect{x0 * sw, y0 * sh, std::max(0.0f, x1 - x0) * sw, std::max(0.0f, y1 - y0) * sh};
}

int Camera::pixelWidth() const { return static_cast<int>(std::lround(pixelRect().width)); }
int Camera::pixelHeight() const { return static_cast<int>(std::lround(pixelRect().height)); }

float Camera::aspect() const {
    Rect r = pixelRect();
    // An empty rect gives 1 to avoid a division by zero.
    return r.height > 0 ? r.width / r.height : 1.0f;
}

Matrix4x4 Camera::worldToCameraMatrix() const {
    const Transform* t = transform();
    // Unit scale keeps the object's own scale from stretching the view.
    Matrix4x4 camToWorld = Matrix4x4::TRS(t->position(), t->rotation(), Vector3::one());
    return Matrix4x4::Scale({1, 1, -1}) * camToWorld.inverse();
}

Matrix4x4 Camera::projectionMatrix() const {
    float a = aspect();
    if (orthographic) {
        float h = orthographicSize, w = orthographicSize * a;
        return Matrix4x4::Ortho(-w, w, -h, h, nearClipPlane, farClipPlane);
    }
    return Matrix4x4::Perspective(fieldOfView, a, nearClipPlane, farClipPlane);
}

Vector3 Camera::WorldToViewportPoint(const Vector3& world) const {
    Matrix4x4 view = worldToCameraMatrix();
    Vector3 cam = view.MultiplyPoint3x4(world);
    Vector4 clip = projectionMatrix() * Vector4(cam.x, cam.y, cam.z, 1.0f);
    // Only the magnitude is tested, so a negative w keeps its sign. Callers can tell a point
    // behind the camera by its negative z.
    float w = std::fabs(clip.w) < 1e-12f ? 1e-12f : clip.w;
    return {clip.x / w * 0.5f + 0.5f, clip.y / w * 0.5f + 0.5f, -cam.z};
}

Vector3 Camera::ViewportToScreenPoint(const Vector3& vp) const {
    Rect r = pixelRect();
    return {r.x + vp.x * r.width, r.y + vp.y * r.height, vp.z};
}

Vector3 Camera::ScreenToViewportPoint(const Vector3& s) const {
    Rect r = pixelRect();
    return {r.width > 0 ? (s.x - r.x) / r.width : 0.0f, r.height > 0 ? (s.y - r.y) / r.height : 0.0f, s.z};
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
    return ViewportToScreenPoint(WorldToViewportPoint(world));
}

Vector3 Camera::ViewportToWorldPoint(const Vector3& vp) const {
    Matrix4x4 proj = projectionMatrix();
    // The clip depth of a point `vp.z` in front of the camera, then back through the projection.
    Vector4 clip = proj * Vector4(0, 0, -vp.z, 1);
    float ndcZ = std::fabs(clip.w) < 1e-12f ? 0.0f : clip.z / clip.w;
    // Undoes the 0.5 scale and offset of WorldToViewportPoint: viewport 0.75 becomes 0.5 in clip
    // range.
    Vector3 cam = proj.inverse().MultiplyPoint({vp.x * 2.0f - 1.0f, vp.y * 2.0f - 1.0f, ndcZ});
    return cameraToWorldMatrix().MultiplyPoint3x4(cam);
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& screen) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

float Camera::PixelsPerUnitAt(float z) const {
    float h = pixelRect().height;
    // Distance has no effect here: size 5 on 600 pixels gives 60 pixels per unit.
    if (orthographic) return orthographicSize > 0 ? h / (2.0f * orthographicSize) : 0.0f;
    float t = std::tan(fieldOfView * 0.5f * Mathf::Deg2Rad);
    // The visible height at z is 2 * z * t, so 90 degrees at z = 10 on 600 pixels gives 30. Points
    // at or behind the camera give 0.
    return (z > 1e-6f && t > 0) ? h / (2.0f * z * t) : 0.0f;
}

// Only members listed here reach the visitor, so a new setting needs its own line.
void Camera::Reflect(FieldVisitor& v) {
    v.Field("orthographic", orthographic);
    v.Field("orthographicSize", orthographicSize);
    v.Field("fieldOfView", fieldOfView);
    v.Field("nearClipPlane", nearClipPlane);
    v.Field("farClipPlane", farClipPlane);
    v.Field("clearFlags", clearFlags);
    v.Field("backgroundColor", backgroundColor);
    v.Field("depth", depth);
    v.Field("rect", rect);
    v.Field("cullingMask", cullingMask);
}

}  // namespace engine
