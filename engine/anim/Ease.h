#pragma once
// Easing functions of the tween library the game code was written against (Penner's equations).
namespace engine {

class AnimationCurve;

enum class Ease {
    Unset = 0,
    Linear,
    InSine, OutSine, InOutSine,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InQuart, OutQuart, InOutQuart,
    InQuint, OutQuint, InOutQuint,
    InExpo, OutExpo, InOutExpo,
    InCirc, OutCirc, InOutCirc,
    InElastic, OutElastic, InOutElastic,
    InBack, OutBack, InOutBack,
    InBounce, OutBounce, InOutBounce,
    // Set through SetEase(AnimationCurve).
    Custom,
};

namespace EaseFunctions {
constexpr float kDefaultOvershoot = 1.70158f;
constexpr float kDefaultPeriod = 0.0f;

// Eased fraction of `time` out of `duration` (0 at the start, 1 at the end; Back, Elastic overshoot).
// `overshoot` is the Back overshoot or the Elastic amplitude; `period` the Elastic period.
float Evaluate(Ease ease, float time, float duration, float overshoot = kDefaultOvershoot,
               float period = kDefaultPeriod);
// The same for a curve ease: the curve is read over time / duration.
float Evaluate(const AnimationCurve& curve, float time, float duration);
}  // namespace EaseFunctions

}  // namespace engine
