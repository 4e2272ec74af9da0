/*
 * Scales the object along a curve after each click, always measured from the scale captured in
 * Awake. Awake and Start both try to attach to the button. A click then runs OnClickButton, which
 * replaces any running coroutine with a fresh Co_PlayAnimation. Disabling stops the coroutine at
 * whatever scale it had reached, and the next enable writes the captured scale back.
 */
#include "toolkit/UIv2/SimpleClickAnimation.h"

#include "engine/core/Time.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/resources/Reflect.h"

namespace Korvane::UIv2 {

ENGINE_REGISTER_COMPONENT(SimpleClickAnimation, "Korvane::UIv2::SimpleClickAnimation");

namespace {
const bool g_enums = engine::RegisterEnumNames<SimpleClickAnimation::EAnimationStyle>(
    {{"Bounce", SimpleClickAnimation::EAnimationStyle::Bounce}});
}

// Our curves do not apply key weights, so the curve carries none.
const std::vector<engine::Keyframe> SimpleClickAnimation::BasicCurve = {
    {0.0f, 1.0f, 1.485121f, 1.485121f},
    {0.2984212f, 1.200003f, 0.01557483f, 0.01557483f},
    {1.0f, 1.0f, -0.5665656f, -0.5665656f},
};

SimpleClickAnimation::SimpleClickAnimation() : _curve(BasicCurve) {}

void SimpleClickAnimation::Reflect(engine::FieldVisitor& v) {
    v.Field("_style", _style);
    v.Field("_duration", _duration);
    v.Field("_curve", _curve);
}

void SimpleClickAnimation::Awake() {
    // Taken once, before any bounce has changed the scale. A scale set by other code later is
    // overwritten by the next enable or bounce.
    _orgScale = transform()->localScale();
    HookButton();
}

// A button added after this component is found here.
void SimpleClickAnimation::Start() { HookButton(); }

void SimpleClickAnimation::OnEnable() { transform()->SetLocalScale(_orgScale); }

void SimpleClickAnimation::OnDisable() {
    StopCoroutine(_coPlayAnimation);
    _coPlayAnimation.reset();
}

void SimpleClickAnimation::OnDestroy() {
    if (engine::Button* b = _hookedButton.get()) b->onClick.Remove(_hookToken);
    _hookedButton.reset();
}

void SimpleClickAnimation::HookButton() {
    // One subscription at most, so the second call from Start cannot make a click fire twice.
    if (_hookedButton) return;
    engine::Button* button = GetComponent<engine::Button>();
    if (!button) return;
    _hookedButton = button;
    engine::Ref<SimpleClickAnimation> self(this);
    _hookToken = button->onClick.Add([self, button] {
        if (SimpleClickAnimation* s = self.get()) s->OnClickButton(button);
    });
}

void SimpleClickAnimation::OnClickButton(engine::Button*) {
    if (!gameObject()->activeInHierarchy()) return;
    if (_style != EAnimationStyle::Bounce) return;
    // Two coroutines would both write the scale in the same frame, so the old one ends first.
    StopCoroutine(_coPlayAnimation);
    _coPlayAnimation = StartCoroutine(Co_PlayAnimation());
}

engine::Routine SimpleClickAnimation::Co_PlayAnimation() {
    float t = 0;
    // A zero or negative duration only puts the scale back.
    while (t < _duration) {
        // The loop condition keeps the divisor above zero and the curve time below 1. With the
        // default 0.25 seconds, t = 0.075 reads the curve at 0.3, close to its peak of about 1.2.
        transform()->SetLocalScale(_orgScale * _curve.Evaluate(t / _duration));
        co_await engine::NextFrame();
        t += engine::Time::deltaTime();
    }
    // The last step usually jumps past the end, so the exact scale is set here.
    transform()->SetLocalScale(_orgScale);
}

}  // namespace Korvane::UIv2
