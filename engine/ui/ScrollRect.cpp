/*
 * Scrolls a content rectangle under a viewport by writing the content's anchored position.
 * UpdateBounds measures both in the viewport's local space, and CalculateOffset turns those cached
 * bounds into the shift that closes a gap at an edge. Dragging places the content from the pointer
 * and samples a velocity; after release LateUpdate coasts or springs with that velocity, then
 * reports movement. The bounds go stale when the content moves, so they are measured again before
 * each use that matters.
 */
#include "engine/ui/ScrollRect.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/resources/Reflect.h"
#include "engine/ui/UISystem.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(ScrollRect, "engine::ScrollRect");

namespace {
const bool g_enums = RegisterEnumNames<ScrollRect::MovementType>({{"Unrestricted", ScrollRect::MovementType::Unrestricted},
                                                                  {"Elastic", ScrollRect::MovementType::Elastic},
                                                                  {"Clamped", ScrollRect::MovementType::Clamped}});
}

// Null when no viewport is set and the object's own transform has no rect; UpdateBounds then
// leaves both bounds at their defaults.
RectTransform* ScrollRect::viewRect() const {
    if (viewport) return viewport.get();
    return dynamic_cast<RectTransform*>(transform());
}

void ScrollRect::Reflect(FieldVisitor& v) {
    v.Field("content", content);
    v.Field("viewport", viewport);
    v.Field("horizontal", horizontal);
    v.Field("vertical", vertical);
    v.Field("movementType", movementType);
    v.Field("elasticity", elasticity);
    v.Field("inertia", inertia);
    v.Field("decelerationRate", decelerationRate);
    v.Field("scrollSensitivity", scrollSensitivity);
}

void ScrollRect::OnEnable() {
    dragging_ = false;
    // Forgets the last position, so the first LateUpdate after enabling only records one and
    // raises no change event.
    hasPrev_ = false;
}

void ScrollRect::UpdateBounds() {
    RectTransform* view = viewRect();
    viewBounds_ = view ? view->rect() : Rect{};
    if (!content || !view) {
        contentBounds_ = {};
        return;
    }
    Vector3 c[4];
    content->GetWorldCorners(c);
    Vector2 mn{Mathf::Infinity, Mathf::Infinity}, mx{-Mathf::Infinity, -Mathf::Infinity};
    for (auto& w : c) {
        Vector3 l = view->InverseTransformPoint(w);
        mn = Vector2::Min(mn, {l.x, l.y});
        mx = Vector2::Max(mx, {l.x, l.y});
    }
    // Content smaller than the view counts as view-sized, grown around its pivot.
    const Vector2 pv = content->pivot();
    // A view 100 wide over content from 0 to 60 with pivot 0.25 gives diff 40, so the bounds
    // become -10 to 90. After this the content is at least as large as the view, which
    // CalculateOffset relies on.
    for (int a = 0; a < 2; ++a) {
        float diff = viewBounds_.size()[a] - (mx[a] - mn[a]);
        if (diff > 0) {
            mn[a] -= diff * pv[a];
            mx[a] += diff * (1 - pv[a]);
        }
    }
    contentBounds_ = Rect::MinMaxRect(mn.x, mn.y, mx.x, mx.y);
}

// Returns the shift that brings the content, once moved by delta, back to the view's edges. With a
// view of 0 to 100 and content at 10 to 210 the x offset is -10. An axis without a gap, or one
// that is switched off, gets 0.
Vector2 ScrollRect::CalculateOffset(const Vector2& delta) const {
    Vector2 offset;
    if (movementType == MovementType::Unrestricted) return offset;
    Vector2 mn = contentBounds_.min() + delta, mx = contentBounds_.max() + delta;
    if (horizontal) {
        if (mn.x > viewBounds_.xMin())
            offset.x = viewBounds_.xMin() - mn.x;
        else if (mx.x < viewBounds_.xMax())
            offset.x = viewBounds_.xMax() - mx.x;
    }
    if (vertical) {
        if (mx.y < viewBounds_.yMax())
            offset.y = viewBounds_.yMax() - mx.y;
        else if (mn.y > viewBounds_.yMin())
            offset.y = viewBounds_.yMin() - mn.y;
    }
    return offset;
}

// Softens a pull past the edge: the result grows with over but stays below viewSize. In a view of
// 100, a pull of 100 gives (1 - 1 / 1.55) * 100, about 35.5. The sign of over is kept.
float ScrollRect::RubberDelta(float over, float viewSize) {
    if (viewSize <= 0) return 0;
    return (1 - 1 / (std::fabs(over) * 0.55f / viewSize + 1)) * viewSize * Mathf::Sign(over);
}

void ScrollRect::SetContentAnchoredPosition(Vector2 p) {
    if (!content) return;
    Vector2 cur = content->anchoredPosition();
    // A locked axis keeps its current value, so callers may work out both axes freely.
    if (!horizontal) p.x = cur.x;
    if (!vertical) p.y = cur.y;
    if (p.x != cur.x || p.y != cur.y) {
        content->SetAnchoredPosition(p);
        UpdateBounds();
    }
}

// Ends coasting. Content beyond an elastic edge still springs back, since an offset alone is
// enough to start the movement in LateUpdate.
void ScrollRect::OnInitializePotentialDrag(PointerEventData&) { velocity_ = {}; }

void ScrollRect::OnBeginDrag(PointerEventData& e) {
    if (!isActiveAndEnabled() || !content) return;
    UISystem::Update();
    UpdateBounds();
    pointerStartLocal_ = {};
    RectTransformUtility::ScreenPointToLocalPointInRectangle(viewRect(), e.position, pointerStartLocal_);
    contentStartPosition_ = content->anchoredPosition();
    dragging_ = true;
    onBeginDrag.Invoke(e);
}

void ScrollRect::OnDrag(PointerEventData& e) {
    if (!dragging_ || !isActiveAndEnabled() || !content) return;
    Vector2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(viewRect(), e.position, local)) return;
    UpdateBounds();
    Vector2 pointerDelta = local - pointerStartLocal_;
    // Measured from where the drag began rather than from the last event, so edge corrections do
    // not add up over a long drag.
    Vector2 position = contentStartPosition_ + pointerDelta;
    // The bounds belong to the content's current place, so the delta is taken from there and not
    // from the start of the drag.
    Vector2 offset = CalculateOffset(position - content->anchoredPosition());
    position += offset;
    // Adding the offset has put the content exactly on the edge; subtracting the softened offset
    // lets it out again by that smaller amount.
    if (movementType == MovementType::Elastic) {
        if (offset.x != 0) position.x -= RubberDelta(offset.x, viewBounds_.width);
        if (offset.y != 0) position.y -= RubberDelta(offset.y, viewBounds_.height);
    }
    SetContentAnchoredPosition(position);
}

void ScrollRect::OnEndDrag(PointerEventData& e) {
    // Raises the end event only for a drag that OnBeginDrag accepted. The velocity is left alone
    // for LateUpdate to coast on.
    if (!dragging_) return;
    dragging_ = false;
    onEndDrag.Invoke(e);
}

void ScrollRect::LateUpdate() {
    if (!content) return;
    UpdateBounds();
    const float dt = Time::unscaledDeltaTime();
    Vector2 offset = CalculateOffset({});
    if (!dragging_ && (offset.sqrMagnitude() > 0 || velocity_.sqrMagnitude() > 0) && dt > 0) {
        Vector2 position = content->anchoredPosition();
        for (int a = 0; a < 2; ++a) {
            if (movementType == MovementType::Elastic && offset[a] != 0) {
                // The spring takes over the coasting velocity and hands it back, so content that
                // runs past an edge slows down smoothly instead of stopping dead.
                float speed = velocity_[a];
                float smooth = elasticity;
                position[a] = Mathf::SmoothDamp(content->anchoredPosition()[a], content->anchoredPosition()[a] + offset[a],
                                                speed, smooth, dt);
                if (std::fabs(speed) < 1) speed = 0;
                velocity_[a] = speed;
            } else if (inertia) {
                // The power makes the decay independent of the frame rate: at 0.135, a speed of
                // 1000 is about 367 after half a second, however many frames that took.
                velocity_[a] *= std::pow(decelerationRate, dt);
                if (std::fabs(velocity_[a]) < 1) velocity_[a] = 0;
                position[a] += velocity_[a] * dt;
            } else {
                velocity_[a] = 0;
            }
        }
        // This frame's glide may have crossed an edge, so the new position is corrected before it
        // is written.
        if (movementType == MovementType::Clamped) {
            offset = CalculateOffset(position - content->anchoredPosition());
            position += offset;
        }
        SetContentAnchoredPosition(position);
    }
    // Needs a previous position to compare with, and must run before prevPosition_ is overwritten
    // below. Blending by dt * 10 evens out jerky pointer movement: a 0.02 s frame takes a fifth of
    // the new velocity.
    if (dragging_ && inertia && dt > 0 && hasPrev_) {
        Vector2 newVelocity = (content->anchoredPosition() - prevPosition_) / dt;
        velocity_ = Vector2::Lerp(velocity_, newVelocity, dt * 10);
    }
    // Comparing positions also catches moves made through SetNormalizedPosition or directly on the
    // content. The value read here is what gets stored, so a move made by a handler is reported on
    // the next frame.
    Vector2 now = content->anchoredPosition();
    if (!hasPrev_ || now.x != prevPosition_.x || now.y != prevPosition_.y) {
        if (hasPrev_) onValueChanged.Invoke(normalizedPosition());
        prevPosition_ = now;
        hasPrev_ = true;
    }
}

Vector2 ScrollRect::normalizedPosition() {
    UpdateBounds();
    Vector2 r;
    for (int a = 0; a < 2; ++a) {
        float hidden = contentBounds_.size()[a] - viewBounds_.size()[a];
        // With nothing hidden there is no range to divide by, so the answer is just 0 or 1.
        // Otherwise a view of 0 to 100 over content of -50 to 250 hides 200 and gives 50 / 200 =
        // 0.25.
        if (hidden <= 0.001f)
            r[a] = viewBounds_.min()[a] > contentBounds_.min()[a] + 0.001f ? 1.0f : 0.0f;
        else
            r[a] = (viewBounds_.min()[a] - contentBounds_.min()[a]) / hidden;
    }
    return r;
}

void ScrollRect::SetNormalizedPosition(const Vector2& v) {
    SetNormalizedAxis(v.x, 0);
    SetNormalizedAxis(v.y, 1);
}

// The inverse of normalizedPosition. For a view of 0 to 100, content 300 wide and value 0.25, the
// content's lower edge belongs at -50; if it is at -20, the anchored position moves by -30. The
// value is not clamped, and the horizontal and vertical switches are not consulted.
void ScrollRect::SetNormalizedAxis(float value, int axis) {
    if (!content) return;
    UISystem::Update();
    UpdateBounds();
    float hidden = contentBounds_.size()[axis] - viewBounds_.size()[axis];
    float contentMin = viewBounds_.min()[axis] - value * hidden;
    float newPos = content->anchoredPosition()[axis] + contentMin - contentBounds_.min()[axis];
    Vector2 p = content->anchoredPosition();
    if (std::fabs(p[axis] - newPos) > 0.01f) {
        p[axis] = newPos;
        content->SetAnchoredPosition(p);
        UpdateBounds();
        // Stops leftover coasting from carrying the content off the position just set.
        velocity_[axis] = 0;
    }
}

}  // namespace engine
