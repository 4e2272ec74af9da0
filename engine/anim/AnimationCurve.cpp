/*
 * Evaluates time-value curves by cubic Hermite interpolation between neighbouring keys and
 * maintains the key list behind them. Evaluate relies on the list being in time order, so the list
 * is sorted whenever it is replaced or read in, and AddKey inserts at the right place. Copies of a
 * curve share one list: code that edits it in place goes through Own, which first separates a
 * shared list, while readers use keys().
 */
#include "engine/anim/AnimationCurve.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/resources/Reflect.h"

namespace engine {

namespace {
const bool kWrapNames = RegisterEnumNames<WrapMode>({{"Default", WrapMode::Default},
                                                     {"Once", WrapMode::Once},
                                                     {"Clamp", WrapMode::Clamp},
                                                     {"Loop", WrapMode::Loop},
                                                     {"PingPong", WrapMode::PingPong},
                                                     {"ClampForever", WrapMode::ClampForever}});

// Maps a time outside [t0, t1] back into it for the given wrap mode.
float WrapTime(float t, float t0, float t1, WrapMode mode) {
    // With keys from 1 to 3, time 3.5 becomes 1 + Repeat(2.5, 2) = 1.5 for Loop and 1 +
    // PingPong(2.5, 2) = 2.5 for PingPong. The other modes hold the nearest end.
    const float len = t1 - t0;
    if (len <= 0) return t0;
    switch (mode) {
        case WrapMode::Loop: return t0 + Mathf::Repeat(t - t0, len);
        case WrapMode::PingPong: return t0 + Mathf::PingPong(t - t0, len);
        default: return Mathf::Clamp(t, t0, t1);
    }
}
}  // namespace

void Keyframe::Reflect(FieldVisitor& v) {
    v.Field("time", time);
    v.Field("value", value);
    v.Field("inTangent", inTangent);
    v.Field("outTangent", outTangent);
}

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys)
    : keys_(std::make_shared<std::vector<Keyframe>>(std::move(keys))) {
    Sort();
}

const std::vector<Keyframe>& AnimationCurve::keys() const {
    static const std::vector<Keyframe> kNone;
    return keys_ ? *keys_ : kNone;
}

std::vector<Keyframe>& AnimationCurve::Own() {
    if (!keys_)
        keys_ = std::make_shared<std::vector<Keyframe>>();
    else if (keys_.use_count() > 1)
        keys_ = std::make_shared<std::vector<Keyframe>>(*keys_);
    return *keys_;
}

AnimationCurve AnimationCurve::Linear(float timeStart, float valueStart, float timeEnd, float valueEnd) {
    if (timeStart == timeEnd) return AnimationCurve({Keyframe(timeStart, valueStart)});
    // The slope goes on the inner side of each key, the two tangents Evaluate reads for this span,
    // and makes the cubic a straight line. Equal times returned above, so the divisor isn't zero.
    float slope = (valueEnd - valueStart) / (timeEnd - timeStart);
    return AnimationCurve({Keyframe(timeStart, valueStart, 0, slope), Keyframe(timeEnd, valueEnd, slope, 0)});
}

AnimationCurve AnimationCurve::EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd) {
    if (timeStart == timeEnd) return AnimationCurve({Keyframe(timeStart, valueStart)});
    return AnimationCurve({Keyframe(timeStart, valueStart), Keyframe(timeEnd, valueEnd)});
}

AnimationCurve AnimationCurve::Constant(float timeStart, float timeEnd, float value) {
    return EaseInOut(timeStart, value, timeEnd, value);
}

void AnimationCurve::Sort() {
    const auto earlier = [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; };
    // Keys already in order return before Own, so a shared list isn't copied for nothing. The
    // stable sort keeps keys with equal times in their given order.
    if (std::is_sorted(keys().begin(), keys().end(), earlier)) return;
    std::vector<Keyframe>& k = Own();
    std::stable_sort(k.begin(), k.end(), earlier);
}

void AnimationCurve::SetKeys(std::vector<Keyframe> keys) {
    keys_ = std::make_shared<std::vector<Keyframe>>(std::move(keys));
    Sort();
}

int AnimationCurve::AddKey(float time, float value) { return AddKey(Keyframe(time, value)); }

int AnimationCurve::AddKey(const Keyframe& key) {
    const std::vector<Keyframe>& cur = keys();
    auto at = std::lower_bound(cur.begin(), cur.end(), key.time, [](const Keyframe& k, float t) { return k.time < t; });
    if (at != cur.end() && at->time == key.time) return -1;
    // Kept as an index because Own may swap in a copied list, which would leave the iterator
    // pointing into the old one.
    const auto index = at - cur.begin();
    std::vector<Keyframe>& own = Own();
    own.insert(own.begin() + index, key);
    return static_cast<int>(index);
}

void AnimationCurve::RemoveKey(int index) {
    if (index >= 0 && index < length()) {
        std::vector<Keyframe>& own = Own();
        own.erase(own.begin() + index);
    }
}

float AnimationCurve::Evaluate(float time) const {
    const std::vector<Keyframe>& k = keys();
    if (k.empty()) return 0;
    if (k.size() == 1) return k[0].value;
    const float t0 = k.front().time, t1 = k.back().time;
    if (time < t0) time = WrapTime(time, t0, t1, preWrapMode);
    else if (time > t1) time = WrapTime(time, t0, t1, postWrapMode);

    // Finds the first key later than the time, so a time exactly on a key starts the span at that
    // key, and of several keys at one time the last counts.
    auto it = std::upper_bound(k.begin(), k.end(), time,
                               [](float t, const Keyframe& key) { return t < key.time; });
    if (it == k.begin()) return k.front().value;
    if (it == k.end()) return k.back().value;
    const Keyframe& a = *(it - 1);
    const Keyframe& b = *it;
    const float dt = b.time - a.time;
    if (dt <= 0) return b.value;
    // An infinite tangent marks a stepped key.
    if (std::isinf(a.outTangent) || std::isinf(b.inTangent)) return a.value;
    const float s = (time - a.time) / dt;
    const float s2 = s * s, s3 = s2 * s;
    const float h00 = 2 * s3 - 3 * s2 + 1, h10 = s3 - 2 * s2 + s, h01 = -2 * s3 + 3 * s2, h11 = s3 - s2;
    // Tangents are per unit of time while s runs from 0 to 1, hence the factor dt. For Linear(0,
    // 0, 2, 4) at 0.5, s is 0.25 and the terms are 0 + 0.5625 + 0.625 - 0.1875 = 1.
    return h00 * a.value + h10 * a.outTangent * dt + h01 * b.value + h11 * b.inTangent * dt;
}

void AnimationCurve::Reflect(FieldVisitor& v) {
    // Own is used because reading fills the list in place and would otherwise change the other
    // curves that share it.
    v.Field("keys", Own());
    v.Field("preWrapMode", preWrapMode);
    v.Field("postWrapMode", postWrapMode);
    if (v.reading()) Sort();
}

}  // namespace engine
