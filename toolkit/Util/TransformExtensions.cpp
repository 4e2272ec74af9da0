/*
 * Applies layout presets by using the enum value as an index into a table of small setter
 * functions, and turns transforms about the vertical axis toward a target. The overloads that take
 * a target Transform pass its position on to the ones that take a point, so the angle is computed
 * in one place. Null pointers are accepted throughout: setters then do nothing and angle functions
 * return 0.
 */
#include "toolkit/Util/TransformExtensions.h"

#include <array>
#include <cmath>
#include <functional>

namespace Korvane::Util {

namespace {

using engine::RectTransform;
using engine::Vector2;
using Job = std::function<void(RectTransform*)>;

Job Anchors(Vector2 mn, Vector2 mx) {
    return [mn, mx](RectTransform* r) { r->SetAnchors(mn, mx); };
}

// Built once, at first use.
const std::array<Job, 16>& AnchorJob() {
    // Entries must stay in AnchorType order, because SetAnchor indexes by the enum value:
    // RightMiddle is 7 and finds (1, 0.5). The first nine have equal minimum and maximum, a single
    // point; the last seven stretch along one or both axes.
    static const std::array<Job, 16> table{
        Anchors({0, 1}, {0, 1}),       Anchors({0, 0.5f}, {0, 0.5f}),     Anchors({0, 0}, {0, 0}),
        Anchors({0.5f, 1}, {0.5f, 1}), Anchors({0.5f, 0.5f}, {0.5f, 0.5f}), Anchors({0.5f, 0}, {0.5f, 0}),
        Anchors({1, 1}, {1, 1}),       Anchors({1, 0.5f}, {1, 0.5f}),     Anchors({1, 0}, {1, 0}),
        Anchors({0, 0}, {0, 1}),       Anchors({0.5f, 0}, {0.5f, 1}),     Anchors({1, 0}, {1, 1}),
        Anchors({0, 1}, {1, 1}),       Anchors({0, 0.5f}, {1, 0.5f}),     Anchors({0, 0}, {1, 0}),
        Anchors({0, 0}, {1, 1}),
    };
    return table;
}

const std::array<Job, 9>& PivotJob() {
    auto pivot = [](Vector2 p) -> Job { return [p](RectTransform* r) { r->SetPivot(p); }; };
    // Same order rule as above, for PivotType.
    static const std::array<Job, 9> table{pivot({0, 1}),    pivot({0, 0.5f}),    pivot({0, 0}),
                                          pivot({0.5f, 1}), pivot({0.5f, 0.5f}), pivot({0.5f, 0}),
                                          pivot({1, 1}),    pivot({1, 0.5f}),    pivot({1, 0})};
    return table;
}

}  // namespace

void TransformExtensions::SetFullStretch(RectTransform* rect) {
    if (!rect) return;
    rect->SetAnchors({0, 0}, {1, 1});
    rect->SetSizeDelta({0, 0});
    rect->SetAnchoredPosition({0, 0});
}

void TransformExtensions::SetAnchor(RectTransform* rect, AnchorType type) {
    const auto i = static_cast<size_t>(type);
    // A negative enum value becomes a huge size_t, so this one comparison rejects values off
    // either end of the table.
    if (!rect || i >= AnchorJob().size()) return;
    AnchorJob()[i](rect);
}

void TransformExtensions::SetAnchor(RectTransform* rect, const engine::Rect& r) {
    if (!rect) return;
    rect->SetAnchors({r.xMin(), r.yMin()}, {r.xMax(), r.yMax()});
}

void TransformExtensions::SetPivot(RectTransform* rect, PivotType type) {
    const auto i = static_cast<size_t>(type);
    if (!rect || i >= PivotJob().size()) return;
    PivotJob()[i](rect);
}

float TransformExtensions::LookAngle_OnlyYAxis(const engine::Transform* transform, const engine::Vector3& target) {
    if (!transform) return 0;
    const engine::Vector3 p = transform->position();
    // x comes first so that 0 points along +z; height is ignored. Offsets x = 1, z = 1 give 45 and
    // x = -1, z = 0 gives -90, within -180 to 180. A target straight above or below gives 0 or 180
    // depending on the signs of the zeros.
    return std::atan2(target.x - p.x, target.z - p.z) * 57.29578f;
}

float TransformExtensions::LookAngle_OnlyYAxis(const engine::Transform* transform, const engine::Transform* target) {
    if (!target) return 0;
    return LookAngle_OnlyYAxis(transform, target->position());
}

void TransformExtensions::LookAt_OnlyYAxis(engine::Transform* transform, const engine::Vector3& target) {
    if (!transform) return;
    // All three angles are replaced, so any pitch or roll the transform had is lost.
    transform->SetEulerAngles({0, LookAngle_OnlyYAxis(transform, target), 0});
}

void TransformExtensions::LookAt_OnlyYAxis(engine::Transform* transform, const engine::Transform* target) {
    // Checking the target here leaves the rotation alone when it is null; going through the angle
    // function instead would turn the transform to yaw 0.
    if (!transform || !target) return;
    LookAt_OnlyYAxis(transform, target->position());
}

}  // namespace Korvane::Util
