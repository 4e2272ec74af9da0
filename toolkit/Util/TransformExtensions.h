#pragma once
// Anchor and pivot presets of UI rectangles, full stretch, and yaw-only facing on the ground plane.
#include "engine/core/Transform.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/ui/RectTransform.h"

namespace Korvane::Util {

class TransformExtensions {
public:
    enum class AnchorType {
        LeftTop = 0, LeftMiddle, LeftBottom, CenterTop, CenterMiddle, CenterBottom, RightTop, RightMiddle,
        RightBottom, LeftStretch, CenterStretch, RightStretch, TopStretch, MiddleStretch, BottomStretch, FullStretch
    };
    enum class PivotType {
        LeftTop = 0, LeftMiddle, LeftBottom, CenterTop, CenterMiddle, CenterBottom, RightTop, RightMiddle, RightBottom
    };

    static inline const engine::Vector2 ZeroHalf{0, 0.5f};
    static inline const engine::Vector2 HalfOne{0.5f, 1};
    static inline const engine::Vector2 Half{0.5f, 0.5f};
    static inline const engine::Vector2 HalfZero{0.5f, 0};
    static inline const engine::Vector2 OneHalf{1, 0.5f};

    // Anchors (0, 0)-(1, 1), size delta and anchored position zero: the rectangle fills its parent.
    static void SetFullStretch(engine::RectTransform* rect);
    static void SetAnchor(engine::RectTransform* rect, AnchorType type);
    // Anchor minimum and maximum from the corners of `r` (normalised parent coordinates).
    static void SetAnchor(engine::RectTransform* rect, const engine::Rect& r);
    static void SetPivot(engine::RectTransform* rect, PivotType type);

    // The yaw in degrees that faces `target` on the x-z plane (0 toward +z, 90 toward +x).
    static float LookAngle_OnlyYAxis(const engine::Transform* transform, const engine::Vector3& target);
    static float LookAngle_OnlyYAxis(const engine::Transform* transform, const engine::Transform* target);
    // Sets the world rotation to Euler (0, that yaw, 0).
    static void LookAt_OnlyYAxis(engine::Transform* transform, const engine::Vector3& target);
    static void LookAt_OnlyYAxis(engine::Transform* transform, const engine::Transform* target);
};

}  // namespace Korvane::Util
