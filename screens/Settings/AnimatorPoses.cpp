/*
 * Turns an animator's current state and clamped time into visible values: alpha and scale for a
 * popup; dot position, track colour and label alphas for a switch. Both classes run Apply from
 * LateUpdate and store no pose, so the values are worked out afresh from layer 0 each time.
 * Without an active animator Apply leaves its targets as they are.
 */
#include "screens/Settings/AnimatorPoses.h"

#include "engine/anim/Ease.h"
#include "engine/math/Mathf.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/resources/Reflect.h"

namespace Ashgrove::UI {

ENGINE_REGISTER_COMPONENT(PopupAnimatorPose, "Ashgrove::UI::PopupAnimatorPose");
ENGINE_REGISTER_COMPONENT(ToggleSwitchPose, "Ashgrove::UI::ToggleSwitchPose");

void PopupAnimatorPose::Reflect(engine::FieldVisitor& v) {
    v.Field("_animator", _animator);
    v.Field("_group", _group);
    v.Field("_panel", _panel);
    v.Field("_showState", _showState);
    v.Field("_hideState", _hideState);
    v.Field("_closedScale", _closedScale);
}

void PopupAnimatorPose::Apply() {
    auto* animator = _animator.get();
    if (!animator || !animator->isActiveAndEnabled()) return;
    const engine::AnimatorStateInfo info = animator->GetCurrentAnimatorStateInfo(0);
    // Normalised time can run past 1 once a state has ended; the clamp then holds the final pose.
    const float t = engine::Mathf::Clamp01(info.normalizedTime);
    float alpha = 1, scale = 1;
    if (info.IsName(_showState)) {
        alpha = engine::EaseFunctions::Evaluate(engine::Ease::OutQuad, t, 1);
        // OutBack goes beyond 1 before it settles, and the unclamped lerp lets the panel overshoot
        // full size; a clamped one would cut the pop off.
        scale = engine::Mathf::LerpUnclamped(_closedScale, 1, engine::EaseFunctions::Evaluate(engine::Ease::OutBack, t, 1));
    } else if (info.IsName(_hideState)) {
        // Halfway through, InQuad gives 0.25: alpha is 0.75 and, with a closed scale of 0.85, the
        // panel stands at 0.9625.
        alpha = 1 - engine::EaseFunctions::Evaluate(engine::Ease::InQuad, t, 1);
        scale = engine::Mathf::Lerp(1, _closedScale, engine::EaseFunctions::Evaluate(engine::Ease::InQuad, t, 1));
    } else {
        // In a state with neither name, group and panel keep their last values.
        return;
    }
    if (auto* g = _group.get()) g->alpha = alpha;
    if (auto* p = _panel.get()) p->SetLocalScale(engine::Vector3::one() * scale);
}

void ToggleSwitchPose::Reflect(engine::FieldVisitor& v) {
    v.Field("_animator", _animator);
    v.Field("_dot", _dot);
    v.Field("_track", _track);
    v.Field("_onLabel", _onLabel);
    v.Field("_offLabel", _offLabel);
    v.Field("_onColor", _onColor);
    v.Field("_offColor", _offColor);
    v.Field("_dotOnX", _dotOnX);
    v.Field("_dotOffX", _dotOffX);
}

float ToggleSwitchPose::OnAmount() const {
    auto* animator = _animator.get();
    if (!animator) return 0;
    const engine::AnimatorStateInfo info = animator->GetCurrentAnimatorStateInfo(0);
    const float t = engine::EaseFunctions::Evaluate(engine::Ease::OutQuad, engine::Mathf::Clamp01(info.normalizedTime), 1);
    if (info.IsName("On")) return t;
    // The same curve run backwards: halfway, OutQuad gives 0.75, so the amount is 0.25 and a dot
    // sliding between -40 and 40 sits at x = -20.
    if (info.IsName("Off")) return 1 - t;
    return 0;
}

void ToggleSwitchPose::Apply() {
    auto* animator = _animator.get();
    if (!animator || !animator->isActiveAndEnabled()) return;
    const float k = OnAmount();
    if (auto* dot = _dot.get()) {
        // Only x is replaced, so the dot keeps the height it was laid out with.
        engine::Vector2 p = dot->anchoredPosition();
        p.x = engine::Mathf::Lerp(_dotOffX, _dotOnX, k);
        dot->SetAnchoredPosition(p);
    }
    if (auto* track = _track.get()) track->SetColor(engine::Color::Lerp(_offColor, _onColor, k));
    auto fade = [](engine::Graphic* g, float a) {
        if (!g) return;
        engine::Color c = g->color();
        c.a = a;
        g->SetColor(c);
    };
    fade(_onLabel.get(), k);
    fade(_offLabel.get(), 1 - k);
}

}  // namespace Ashgrove::UI
