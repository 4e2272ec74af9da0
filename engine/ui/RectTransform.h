#pragma once
// A transform with a rectangle laid out against its parent's rectangle by anchors and a pivot.
// The anchored position, anchors and size delta are the stored values; the local position
// follows from them and the parent's rect (moving the local position moves the anchored one).
#include <memory>

#include "engine/core/Transform.h"
#include "engine/math/Math.h"

namespace engine {

class Canvas;

class RectTransform : public Transform {
public:
    enum class Edge { Left, Right, Top, Bottom };
    enum class Axis { Horizontal, Vertical };

    RectTransform() = default;

    const Vector2& anchorMin() const { return anchorMin_; }
    const Vector2& anchorMax() const { return anchorMax_; }
    const Vector2& pivot() const { return pivot_; }
    const Vector2& anchoredPosition() const { return anchoredPosition_; }
    const Vector2& sizeDelta() const { return sizeDelta_; }
    Vector2 offsetMin() const { return anchoredPosition_ - Vector2::Scale(sizeDelta_, pivot_); }
    Vector2 offsetMax() const { return anchoredPosition_ + Vector2::Scale(sizeDelta_, Vector2::one() - pivot_); }
    Vector3 anchoredPosition3D() const { return {anchoredPosition_.x, anchoredPosition_.y, localPosition().z}; }

    void SetAnchorMin(const Vector2& v);
    void SetAnchorMax(const Vector2& v);
    void SetAnchors(const Vector2& mn, const Vector2& mx);
    void SetPivot(const Vector2& v);
    void SetAnchoredPosition(const Vector2& v);
    void SetAnchoredPosition3D(const Vector3& v);
    void SetSizeDelta(const Vector2& v);
    void SetOffsetMin(const Vector2& v);
    void SetOffsetMax(const Vector2& v);

    // In local space: (-pivot * size, size).
    Rect rect() const;
    // Bottom-left, top-left, top-right, bottom-right, in world space (screen pixels for overlay canvases).
    void GetWorldCorners(Vector3 out[4]) const;
    void GetLocalCorners(Vector3 out[4]) const;
    void SetSizeWithCurrentAnchors(Axis axis, float size);
    void SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size);

    // Size of the parent's rect (zero under a plain transform or at the root).
    Vector2 parentSize() const;

    void Reflect(FieldVisitor& v) override;
    static std::unique_ptr<Transform> MakeRect();

    // Bumped whenever the rect's size or position against the parent changes.
    uint32_t rectVersion() const { return rectVersion_; }

    // Recomputes the local position (and the children's) from the stored values.
    void Apply();

protected:
    void OnTransformChanged() override;
    void OnParentChanged() override;
    void OnActivationChanged(bool active) override;

private:
    Vector2 AnchorReference() const;  // where the pivot sits with a zero anchored position
    void Changed(bool sizeChanged);

    Vector2 anchorMin_{0.5f, 0.5f};
    Vector2 anchorMax_{0.5f, 0.5f};
    Vector2 pivot_{0.5f, 0.5f};
    Vector2 anchoredPosition_;
    Vector2 sizeDelta_{100, 100};

    Vector2 appliedLocal_;  // the local xy we last set
    Vector2 lastSize_;
    const Transform* appliedParent_ = nullptr;
    bool applying_ = false;
    uint32_t rectVersion_ = 0;
};

// Helpers for screen-space (overlay) canvases, where world space is screen pixels with the origin
// at the bottom left; no camera is needed for them.
class RectTransformUtility {
public:
    static bool ScreenPointToLocalPointInRectangle(const RectTransform* rect, const Vector2& screenPoint,
                                                   Vector2& localPoint);
    static bool RectangleContainsScreenPoint(const RectTransform* rect, const Vector2& screenPoint);
    static Vector2 WorldToScreenPoint(const Vector3& worldPoint) { return {worldPoint.x, worldPoint.y}; }
    // The axis-aligned screen rectangle covering the rect's corners.
    static Rect ScreenRect(const RectTransform* rect);
};

}  // namespace engine
