#pragma once
// World renderers. Each draws itself through a camera's projection into the painter:
// mesh shapes (outlined discs, heads with eyes, boxes, stars...), sprites, 3D text labels.
// Flat shape kinds lie on the object's local x-z plane (the ground). Round kinds and items (discs,
// heads, rings, spheres, stars, diamonds) are drawn facing the screen at their projected centre and
// size, turned to their projected heading, so they stay round under a tilted camera; boxes, quads
// and capsules are drawn through the camera's projection.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/math/Math.h"
#include "engine/math/TextAnchor.h"
#include "engine/render/Material.h"

namespace engine {

class Camera;
class Painter;
class Sprite;

// One camera's projection onto the painter, for the renderers of one world pass.
struct WorldView {
    Painter* painter = nullptr;
    const Camera* camera = nullptr;
    Matrix4x4 view, proj, viewProj;
    Rect pixelRect;  // bottom-left origin
    float screenHeight = 0;
    Rect clip;  // the camera's viewport in painter pixels (top-left origin)
    uint32_t pass = 0;  // a number of its own for each view made (what a renderer worked out for it is kept by it)

    static WorldView For(const Camera& cam, Painter& painter);
    // World point to painter pixels (top-left origin); false when behind the camera.
    bool Project(const Vector3& w, Vector2& out) const {
        const Vector4 c = viewProj * Vector4(w.x, w.y, w.z, 1.0f);
        if (c.w <= 1e-6f) return false;
        const float nx = c.x / c.w, ny = c.y / c.w;
        const float sx = pixelRect.x + (nx * 0.5f + 0.5f) * pixelRect.width;
        const float sy = pixelRect.y + (ny * 0.5f + 0.5f) * pixelRect.height;
        out = {sx, screenHeight - sy};
        return true;
    }
    // Distance in front of the camera along its forward axis.
    float Depth(const Vector3& w) const { return -view.MultiplyPoint3x4(w).z; }
    // Camera::PixelsPerUnitAt, from the camera's values taken once for the pass.
    float PixelsPerUnitAt(float depth) const {
        if (!camera) return 1.0f;
        if (orthographic) return orthoPixelsPerUnit;
        return (depth > 1e-6f && tanHalfFov > 0) ? pixelRect.height / (2.0f * depth * tanHalfFov) : 0.0f;
    }

private:
    bool orthographic = false;
    float orthoPixelsPerUnit = 0, tanHalfFov = 0;
};

class Renderer : public Component {
public:
    Renderer();
    ~Renderer() override;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool e);
    // Enabled, alive and on an active object.
    bool isVisible() const;
    int sortingOrder = 0;

    // The material as shared (an asset); null draws as white.
    const std::shared_ptr<Material>& sharedMaterial() const { return shared_; }
    void SetSharedMaterial(std::shared_ptr<Material> m);
    // This renderer's own copy, made from the shared one on first use.
    Material* material();
    void SetMaterial(std::shared_ptr<Material> m);
    bool hasMaterialInstance() const { return instance_ != nullptr; }
    // What draws: the own copy when there is one, else the shared material (null: white).
    const Material* drawnMaterial() const { return instance_ ? instance_.get() : shared_.get(); }

    void SetPropertyBlock(const MaterialPropertyBlock& block) { block_ = block; }
    void GetPropertyBlock(MaterialPropertyBlock& out) const { out = block_; }

    // What draws: the instance, else the shared material, with the property block on top.
    Color EffectiveColor(const std::string& name = "_Color") const;
    float EffectiveFloat(const std::string& name) const;
    // EffectiveColor("_Color"), EffectiveColor("_OutlineColor") and EffectiveFloat("_OutlineWidth"),
    // from what the material and the block keep at hand.
    Color MainColor() const;
    Color OutlineColor() const;
    float OutlineWidth() const;

    virtual void Draw(const WorldView& view) = 0;
    virtual Vector3 SortPosition() const;
    // False when drawing for `view` would surely put nothing on screen: the world pass leaves such
    // renderers out before sorting. What passes may still draw nothing.
    virtual bool MayShow(const WorldView&) { return true; }

    // Every renderer that exists (visible or not), in creation order.
    static const std::vector<Renderer*>& All();
    // The renderers that are enabled on an active object, in no particular order (every visible
    // one is among them, and none that is destroyed); kept as objects and renderers turn on and off.
    static const std::vector<Renderer*>& Drawable();
    // Increases with each renderer made: the creation order, for sorting ties.
    unsigned creationOrder() const { return creationOrder_; }
    // World texts go over a camera's other renderers.
    bool isText() const { return isText_; }

    void OnAttached() override { SyncDrawable(); }
    void OnActivationChanged(bool) override { SyncDrawable(); }

    void Reflect(FieldVisitor& v) override;

protected:
    bool isText_ = false;

private:
    void SyncDrawable();
    bool enabled_ = true;
    int drawableSlot_ = -1;  // index in Drawable(), -1 when not listed
    unsigned creationOrder_ = 0;
    std::shared_ptr<Material> shared_;
    std::shared_ptr<Material> instance_;
    std::shared_ptr<Material> spare_;  // a former instance, reused by the next material()
    MaterialPropertyBlock block_;
};

// Where a shape lands on screen: its projected centre, the on-screen directions of its local x
// and z axes and its pixels per local unit along them (round kinds are drawn facing the screen
// from these), and how far its outline grows it.
struct ShapeFacing {
    Vector2 centre, right, forward;
    float pxX = 0, pxZ = 0;  // pixels per local unit along x and z
    Vector2 operator()(float x, float z) const { return centre + right * (x * pxX) + forward * (z * pxZ); }
};
struct ShapePlacement {
    ShapeFacing f;
    bool facing = false;  // false when the centre is behind the camera
    bool outlined = false;
    float grow = 0;
};

enum class MeshKind { Disc, Capsule, Box, Quad, Sphere, Ring, Star, Diamond, HeadDisc };

struct MeshShape {
    MeshKind kind = MeshKind::Disc;
    // Local size: x across, z along the forward axis, y the height (boxes and capsules).
    Vector3 size{1, 1, 1};
    float innerRatio = 0.55f;  // ring hole or star inner radius, relative to the outer
    int points = 5;            // star points
    Color eyeColor = Color::white();
    Color pupilColor = Color::black();
    void Reflect(FieldVisitor& v);
};

class MeshRenderer : public Renderer {
public:
    MeshShape shape;
    void Draw(const WorldView& view) override;
    bool MayShow(const WorldView& view) override;
    void Reflect(FieldVisitor& v) override;

private:
    // Where MayShow placed the shape and its colours, for the Draw of the same pass.
    ShapePlacement placed_;
    Color placedColor_, placedOutlineColor_;
    uint32_t placedPass_ = 0;
};

// Same drawing as a mesh renderer (the game's skinned meshes are shapes too).
class SkinnedMeshRenderer : public MeshRenderer {};

class SpriteRenderer : public Renderer {
public:
    std::shared_ptr<Sprite> sprite;
    Color color = Color::white();
    bool flipX = false;
    bool flipY = false;
    // Drawn on the local x-y plane, centred (0.5, 0.5 pivot).
    Vector2 pivot{0.5f, 0.5f};
    void Draw(const WorldView& view) override;
    void Reflect(FieldVisitor& v) override;
};

// A text label placed in the world, always facing the screen. Line height in world units is
// fontSize * characterSize / 10, times the object's scale.
class TextMesh : public Renderer {
public:
    TextMesh() { isText_ = true; }
    std::string text;
    int fontSize = 10;
    float characterSize = 1.0f;
    Color color = Color::white();
    TextAnchor anchor = TextAnchor::MiddleCenter;
    bool bold = false;
    // Shift on screen from the anchor point, in world units times the object's scale (+y up),
    // so a label can sit beside the thing it names at any zoom.
    Vector2 offset{0, 0};
    void Draw(const WorldView& view) override;
    void Reflect(FieldVisitor& v) override;
};

// Local units one step of a material's "_OutlineWidth" grows a shape's outline by.
inline constexpr float kOutlineUnit = 0.15f;

// Draws a mesh shape at a world transform (particles and tools use it).
void DrawShape(const WorldView& view, const MeshShape& shape, const Matrix4x4& localToWorld, const Color& color,
               float outlineWidth, const Color& outlineColor);

}  // namespace engine
