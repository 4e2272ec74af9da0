/*
 * Computes a rect from anchors, pivot, sizeDelta and the parent's size, and keeps the transform's
 * local position in step with the anchored position. Setters store their value and call Apply,
 * which moves the transform and, through Changed, marks the layout dirty and passes size changes
 * down to the children. OnTransformChanged works the other way and turns outside moves of the
 * local position into anchored ones. The applied* members remember the last synchronised state,
 * and applying_ keeps the two directions apart. The utility functions at the end map screen points
 * to rects.
 */
#include "engine/ui/RectTransform.h"
#include "engine/resources/Template.h"

#include <cmath>

#include "engine/resources/Reflect.h"
#include "engine/ui/Layout.h"
#include "engine/ui/UISystem.h"

namespace engine {

namespace {
// Compares exactly, without a tolerance, so even a tiny move counts as a change.
bool Same(const Vector2& a, const Vector2& b) { return a.x == b.x && a.y == b.y; }

// Whether a layout group on the parent places this rect. A move alone matters to the layout pass
// only then (the pass puts the rect back); elsewhere no layout result depends on a position, so a
// marker that moves every frame (a HUD arrow) does not make the whole interface resolve again.
bool PlacedByParentGroup(const RectTransform* rt) {
    // A rect without a parent is placed by no group. The enabled state of the group is not looked
    // at, so a disabled one counts too.
    const Transform* p = rt->parent();
    const GameObject* go = p ? p->gameObject() : nullptr;
    if (!go) return false;
    for (const auto& c : go->components())
        if (auto* ctl = dynamic_cast<const ILayoutController*>(c.get()); ctl && !ctl->selfController()) return true;
    return false;
}
}  // namespace

std::unique_ptr<Transform> RectTransform::MakeRect() { return std::make_unique<RectTransform>(); }

void RectTransform::Reflect(FieldVisitor& v) {
    // The visitor works on copies, so writing out leaves the rect untouched. When reading, all
    // five values are stored before the single Apply, and no half-loaded rect reaches the
    // children.
    Vector2 amin = anchorMin_, amax = anchorMax_, pv = pivot_, ap = anchoredPosition_, sd = sizeDelta_;
    v.Field("anchorMin", amin);
    v.Field("anchorMax", amax);
    v.Field("pivot", pv);
    v.Field("anchoredPosition", ap);
    v.Field("sizeDelta", sd);
    if (v.reading()) {
        anchorMin_ = amin;
        anchorMax_ = amax;
        pivot_ = pv;
        anchoredPosition_ = ap;
        sizeDelta_ = sd;
        Apply();
    }
}

// Without a RectTransform parent the size is zero, so anchors add nothing and sizeDelta alone is
// the size.
Vector2 RectTransform::parentSize() const {
    auto* p = dynamic_cast<const RectTransform*>(parent());
    return p ? p->rect().size() : Vector2{};
}

// The result is in local space with the pivot at the origin. Anchors 0 to 1 in a parent 400 wide
// with sizeDelta -20 give a width of 380, and pivot 0.5 puts xMin at -190. It is computed anew up
// the parent chain on each call.
Rect RectTransform::rect() const {
    Vector2 size = Vector2::Scale(anchorMax_ - anchorMin_, parentSize()) + sizeDelta_;
    return Rect{-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
}

Vector2 RectTransform::AnchorReference() const {
    auto* p = dynamic_cast<const RectTransform*>(parent());
    if (!p) return {};
    Rect pr = p->rect();
    Vector2 amin = pr.min() + Vector2::Scale(anchorMin_, pr.size());
    Vector2 amax = pr.min() + Vector2::Scale(anchorMax_, pr.size());
    return {Mathf::LerpUnclamped(amin.x, amax.x, pivot_.x), Mathf::LerpUnclamped(amin.y, amax.y, pivot_.y)};
}

void RectTransform::Apply() {
    const Vector2 local = AnchorReference() + anchoredPosition_;
    const Vector3 lp = localPosition();
    appliedParent_ = parent();
    bool moved = !Same(local, appliedLocal_);
    appliedLocal_ = local;
    if (lp.x != local.x || lp.y != local.y) {
        moved = true;
        // The flag makes OnTransformChanged return at once for the move made here. The depth z is
        // passed through unchanged.
        applying_ = true;
        SetLocalPosition({local.x, local.y, lp.z});
        applying_ = false;
    }
    // The size is compared even when nothing moved, because a resized parent can stretch this rect
    // while its position stays the same.
    const Vector2 size = rect().size();
    const bool sizeChanged = !Same(size, lastSize_);
    lastSize_ = size;
    if (moved || sizeChanged) Changed(sizeChanged);
}

// The version goes up on a move or a resize. Just a resize goes down to the children, whose
// anchors are fractions of this size, and each child repeats the check in its own Apply.
void RectTransform::Changed(bool sizeChanged) {
    ++rectVersion_;
    if (sizeChanged || PlacedByParentGroup(this)) UISystem::MarkLayoutDirty();
    if (!sizeChanged) return;
    for (Transform* c : children())
        if (auto* rc = dynamic_cast<RectTransform*>(c)) rc->Apply();
}

void RectTransform::OnTransformChanged() {
    if (applying_) return;
    const Vector3 lp = localPosition();
    const Vector2 local{lp.x, lp.y};
    if (parent() != appliedParent_) {
        // Reparented: a changed local position means the world position was kept.
        if (!Same(local, appliedLocal_)) anchoredPosition_ = local - AnchorReference();
        Apply();
        return;
    }
    // Adds the difference to the anchored position: a tween from local 10 to 25 raises it by 15.
    // The new position must be recorded, or the next notification would add the same difference
    // again.
    if (!Same(local, appliedLocal_)) {
        // Someone moved the local position directly (a tween, game code): the anchored one follows.
        anchoredPosition_ += local - appliedLocal_;
        appliedLocal_ = local;
        ++rectVersion_;
        if (PlacedByParentGroup(this)) UISystem::MarkLayoutDirty();
    }
}

void RectTransform::OnParentChanged() {
    // Skips the work if OnTransformChanged has already applied the new parent.
    if (parent() != appliedParent_) Apply();
    UISystem::MarkLayoutDirty();  // sibling order or membership of a layout group changed
}

void RectTransform::OnActivationChanged(bool) { UISystem::MarkLayoutDirty(); }

void RectTransform::SetAnchorMin(const Vector2& v) {
    anchorMin_ = v;
    Apply();
}
void RectTransform::SetAnchorMax(const Vector2& v) {
    anchorMax_ = v;
    Apply();
}
// Sets both anchors before one Apply. Two separate calls could pass a wrongly stretched size to
// the children in between.
void RectTransform::SetAnchors(const Vector2& mn, const Vector2& mx) {
    anchorMin_ = mn;
    anchorMax_ = mx;
    Apply();
}
void RectTransform::SetPivot(const Vector2& v) {
    // Changing the pivot keeps the anchored position, so the rect moves (templates rely on it).
    pivot_ = v;
    Apply();
    // Needed because Apply may notice nothing: with both anchors on one point, neither local
    // position nor size changes, yet rect() shifts. A width of 100 moves xMin from 0 to -50 when
    // the pivot goes from 0 to 0.5.
    ++rectVersion_;
}
void RectTransform::SetAnchoredPosition(const Vector2& v) {
    anchoredPosition_ = v;
    Apply();
}
void RectTransform::SetAnchoredPosition3D(const Vector3& v) {
    anchoredPosition_ = {v.x, v.y};
    Vector3 lp = localPosition();
    if (lp.z != v.z) {
        // Just z changes here, so the callback has nothing to convert. Apply then handles x and y
        // and keeps the new z.
        applying_ = true;
        SetLocalPosition({lp.x, lp.y, v.z});
        applying_ = false;
    }
    Apply();
}
void RectTransform::SetSizeDelta(const Vector2& v) {
    sizeDelta_ = v;
    Apply();
}
void RectTransform::SetOffsetMin(const Vector2& v) {
    Vector2 offset = v - offsetMin();
    sizeDelta_ -= offset;
    anchoredPosition_ += Vector2::Scale(offset, Vector2::one() - pivot_);
    Apply();
}
// The mirrored case: the size grows by the offset and the pivot moves by its own fraction of it,
// so the lower left corner stays put.
void RectTransform::SetOffsetMax(const Vector2& v) {
    Vector2 offset = v - offsetMax();
    sizeDelta_ += offset;
    anchoredPosition_ += Vector2::Scale(offset, pivot_);
    Apply();
}

// The order is bottom left, top left, top right, bottom right, with z at 0.
void RectTransform::GetLocalCorners(Vector3 out[4]) const {
    Rect r = rect();
    out[0] = {r.xMin(), r.yMin(), 0};
    out[1] = {r.xMin(), r.yMax(), 0};
    out[2] = {r.xMax(), r.yMax(), 0};
    out[3] = {r.xMax(), r.yMin(), 0};
}

void RectTransform::GetWorldCorners(Vector3 out[4]) const {
    GetLocalCorners(out);
    const Matrix4x4& m = localToWorldMatrix();
    for (int i = 0; i < 4; ++i) out[i] = m.MultiplyPoint3x4(out[i]);
}

// Solves the size formula of rect() for sizeDelta. In a parent 400 wide with anchors 0 to 0.5, a
// size of 250 needs 250 - 200 = 50.
void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    int i = axis == Axis::Horizontal ? 0 : 1;
    sizeDelta_[i] = size - parentSize()[i] * (anchorMax_[i] - anchorMin_[i]);
    Apply();
}

// Puts both anchors of the axis on the given edge, so the size no longer follows the parent. From
// the top, inset 10, size 40 and pivot 0.5 give -10 - 20 = -30. The other axis keeps its values.
void RectTransform::SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size) {
    int axis = (edge == Edge::Top || edge == Edge::Bottom) ? 1 : 0;
    bool end = edge == Edge::Top || edge == Edge::Right;
    float anchor = end ? 1.0f : 0.0f;
    anchorMin_[axis] = anchor;
    anchorMax_[axis] = anchor;
    sizeDelta_[axis] = size;
    anchoredPosition_[axis] = end ? -inset - size * (1.0f - pivot_[axis]) : inset + size * pivot_[axis];
    Apply();
}

// ---------------------------------------------------------------- utility

bool RectTransformUtility::ScreenPointToLocalPointInRectangle(const RectTransform* rect, const Vector2& screenPoint,
                                                              Vector2& localPoint) {
    if (!rect) return false;
    // Cast a ray along +z from the screen point onto the rect's plane.
    Vector3 normal = rect->rotation() * Vector3::forward();
    Vector3 origin = rect->position();
    // A rect seen edge-on is parallel to the ray, so there is no hit, and dividing by normal.z
    // would blow up. localPoint is then left unchanged.
    if (std::fabs(normal.z) < 1e-6f) return false;
    float t = Vector3::Dot(origin - Vector3(screenPoint.x, screenPoint.y, 0), normal) / normal.z;
    Vector3 hit{screenPoint.x, screenPoint.y, t};
    Vector3 l = rect->InverseTransformPoint(hit);
    localPoint = {l.x, l.y};
    return true;
}

bool RectTransformUtility::RectangleContainsScreenPoint(const RectTransform* rect, const Vector2& screenPoint) {
    Vector2 local;
    if (!ScreenPointToLocalPointInRectangle(rect, screenPoint, local)) return false;
    Rect r = rect->rect();
    // All four edges count as inside, so a point on the shared edge of two adjacent rects lies in
    // both.
    return local.x >= r.xMin() && local.x <= r.xMax() && local.y >= r.yMin() && local.y <= r.yMax();
}

// Returns the axis-aligned bounds of the four world corners. For a rotated rect these can be
// larger than the rect itself.
Rect RectTransformUtility::ScreenRect(const RectTransform* rect) {
    Vector3 c[4];
    rect->GetWorldCorners(c);
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    for (int i = 1; i < 4; ++i) {
        x0 = std::fmin(x0, c[i].x);
        x1 = std::fmax(x1, c[i].x);
        y0 = std::fmin(y0, c[i].y);
        y1 = std::fmax(y1, c[i].y);
    }
    return Rect::MinMaxRect(x0, y0, x1, y1);
}

}  // namespace engine

namespace engine {
namespace {
// Templates name rect transforms with a "rect" block.
const bool kRectKindRegistered = RegisterTransformKind(
    "rect", &RectTransform::MakeRect, [](Transform& t, FieldVisitor& v) { static_cast<RectTransform&>(t).Reflect(v); });
}  // namespace
}  // namespace engine
