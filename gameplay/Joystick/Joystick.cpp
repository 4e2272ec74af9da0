/*
 * Turns pointer events into a stick direction and moves the knob to match. A press is handled as a
 * drag: OnDrag measures the touch from the ring's centre, drops a locked axis, lets HandleInput
 * apply the dead zone and the unit limit, and stores the result in input, which Horizontal and
 * Vertical read, snapped if asked. The floating stick first moves its ring under the finger, then
 * follows the same path. Presses and drags change the input only while a match is playing.
 */
#include "gameplay/Joystick/Joystick.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/resources/Reflect.h"
#include "engine/ui/Graphic.h"
#include "gameplay/EGameState.h"

namespace Ashgrove {

ENGINE_REGISTER_COMPONENT(FloatingJoystick, "Ashgrove::FloatingJoystick");
ENGINE_REGISTER_COMPONENT(FixedJoystick, "Ashgrove::FixedJoystick");

namespace {
const bool kAxisNames = engine::RegisterEnumNames<AxisOptions>(
    {{"Both", AxisOptions::Both}, {"Horizontal", AxisOptions::Horizontal}, {"Vertical", AxisOptions::Vertical}});
}  // namespace

using engine::Vector2;

bool Joystick::IsPlaying() { return GameStateSource::IsPlaying(); }

float Joystick::Horizontal() const { return snapX ? SnapFloat(input.x, AxisOptions::Horizontal) : input.x; }

float Joystick::Vertical() const { return snapY ? SnapFloat(input.y, AxisOptions::Vertical) : input.y; }

void Joystick::SetHandleRange(float v) { handleRange = std::abs(v); }

void Joystick::SetDeadZone(float v) { deadZone = std::abs(v); }

void Joystick::HideRing() {
    if (background) background->gameObject()->SetActive(false);
}

void Joystick::Start() {
    // The reflected values are passed through their own setters, so that a negative range or dead
    // zone becomes positive.
    SetHandleRange(handleRange);
    SetDeadZone(deadZone);
    baseRect = engine::Ref<engine::RectTransform>(dynamic_cast<engine::RectTransform*>(transform()));
    canvas = engine::Ref<engine::Canvas>(GetComponentInParent<engine::Canvas>(true));
    if (!canvas) engine::Debug::LogError("The Joystick is not placed inside a canvas");
    const Vector2 centre{0.5f, 0.5f};
    if (background) background->SetPivot(centre);
    if (handle) {
        // With anchors and pivot at the centre, anchored position zero is the middle of the ring,
        // which OnDrag and OnPointerUp rely on.
        handle->SetAnchors(centre, centre);
        handle->SetPivot(centre);
        handle->SetAnchoredPosition(Vector2::zero());
    }
}

void Joystick::OnPointerDown(engine::PointerEventData& e) {
    if (IsPlaying()) OnDrag(e);
}

void Joystick::OnDrag(engine::PointerEventData& e) {
    if (!IsPlaying()) {
        HideRing();
        return;
    }
    if (!background) return;
    // Overlay canvases draw without a camera.
    cam = nullptr;
    const Vector2 p = engine::RectTransformUtility::WorldToScreenPoint(background->position());
    const Vector2 radius = background->sizeDelta() / 2.0f;
    const float scale = canvas ? canvas->scaleFactor() : 1.0f;
    // The radius is in canvas units and the touch in pixels, hence the scale: with a ring 200 wide
    // and a scale of 2, a touch 100 pixels to the right gives 100 / (100 * 2) = 0.5.
    input = (e.position - p) / (radius * scale);
    // The locked axis is cleared before the magnitude is taken, so sideways drift cannot lift a
    // vertical stick out of its dead zone.
    if (axisOptions == AxisOptions::Horizontal) input.y = 0;
    if (axisOptions == AxisOptions::Vertical) input.x = 0;
    HandleInput(input.magnitude(), input.normalized(), radius, cam);
    if (handle) handle->SetAnchoredPosition(Vector2::Scale(input, radius) * handleRange);
}

void Joystick::HandleInput(float magnitude, const Vector2& normalised, const Vector2& /*radius*/,
                           engine::Camera* /*cam*/) {
    // The dead zone is tested first and includes its edge; nothing is rescaled beyond it. With a
    // dead zone of 0.2, a length of 0.2 gives zero, 0.3 stays 0.3 and 2.5 is cut to 1.
    if (magnitude <= deadZone)
        input = Vector2::zero();
    else if (magnitude > 1)
        input = normalised;
}

void Joystick::OnPointerUp(engine::PointerEventData& /*e*/) {
    if (!IsPlaying()) return;
    input = Vector2::zero();
    if (handle) handle->SetAnchoredPosition(Vector2::zero());
}

// A stick on one axis snaps to its sign alone. With both axes the angle from straight up, 0 to 180
// whichever side, picks one of eight directions: 10 degrees to the right of up gives (0, 1), 30
// gives (1, 1) and 80 gives (1, 0).
float Joystick::SnapFloat(float value, AxisOptions snapAxis) const {
    if (value == 0) return 0;
    const float sign = value > 0 ? 1.0f : -1.0f;
    if (axisOptions != AxisOptions::Both) return sign;
    const float angle = Vector2::Angle(input, Vector2::up());
    if (snapAxis == AxisOptions::Horizontal) return (angle < 22.5f || angle > 157.5f) ? 0.0f : sign;
    if (snapAxis == AxisOptions::Vertical) return (angle > 67.5f && angle < 112.5f) ? 0.0f : sign;
    return value;
}

Vector2 Joystick::ScreenPointToAnchoredPosition(const Vector2& screenPosition) const {
    if (!baseRect || !background) return Vector2::zero();
    Vector2 local;
    if (!engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(baseRect.get(), screenPosition, local))
        return Vector2::zero();
    const engine::Rect r = baseRect->rect();
    const Vector2 size{r.width, r.height};
    // The local point is measured from the pivot; adding pivot times size measures it from the
    // lower left corner, and taking off the anchor's share measures it from the ring's anchor.
    // With width 400, pivot 0.5 and anchor 0, a local x of 50 becomes 250.
    return local - Vector2::Scale(background->anchorMax(), size) + Vector2::Scale(baseRect->pivot(), size);
}

void Joystick::Reflect(engine::FieldVisitor& v) {
    v.Field("handleRange", handleRange);
    v.Field("deadZone", deadZone);
    v.Field("axisOptions", axisOptions);
    v.Field("snapX", snapX);
    v.Field("snapY", snapY);
    v.Field("background", background);
    v.Field("handle", handle);
}

// ---------------------------------------------------------------- floating

bool FloatingJoystick::IsActive() const { return background && background->gameObject()->activeSelf(); }

void FloatingJoystick::Awake() {
    _instance = engine::Ref<FloatingJoystick>(this);
    _joyStickCtrlAreaImage = engine::Ref<engine::Image>(GetComponent<engine::Image>());
}

void FloatingJoystick::OnDestroy() {
    // A newer stick may have taken the slot in its Awake; it is left in place.
    if (_instance.get() == this) _instance.reset();
}

void FloatingJoystick::Start() {
    Joystick::Start();
    HideRing();
}

void FloatingJoystick::OnPointerDown(engine::PointerEventData& e) {
    if (!IsPlaying()) {
        HideRing();
        return;
    }
    if (background) {
        // The ring moves before the press is passed on, because OnDrag measures from the ring's
        // position: the press then starts near the centre, not as a jump from the old place.
        background->SetAnchoredPosition(ScreenPointToAnchoredPosition(e.position));
        background->gameObject()->SetActive(true);
    }
    Joystick::OnPointerDown(e);
}

void FloatingJoystick::OnPointerUp(engine::PointerEventData& e) {
    // Hidden even when the match ended with the finger still down.
    HideRing();
    if (IsPlaying()) Joystick::OnPointerUp(e);
}

}  // namespace Ashgrove
