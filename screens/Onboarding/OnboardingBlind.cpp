/*
 * Dims the screen around one target and waits for the player to press it. Appear stores the target
 * and optional callback and starts Co_SetTarget, which fades in, waits, and fades out. With a
 * callback only the button ends the wait; without one a press anywhere does. The four panels are
 * laid out again whenever the frame moves or scales, and SetAlpha also decides whether the overlay
 * takes input.
 */
#include "screens/Onboarding/OnboardingBlind.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/math/Mathf.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/resources/Reflect.h"

namespace Ashgrove {

ENGINE_REGISTER_COMPONENT(OnboardingBlind, "Ashgrove::OnboardingBlind");

void OnboardingBlind_Base::Reflect(engine::FieldVisitor& v) {
    v.Field("BTN_Button", BTN_Button);
    v.Field("RTF_Right", RTF_Right);
    v.Field("RTF_Left", RTF_Left);
    v.Field("RTF_Up", RTF_Up);
    v.Field("RTF_Down", RTF_Down);
    v.Field("RTF_Target", RTF_Target);
}

void OnboardingBlind::Reflect(engine::FieldVisitor& v) {
    OnboardingBlind_Base::Reflect(v);
    v.Field("RTF_Self", RTF_Self);
    v.Field("CVG_Group", CVG_Group);
    v.Field("_appearCurve", _appearCurve);
    v.Field("_appearTime", _appearTime);
    v.Field("_disappearCurve", _disappearCurve);
    v.Field("_disappearTime", _disappearTime);
    v.Field("_targetMargin", _targetMargin);
    v.Field("_targetSize", _targetSize);
}

void OnboardingBlind::Awake() {
    UIBase::Awake();
    SetAlpha(0);
    if (auto* b = BTN_Button.get()) b->SetInteractable(false);
}

void OnboardingBlind::Forget() {
    _target = {};
    _targetOnClick = nullptr;
}

// Stops the running sequence before starting another, so two coroutines never drive the same alpha
// and frame. The replaced callback is dropped without being run. On an inactive object the target
// and callback are stored, but no sequence starts.
void OnboardingBlind::Appear(engine::RectTransform* target, Action onClick) {
    _target = target;
    _targetOnClick = std::move(onClick);
    _coSetTarget.Stop();
    _coSetTarget = {};
    if (!target) {
        // A replaced highlight must not stay on screen with nothing left to dismiss it.
        SetAlpha(0);
        if (auto* b = BTN_Button.get()) b->SetInteractable(false);
        Forget();
        return;
    }
    if (!gameObject()->activeInHierarchy()) return;
    _coSetTarget = StartCoroutine(Co_SetTarget());
}

// Hides at once, without the fade, and drops the callback without running it.
void OnboardingBlind::CancelAppear() {
    _coSetTarget.Stop();
    _coSetTarget = {};
    Forget();
    SetAlpha(0);
    if (auto* b = BTN_Button.get()) b->SetInteractable(false);
}

// Turning the button off is the signal itself: Co_SetTarget polls interactable and goes on once it
// is false. It also stops a second press from counting.
void OnboardingBlind::OnButtonEvent(engine::Button* button) {
    if (button && button == BTN_Button.get()) button->SetInteractable(false);
}

// True only in the frame the press begins, so it has to be polled each frame.
bool OnboardingBlind::PointerWentDown() {
    return engine::Input::GetMouseButtonDown(0) ||
           (engine::Input::touchCount() > 0 && engine::Input::GetTouch(0).phase == engine::TouchPhase::Began);
}

engine::Routine OnboardingBlind::Co_SetTarget() {
    if (!_target) {
        _coSetTarget = {};
        co_return;
    }
    co_await Co_Appear();
    if (_targetOnClick) {
        while (BTN_Button && BTN_Button->interactable()) co_await engine::NextFrame();
        // Moved to a local first, because Forget clears the member. The fade-out begins after the
        // callback has returned.
        Action onClick = std::move(_targetOnClick);
        Forget();
        if (onClick) onClick();
        co_await Co_Disappear();
    } else {
        // Any touch anywhere: the overlay takes it, so nothing underneath is pressed.
        while (!PointerWentDown()) co_await engine::NextFrame();
        Forget();
        co_await Co_Disappear();
    }
    _coSetTarget = {};
}

engine::Routine OnboardingBlind::Co_Appear() {
    co_await engine::WaitForSeconds(APPEAR_DELAY);
    // Read after the delay, since the target may have gone meanwhile; the frame then keeps its
    // earlier size and place.
    engine::RectTransform* target = _target.get();
    engine::RectTransform* frame = RTF_Target.get();
    if (target && frame) {
        const engine::Vector2 size = target->rect().size();
        frame->SetSizeDelta({std::max(size.x + _targetMargin.x, MIN_TARGET_AREA_SIZE),
                             std::max(size.y + _targetMargin.y, MIN_TARGET_AREA_SIZE)});
        // From the target's pivot to where the frame's pivot sits on it, in world units.
        const engine::Vector3 world = target->lossyScale();
        // Corrects for differing pivots. With a 200 by 100 target at world scale 2, target pivot
        // (0, 0) and frame pivot (0.5, 0.5), the frame moves by (200, 100) and lands on the
        // target's centre.
        const engine::Vector2 shift = frame->pivot() - target->pivot();
        const engine::Vector3 pos = target->position() +
                                    engine::Vector3(size.x * world.x * shift.x, size.y * world.y * shift.y, 0);
        SetWorldPosition_Target(pos);
    }
    SetScale_Target(DIRECT_START_SCALE);
    SetAlpha(0);
    if (auto* b = BTN_Button.get()) b->SetInteractable(false);
    float elapsed = 0;
    // The curve receives the elapsed share of the time: 0.25 s of 0.5 s evaluates it at 0.5. The
    // last step may pass 1, and a time of zero skips the loop, so the end values are set
    // explicitly afterwards.
    while (elapsed < _appearTime) {
        co_await engine::NextFrame();
        elapsed += engine::Time::deltaTime();
        const float k = _appearCurve.Evaluate(_appearTime > 0 ? elapsed / _appearTime : 1);
        SetAlpha(engine::Mathf::Lerp(0, 1, k));
        SetScale_Target(engine::Mathf::Lerp(DIRECT_START_SCALE, DIRECT_END_SCALE, k));
    }
    SetAlpha(1);
    SetScale_Target(DIRECT_END_SCALE);
    // Enabled only after the fade-in and only with a callback, as Co_SetTarget would otherwise see
    // no button to wait for.
    if (auto* b = BTN_Button.get()) b->SetInteractable(static_cast<bool>(_targetOnClick));
}

// Starts from the present alpha and scale rather than fixed values, so the fade-out does not jump.
engine::Routine OnboardingBlind::Co_Disappear() {
    if (auto* b = BTN_Button.get()) b->SetInteractable(false);
    const float fromAlpha = Alpha();
    const float fromScale = Scale_Target();
    float elapsed = 0;
    while (elapsed < _disappearTime) {
        co_await engine::NextFrame();
        elapsed += engine::Time::deltaTime();
        const float k = _disappearCurve.Evaluate(_disappearTime > 0 ? elapsed / _disappearTime : 1);
        SetAlpha(engine::Mathf::Lerp(fromAlpha, 0, k));
        SetScale_Target(engine::Mathf::Lerp(fromScale, DIRECT_START_SCALE, k));
    }
    SetAlpha(0);
    SetScale_Target(DIRECT_START_SCALE);
}

void OnboardingBlind::SetWorldPosition_Target(const engine::Vector3& position) {
    if (auto* frame = RTF_Target.get()) frame->SetPosition(position);
    LayoutPanels();
}

float OnboardingBlind::Scale_Target() const {
    auto* frame = RTF_Target.get();
    return frame ? frame->localScale().x : 0;
}

// Negative scales are raised to zero, and the panels follow at once so the opening keeps matching
// the frame.
void OnboardingBlind::SetScale_Target(float value) {
    if (auto* frame = RTF_Target.get()) frame->SetLocalScale(engine::Vector3::one() * std::max(0.0f, value));
    LayoutPanels();
}

float OnboardingBlind::Alpha() const {
    auto* group = CVG_Group.get();
    return group ? group->alpha : 0;
}

// At zero alpha the group also stops blocking raycasts, so the hidden overlay lets touches through
// to what lies beneath.
void OnboardingBlind::SetAlpha(float value) {
    auto* group = CVG_Group.get();
    if (!group) return;
    group->alpha = engine::Mathf::Clamp01(value);
    const bool shown = group->alpha > 0;
    group->interactable = shown;
    group->blocksRaycasts = shown;
}

// Fits four panels around the frame, measuring from the middle of RTF_Self. On a 1000 by 2000
// screen, a 200 by 100 frame at (100, 200) with scale 1 gives left width 500, right width 300, up
// height 750 and down height 1150. If any piece is missing, nothing is moved.
void OnboardingBlind::LayoutPanels() {
    auto *self = RTF_Self.get(), *frame = RTF_Target.get();
    auto *left = RTF_Left.get(), *right = RTF_Right.get(), *up = RTF_Up.get(), *down = RTF_Down.get();
    if (!self || !frame || !left || !right || !up || !down) return;
    const engine::Vector2 screen = self->rect().size();
    const float W = screen.x, H = screen.y;
    const engine::Vector2 ab = frame->anchoredPosition();
    const float a = ab.x, b = ab.y;
    const float scale = frame->localScale().x;
    const engine::Vector2 fs = frame->rect().size();
    const float hw = scale * fs.x / 2, hh = scale * fs.y / 2;
    left->SetAnchoredPosition({a - hw, b});
    // A frame reaching past the screen edge would give a negative width, so it is held at zero.
    left->SetSizeDelta({std::max(0.0f, W / 2 + a - hw), std::max(0.0f, 2 * hh)});
    right->SetAnchoredPosition({a + hw, b});
    right->SetSizeDelta({std::max(0.0f, W / 2 - a - hw), std::max(0.0f, 2 * hh)});
    up->SetAnchoredPosition({a, b + hh});
    // The panel is centred on the frame, so it is widened by twice the offset to reach both edges:
    // 1000 + 2 * 100 = 1200 covers -500 to 700.
    up->SetSizeDelta({std::max(0.0f, W + 2 * std::abs(a)), std::max(0.0f, H / 2 - b - hh)});
    down->SetAnchoredPosition({a, b - hh});
    down->SetSizeDelta({std::max(0.0f, W + 2 * std::abs(a)), std::max(0.0f, H / 2 + b - hh)});
}

}  // namespace Ashgrove
