/*
 * Maps a time within a duration to an eased fraction, either by a closed formula chosen by enum
 * value or by sampling a curve. The functions keep no state, so a result depends on the arguments
 * alone. The in-out cases join two half-length pieces at the midpoint, and the bounce and elastic
 * cases share small helpers. Separately, the names of the enum values are registered for
 * reflection while the program starts.
 */
#include "engine/anim/Ease.h"

#include <cmath>

#include "engine/anim/AnimationCurve.h"
#include "engine/resources/Reflect.h"

namespace engine {

namespace {
constexpr float kPi = 3.14159265358979f;
constexpr float kHalfPi = kPi * 0.5f;

// Four parabolas that meet each other at height 1; the added constants are the low points of the
// later arcs. At p = 0.5 the second arc applies: p becomes about -0.0455 and the result is about
// 0.766.
float BounceOut(float t, float d) {
    float p = t / d;
    if (p < 1 / 2.75f) return 7.5625f * p * p;
    if (p < 2 / 2.75f) {
        p -= 1.5f / 2.75f;
        return 7.5625f * p * p + 0.75f;
    }
    if (p < 2.5f / 2.75f) {
        p -= 2.25f / 2.75f;
        return 7.5625f * p * p + 0.9375f;
    }
    p -= 2.625f / 2.75f;
    return 7.5625f * p * p + 0.984375f;
}
// The same bounce with time reversed and the value flipped, so the small hops come first.
float BounceIn(float t, float d) { return 1 - BounceOut(d - t, d); }

// Phase offset, in time units, at which amplitude times sine equals 1, so the wave meets its
// resting value without a jump. Below 1, asin(1 / a) is undefined; a quarter period is used
// instead, which is also the result for a = 1.
float ElasticShift(float a, float p) { return a < 1 ? p / 4 : p / (2 * kPi) * std::asin(1 / a); }

// Initialising this constant performs the registration. A new enum value needs an entry here to be
// known by name.
const bool kEaseNames = RegisterEnumNames<Ease>({
    {"Unset", Ease::Unset},         {"Linear", Ease::Linear},         {"InSine", Ease::InSine},
    {"OutSine", Ease::OutSine},     {"InOutSine", Ease::InOutSine},   {"InQuad", Ease::InQuad},
    {"OutQuad", Ease::OutQuad},     {"InOutQuad", Ease::InOutQuad},   {"InCubic", Ease::InCubic},
    {"OutCubic", Ease::OutCubic},   {"InOutCubic", Ease::InOutCubic}, {"InQuart", Ease::InQuart},
    {"OutQuart", Ease::OutQuart},   {"InOutQuart", Ease::InOutQuart}, {"InQuint", Ease::InQuint},
    {"OutQuint", Ease::OutQuint},   {"InOutQuint", Ease::InOutQuint}, {"InExpo", Ease::InExpo},
    {"OutExpo", Ease::OutExpo},     {"InOutExpo", Ease::InOutExpo},   {"InCirc", Ease::InCirc},
    {"OutCirc", Ease::OutCirc},     {"InOutCirc", Ease::InOutCirc},   {"InElastic", Ease::InElastic},
    {"OutElastic", Ease::OutElastic}, {"InOutElastic", Ease::InOutElastic}, {"InBack", Ease::InBack},
    {"OutBack", Ease::OutBack},     {"InOutBack", Ease::InOutBack},   {"InBounce", Ease::InBounce},
    {"OutBounce", Ease::OutBounce}, {"InOutBounce", Ease::InOutBounce},
    {"INTERNAL_Custom", Ease::Custom},
});
}  // namespace

float EaseFunctions::Evaluate(Ease ease, float t, float d, float s, float period) {
    // A zero-length ease is already at its end; this also keeps d out of the divisions below.
    if (d <= 0) return 1;
    const float p = t / d;       // 0..1
    // With d = 2, t = 0.5 gives h = 0.5 and InOutQuad returns 0.125; t = 1.5 gives h = 1.5 and it
    // returns 0.875.
    const float h = t / (d * 0.5f);  // 0..2, for the in-out halves
    switch (ease) {
        case Ease::Linear: return p;
        case Ease::InSine: return -std::cos(p * kHalfPi) + 1;
        case Ease::OutSine: return std::sin(p * kHalfPi);
        case Ease::InOutSine: return -0.5f * (std::cos(kPi * p) - 1);
        case Ease::InQuad: return p * p;
        case Ease::OutQuad: return -p * (p - 2);
        case Ease::InOutQuad: {
            if (h < 1) return 0.5f * h * h;
            const float q = h - 1;
            return -0.5f * (q * (q - 2) - 1);
        }
        case Ease::InCubic: return p * p * p;
        case Ease::OutCubic: {
            const float q = p - 1;
            return q * q * q + 1;
        }
        case Ease::InOutCubic: {
            if (h < 1) return 0.5f * h * h * h;
            const float q = h - 2;
            return 0.5f * (q * q * q + 2);
        }
        case Ease::InQuart: return p * p * p * p;
        case Ease::OutQuart: {
            const float q = p - 1;
            return -(q * q * q * q - 1);
        }
        case Ease::InOutQuart: {
            if (h < 1) return 0.5f * h * h * h * h;
            const float q = h - 2;
            return -0.5f * (q * q * q * q - 2);
        }
        case Ease::InQuint: return p * p * p * p * p;
        case Ease::OutQuint: {
            const float q = p - 1;
            return q * q * q * q * q + 1;
        }
        case Ease::InOutQuint: {
            if (h < 1) return 0.5f * h * h * h * h * h;
            const float q = h - 2;
            return 0.5f * (q * q * q * q * q + 2);
        }
        // The power is still 2^-10, about 0.001, at t = 0, so the exact end points are returned by
        // hand here and in the next two cases.
        case Ease::InExpo: return t == 0 ? 0 : std::pow(2.0f, 10 * (p - 1));
        case Ease::OutExpo: return t == d ? 1 : -std::pow(2.0f, -10 * p) + 1;
        case Ease::InOutExpo:
            if (t == 0) return 0;
            if (t == d) return 1;
            if (h < 1) return 0.5f * std::pow(2.0f, 10 * (h - 1));
            return 0.5f * (-std::pow(2.0f, -10 * (h - 1)) + 2);
        case Ease::InCirc: return -(std::sqrt(1 - p * p) - 1);
        case Ease::OutCirc: {
            const float q = p - 1;
            return std::sqrt(1 - q * q);
        }
        case Ease::InOutCirc: {
            if (h < 1) return -0.5f * (std::sqrt(1 - h * h) - 1);
            const float q = h - 2;
            return 0.5f * (std::sqrt(1 - q * q) + 1);
        }
        case Ease::InElastic: {
            if (t == 0) return 0;
            if (p == 1) return 1;
            // A period of 0 selects 0.3 of the duration. Amplitudes under 1 are raised to 1, since
            // a smaller wave could not span the whole change.
            const float per = period == 0 ? d * 0.3f : period;
            const float a = s < 1 ? 1 : s, sh = ElasticShift(s, per);
            const float q = p - 1;
            return -(a * std::pow(2.0f, 10 * q) * std::sin((q * d - sh) * (2 * kPi) / per));
        }
        case Ease::OutElastic: {
            if (t == 0) return 0;
            if (p == 1) return 1;
            const float per = period == 0 ? d * 0.3f : period;
            const float a = s < 1 ? 1 : s, sh = ElasticShift(s, per);
            return a * std::pow(2.0f, -10 * p) * std::sin((p * d - sh) * (2 * kPi) / per) + 1;
        }
        case Ease::InOutElastic: {
            if (t == 0) return 0;
            if (h == 2) return 1;
            const float per = period == 0 ? d * (0.3f * 1.5f) : period;
            const float a = s < 1 ? 1 : s, sh = ElasticShift(s, per);
            const float q = h - 1;
            if (h < 1) return -0.5f * (a * std::pow(2.0f, 10 * q) * std::sin((q * d - sh) * (2 * kPi) / per));
            return a * std::pow(2.0f, -10 * q) * std::sin((q * d - sh) * (2 * kPi) / per) * 0.5f + 1;
        }
        // Negative while p < s / (s + 1), about 0.63 for the default overshoot: p = 0.5 gives
        // about -0.088.
        case Ease::InBack: return p * p * ((s + 1) * p - s);
        case Ease::OutBack: {
            const float q = p - 1;
            return q * q * ((s + 1) * q + s) + 1;
        }
        case Ease::InOutBack: {
            const float s2 = s * 1.525f;
            if (h < 1) return 0.5f * (h * h * ((s2 + 1) * h - s2));
            const float q = h - 2;
            return 0.5f * (q * q * ((s2 + 1) * q + s2) + 2);
        }
        case Ease::InBounce: return BounceIn(t, d);
        case Ease::OutBounce: return BounceOut(t, d);
        // Each half plays a full bounce at double speed and half height: with d = 2, t = 1.5 reads
        // BounceOut at 1.
        case Ease::InOutBounce:
            if (t < d * 0.5f) return BounceIn(t * 2, d) * 0.5f;
            return BounceOut(t * 2 - d, d) * 0.5f + 0.5f;
        // Custom gets here when a tween has that ease but no curve to sample.
        case Ease::Unset:
        case Ease::Custom:
        default: return -p * (p - 2);  // the library's default, OutQuad
    }
}

float EaseFunctions::Evaluate(const AnimationCurve& curve, float time, float duration) {
    // With no duration the curve is read at its end, matching the zero-length rule of the enum
    // version.
    if (duration <= 0) return curve.Evaluate(1);
    return curve.Evaluate(time / duration);
}

}  // namespace engine
