/*
 * Turns the animator's current state and time into a scale and an alpha. Awake stores the editor
 * scale and looks up the canvas group; LateUpdate then calls Apply, which picks the matching pose
 * and writes both values. Nothing builds up from frame to frame, as each result starts from the
 * stored scale.
 */
#include "screens/WorldRanking/UI/StatePose.h"

#include <cmath>

#include "engine/resources/ComponentRegistry.h"
#include "engine/resources/Reflect.h"

namespace Ashgrove::WorldRanking::UI {

ENGINE_REGISTER_COMPONENT(StatePose, "Ashgrove::WorldRanking::UI::StatePose");

void StatePoseDef::Reflect(engine::FieldVisitor& v) {
    v.Field("state", state);
    v.Field("scaleFrom", scaleFrom);
    v.Field("scaleTo", scaleTo);
    v.Field("alphaFrom", alphaFrom);
    v.Field("alphaTo", alphaTo);
    v.Field("ease", ease);
    v.Field("pulse", pulse);
}

void StatePose::Reflect(engine::FieldVisitor& v) {
    v.Field("_animator", _animator);
    v.Field("_poses", _poses);
}

void StatePose::Awake() {
    _baseScale = transform()->localScale();
    _group = GetComponent<engine::CanvasGroup>();
}

void StatePose::LateUpdate() { Apply(); }

void StatePose::Apply() {
    engine::Animator* animator = _animator.get();
    if (!animator) return;
    const engine::AnimatorStateInfo info = animator->GetCurrentAnimatorStateInfo(0);
    const StatePoseDef* pose = nullptr;
    // The first pose with a matching name wins; later duplicates are ignored.
    for (const StatePoseDef& p : _poses)
        if (info.IsName(p.state)) {
            pose = &p;
            break;
        }
    engine::Vector3 scale = engine::Vector3::one();
    float alpha = 1;
    if (pose) {
        const float n = info.normalizedTime;
        // A looping state keeps the fraction, so 2.25 gives 0.25. Other states stop at 1, so 1.7
        // holds the end pose.
        const float t = info.loop ? n - std::floor(n) : std::fmin(std::fmax(n, 0.0f), 1.0f);
        const float k = engine::EaseFunctions::Evaluate(pose->ease, t, 1.0f);
        // k may pass 1 with an overshooting ease: from 0.9 to 1, a k of 1.1 gives 1.01. Alpha
        // below uses t instead and stays linear.
        scale = pose->scaleFrom + (pose->scaleTo - pose->scaleFrom) * k;
        if (pose->pulse != 0) {
            // A pulse of 0.05 gives 1.05 at t = 0.25 and 0.95 at t = 0.75, and is back at 1 when
            // the play ends.
            const float swing = 1 + pose->pulse * std::sin(t * 6.2831853f);
            scale = scale * swing;
        }
        alpha = pose->alphaFrom + (pose->alphaTo - pose->alphaFrom) * std::fmin(std::fmax(t, 0.0f), 1.0f);
    }
    transform()->SetLocalScale({_baseScale.x * scale.x, _baseScale.y * scale.y, _baseScale.z * scale.z});
    if (auto* g = _group.get()) g->alpha = alpha;
}

}  // namespace Ashgrove::WorldRanking::UI
