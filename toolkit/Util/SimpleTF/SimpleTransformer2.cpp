/*
 * Moves, turns and scales transforms passed in by the caller toward poses found by key, and can
 * also send them along a bent path or shake them. Keys are looked up in maps built from _infos and
 * _curves on first need, so later edits to those lists need a RefreshSet. Change and the Bezier
 * calls check everything up front, then hand copies to a coroutine and return its handle. That
 * handle is not kept here: changes on one target do not replace each other, and stopping one is up
 * to the caller. A refused call still runs its callback, while a coroutine that loses its target
 * ends without it.
 */
#include "toolkit/Util/SimpleTF/SimpleTransformer2.h"

#include <cmath>

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/resources/Reflect.h"

namespace Korvane::Util::SimpleTF {

ENGINE_REGISTER_COMPONENT(SimpleTransformer2, "Korvane::Util::SimpleTF::SimpleTransformer2");

namespace {

using engine::Quaternion;
using engine::Transform;
using engine::Vector3;

// The bits StartChange accepts in an option; others are dropped.
constexpr int kAllFlags = 1 | 2 | 4;

// Refusals log, still call the callback and start nothing.
engine::Coroutine Refuse(const std::string& text, SimpleTransformer2::DoneCallback& done) {
    engine::Debug::LogError(text);
    // Runs inside the caller's own call, before the empty handle below is returned to it.
    if (done) done();
    return {};
}

// The range is a full width centred on 0: a range of 4 gives an offset from -2 to 2. A range of 0
// draws no random number.
float Spread(float range) { return range == 0 ? 0.0f : engine::Random::Range(-range * 0.5f, range * 0.5f); }
// Each axis is drawn on its own, so the offsets fill a box rather than a ball.
Vector3 Spread(Vector3 range) { return {Spread(range.x), Spread(range.y), Spread(range.z)}; }

}  // namespace

void SimpleTransformer2::CurveInfo::Reflect(engine::FieldVisitor& v) {
    v.Field("Key", Key);
    v.Field("Curve", Curve);
}

void SimpleTransformer2::Reflect(engine::FieldVisitor& v) {
    v.Field("_infos", _infos);
    v.Field("_curves", _curves);
}

// A lookup made before Start has already built the maps through EnsureSet, and then this does
// nothing.
void SimpleTransformer2::Start() { InitSet(); }

void SimpleTransformer2::InitSet() {
    if (_initedSet) return;
    RefreshSet();
}

// Rebuilds both maps from the lists. Call it after changing _infos, _curves or a pose's Key, as
// lookups see only what was there at the last build.
void SimpleTransformer2::RefreshSet() {
    _infoSet.clear();
    _curveSet.clear();
    // Of two poses with the same key the last one listed stays, and entries without an object are
    // skipped.
    for (auto& info : _infos)
        if (SimpleTransformInfo* i = info.get()) _infoSet[i->Key] = i;
    for (auto& curve : _curves) _curveSet[curve.Key] = curve.Curve;
    // Set here rather than in InitSet, so a direct refresh also counts as the first build.
    _initedSet = true;
}

void SimpleTransformer2::EnsureSet() {
    if (!_initedSet) InitSet();
}

// An empty key never matches, even if a listed pose has one.
SimpleTransformInfo* SimpleTransformer2::FindInfo(const std::string& key) {
    if (key.empty()) return nullptr;
    EnsureSet();
    auto it = _infoSet.find(key);
    return it == _infoSet.end() ? nullptr : it->second.get();
}

Transform* SimpleTransformer2::GetTransform(const std::string& key) {
    SimpleTransformInfo* info = FindInfo(key);
    return info ? info->transform() : nullptr;
}

// An unknown key gives zero, the same answer as a pose at the origin; GetTransform tells the two
// apart.
Vector3 SimpleTransformer2::GetPosition(const std::string& key) {
    Transform* t = GetTransform(key);
    return t ? t->position() : Vector3::zero();
}

Vector3 SimpleTransformer2::GetRotation(const std::string& key) {
    Transform* t = GetTransform(key);
    return t ? t->eulerAngles() : Vector3::zero();
}

// Local scale, unlike the world position and angles above. An unknown key gives zero here too, not
// one.
Vector3 SimpleTransformer2::GetScale(const std::string& key) {
    Transform* t = GetTransform(key);
    return t ? t->localScale() : Vector3::zero();
}

// The pointer leads into the map and is invalid after RefreshSet, so running changes work on a
// copy of the curve.
const engine::AnimationCurve* SimpleTransformer2::GetCurve(const std::string& key) {
    if (key.empty()) return nullptr;
    EnsureSet();
    auto it = _curveSet.find(key);
    return it == _curveSet.end() ? nullptr : &it->second;
}

void SimpleTransformer2::ChangeImmediate(Transform* target, EOption option, const std::string& endKey) {
    if (!target) {
        engine::Debug::LogError("[SimpleTransformer2.ChangeImmediate] 타겟을 찾을 수 없습니다.");
        return;
    }
    if (endKey.empty()) {
        engine::Debug::LogError("[SimpleTransformer2.ChangeImmediate] 변경할 정보의 키가 없습니다.");
        return;
    }
    Transform* end = GetTransform(endKey);
    if (!end) {
        engine::Debug::LogError("[SimpleTransformer2.ChangeImmediate] 해당 키의 정보를 찾을 수 없습니다. key: " + endKey);
        return;
    }
    // The options are independent and can be combined. Position and rotation are copied in world
    // space, scale as the local value.
    if (HasFlag(option, EOption::Position)) target->SetPosition(end->position());
    if (HasFlag(option, EOption::Rotation)) target->SetRotation(end->rotation());
    if (HasFlag(option, EOption::Scale)) target->SetLocalScale(end->localScale());
}

// Starts from the target as it stands, by passing the target itself as the begin transform.
// Co_Change copies those values before it writes, so the moving target does not shift its own
// start.
engine::Coroutine SimpleTransformer2::Change(Transform* target, EOption option, float duration,
                                             const std::string& endKey, const std::string& curveKey,
                                             DoneCallback doneCallback, bool isClamped) {
    static const std::string kTag = "[SimpleTransformer2.Change] ";
    if (!target) return Refuse(kTag + "타겟을 찾을 수 없습니다.", doneCallback);
    if (endKey.empty()) return Refuse(kTag + "끝 정보의 키가 없습니다.", doneCallback);
    if (curveKey.empty()) return Refuse(kTag + "커브 정보의 키가 없습니다.", doneCallback);
    Transform* end = GetTransform(endKey);
    if (!end) return Refuse(kTag + "끝 정보를 찾을 수 없습니다. key: " + endKey, doneCallback);
    const engine::AnimationCurve* curve = GetCurve(curveKey);
    if (!curve) return Refuse(kTag + "커브 정보를 찾을 수 없습니다. key: " + curveKey, doneCallback);
    return StartChange(target, option, duration, target, end, *curve, std::move(doneCallback), isClamped);
}

// Starts from a named pose instead: with a curve that is 0 at its beginning, the target jumps to
// that pose first.
engine::Coroutine SimpleTransformer2::Change(Transform* target, EOption option, float duration,
                                             const std::string& beginKey, const std::string& endKey,
                                             const std::string& curveKey, DoneCallback doneCallback, bool isClamped) {
    static const std::string kTag = "[SimpleTransformer2.Change] ";
    if (!target) return Refuse(kTag + "타겟을 찾을 수 없습니다.", doneCallback);
    if (beginKey.empty()) return Refuse(kTag + "시작 정보의 키가 없습니다.", doneCallback);
    if (endKey.empty()) return Refuse(kTag + "끝 정보의 키가 없습니다.", doneCallback);
    if (curveKey.empty()) return Refuse(kTag + "커브 정보의 키가 없습니다.", doneCallback);
    Transform* begin = GetTransform(beginKey);
    if (!begin) return Refuse(kTag + "시작 정보를 찾을 수 없습니다. key: " + beginKey, doneCallback);
    Transform* end = GetTransform(endKey);
    if (!end) return Refuse(kTag + "끝 정보를 찾을 수 없습니다. key: " + endKey, doneCallback);
    const engine::AnimationCurve* curve = GetCurve(curveKey);
    if (!curve) return Refuse(kTag + "커브 정보를 찾을 수 없습니다. key: " + curveKey, doneCallback);
    return StartChange(target, option, duration, begin, end, *curve, std::move(doneCallback), isClamped);
}

engine::Coroutine SimpleTransformer2::StartChange(Transform* target, EOption option, float duration, Transform* begin,
                                                  Transform* end, const engine::AnimationCurve& curve,
                                                  DoneCallback doneCallback, bool isClamped) {
    // Bits outside the mask are ignored: 9 runs as 1, while 8 leaves nothing and is refused.
    const int flags = static_cast<int>(option) & kAllFlags;
    // The message carries the option as it was passed, before masking.
    if (flags == 0)
        return Refuse(engine::Format("[SimpleTransformer2.Change] 해당 옵션을 실행할 수 없습니다. option: {0}",
                                     static_cast<int>(option)),
                      doneCallback);
    return StartCoroutine(Co_Change(target, static_cast<EOption>(flags), duration, begin, end, curve,
                                    std::move(doneCallback), isClamped));
}

// Blends in the chosen parts from fixed begin values to the live end transform. References and the
// curve are held by value because the routine runs on after StartChange has returned.
engine::Routine SimpleTransformer2::Co_Change(engine::Ref<Transform> target, EOption option, float duration,
                                              engine::Ref<Transform> begin, engine::Ref<Transform> end,
                                              engine::AnimationCurve curve, DoneCallback doneCallback,
                                              bool isClamped) {
    const bool pos = HasFlag(option, EOption::Position);
    const bool rot = HasFlag(option, EOption::Rotation);
    const bool scale = HasFlag(option, EOption::Scale);
    if (!begin) co_return;
    // Begin is read only here, so it may move or be destroyed later without affecting the change.
    const Vector3 beginPosition = begin->position();
    const Quaternion beginRotation = begin->rotation();
    const Vector3 beginScale = begin->localScale();
    float timer = 0;
    // A duration of 0 or less skips the loop, and with it the division, and goes straight to the
    // final write.
    while (timer < duration) {
        Transform* t = target.get();
        Transform* e = end.get();
        // The target or end pose is gone: stop without the callback, which therefore means the
        // change was completed or refused.
        if (!t || !e) co_return;
        // At 0.5 s of a 2 s change the curve is read at 0.25.
        float k = curve.Evaluate(timer / duration);
        // Unclamped, a curve value of 1.1 carries a move from 0 to 10 as far as 11; clamped, it
        // stops at 10.
        if (isClamped) k = engine::Mathf::Clamp01(k);
        // The end is read again each frame, so a moving end pose is followed.
        if (pos) t->SetPosition(Vector3::LerpUnclamped(beginPosition, e->position(), k));
        if (rot) t->SetRotation(Quaternion::LerpUnclamped(beginRotation, e->rotation(), k));
        if (scale) t->SetLocalScale(Vector3::LerpUnclamped(beginScale, e->localScale(), k));
        co_await engine::NextFrame();
        timer += engine::Time::deltaTime();
    }
    Transform* t = target.get();
    Transform* e = end.get();
    if (!t || !e) co_return;
    // Lands exactly on the end pose, whatever the curve gives at 1 and however far the last frame
    // overran.
    if (pos) t->SetPosition(e->position());
    if (rot) t->SetRotation(e->rotation());
    if (scale) t->SetLocalScale(e->localScale());
    if (doneCallback) doneCallback();
}

engine::Coroutine SimpleTransformer2::ChangePositionBezier(Transform* target, EUpdateOption updateOption,
                                                           float duration, const std::string& middleKey,
                                                           const std::string& endKey, const std::string& curveKey,
                                                           DoneCallback doneCallback) {
    // Zero ranges make the spread zero, so the path uses the poses' exact positions.
    return ChangeBezier(target, updateOption, duration, middleKey, Vector3::zero(), endKey, Vector3::zero(), curveKey,
                        doneCallback);
}

engine::Coroutine SimpleTransformer2::ChangeRangePositionBezier(Transform* target, EUpdateOption updateOption,
                                                                float duration, const std::string& middleKey,
                                                                Vector3 middleRange, const std::string& endKey,
                                                                Vector3 endRange, const std::string& curveKey,
                                                                DoneCallback doneCallback) {
    return ChangeBezier(target, updateOption, duration, middleKey, middleRange, endKey, endRange, curveKey,
                        doneCallback);
}

// Takes the callback by reference so that Refuse can run it in place; it is moved away only when a
// coroutine starts.
engine::Coroutine SimpleTransformer2::ChangeBezier(Transform* target, EUpdateOption updateOption, float duration,
                                                   const std::string& middleKey, Vector3 middleRange,
                                                   const std::string& endKey, Vector3 endRange,
                                                   const std::string& curveKey, DoneCallback& doneCallback) {
    static const std::string kTag = "[SimpleTransformer2.ChangeBezier]";
    if (!target) return Refuse(kTag + " 타겟을 찾을 수 없습니다.", doneCallback);
    if (middleKey.empty()) return Refuse(kTag + " 중간 정보의 키가 없습니다.", doneCallback);
    if (endKey.empty()) return Refuse(kTag + " 끝 정보의 키가 없습니다.", doneCallback);
    if (curveKey.empty()) return Refuse(kTag + " 커브 정보의 키가 없습니다.", doneCallback);
    Transform* middle = GetTransform(middleKey);
    if (!middle) return Refuse(kTag + " 중간 정보를 찾을 수 없습니다. key: " + middleKey, doneCallback);
    Transform* end = GetTransform(endKey);
    if (!end) return Refuse(kTag + " 끝 정보를 찾을 수 없습니다. key: " + endKey, doneCallback);
    const engine::AnimationCurve* curve = GetCurve(curveKey);
    if (!curve) return Refuse(kTag + " 커브 정보를 찾을 수 없습니다. key: " + curveKey, doneCallback);
    // The three points are fixed now and the random offsets drawn once, giving a steady path.
    // Unlike Co_Change, later movement of the poses is not followed.
    const Vector3 start = target->position();
    const Vector3 middlePoint = middle->position() + Spread(middleRange);
    const Vector3 endPoint = end->position() + Spread(endRange);
    return StartCoroutine(
        Co_Bezier(target, updateOption, duration, start, middlePoint, endPoint, *curve, std::move(doneCallback)));
}

engine::Routine SimpleTransformer2::Co_Bezier(engine::Ref<Transform> target, EUpdateOption updateOption,
                                              float duration, Vector3 start, Vector3 middle, Vector3 end,
                                              engine::AnimationCurve curve, DoneCallback doneCallback) {
    float timer = 0;
    while (timer < duration) {
        Transform* t = target.get();
        if (!t) co_return;
        // The curve value is not clamped, so values outside 0 to 1 run past the ends of the path.
        t->SetPosition(LerpBezier(start, middle, end, curve.Evaluate(timer / duration)));
        // The clock must match the wait: fixed steps add the fixed step time, frames add the frame
        // time.
        if (updateOption == EUpdateOption::FixedUpdate) {
            co_await engine::WaitForFixedUpdate();
            timer += engine::Time::fixedDeltaTime();
        } else {
            co_await engine::NextFrame();
            timer += engine::Time::deltaTime();
        }
    }
    Transform* t = target.get();
    if (!t) co_return;
    // Ends on the exact point, spread included, before the callback is run.
    t->SetPosition(end);
    if (doneCallback) doneCallback();
}

engine::Coroutine SimpleTransformer2::Shake(Transform* target, float duration, int shakingCount, float maxRange,
                                            float rangeRatio, bool toSmall) {
    // Refuses silently, with no log line. This also keeps a count of 0 out of the division below.
    if (shakingCount <= 0 || !target) return {};
    // Each leg gets an equal share: 1 s with 4 swings makes legs of 0.25 s, and the return to the
    // start is one more leg of that length.
    return StartCoroutine(Co_Shake(target, duration / static_cast<float>(shakingCount), shakingCount, maxRange,
                                   rangeRatio, toSmall));
}

engine::Routine SimpleTransformer2::Co_Shake(engine::Ref<Transform> target, float interval, int shakingCount,
                                             float maxRange, float rangeRatio, bool toSmall) {
    const Vector3 origin = target->position();
    // Legs before the last swing to random points around the origin; the last one goes back to it,
    // so no offset is left behind.
    for (int leg = 0; leg <= shakingCount; ++leg) {
        Transform* t = target.get();
        if (!t) co_return;
        // Each leg starts where the target really is, so the legs join without a jump.
        const Vector3 from = t->position();
        Vector3 to = origin;
        if (leg < shakingCount) {
            // Swing i is maxRange * ratio^i (toSmall) or maxRange * ratio^(count - i): computed
            // directly rather than by dividing, so a ratio of 0 cannot produce NaN.
            const float range = toSmall ? CalcShakeToLargeRange(maxRange, rangeRatio, leg)
                                        : CalcShakeToLargeRange(maxRange, rangeRatio, shakingCount - leg);
            // A random heading in the horizontal plane: 90 degrees points along +x, and the height
            // stays that of the origin.
            const float yaw = engine::Random::Range(0.0f, 360.0f) * engine::Mathf::Deg2Rad;
            to = origin + Vector3(std::sin(yaw), 0.0f, std::cos(yaw)) * range;
        }
        float elapsed = 0;
        // With an interval of 0 or less there is no waiting: the legs run through at once and the
        // target ends at the origin.
        while (elapsed < interval) {
            co_await engine::NextFrame();
            elapsed += engine::Time::deltaTime();
            // Fetched again after the wait, since the target may have been destroyed meanwhile.
            t = target.get();
            if (!t) co_return;
            // The leg is over, so skip the blend and let the line after the loop write the exact
            // end point once.
            if (elapsed >= interval) break;
            t->SetPosition(Vector3::Lerp(from, to, engine::Mathf::Clamp01(elapsed / interval)));
        }
        t->SetPosition(to);
    }
}

// Gives range * ratio^count. With a range of 2, a ratio of 0.5 and 3 swings, the shrinking shake
// uses 2, 1, 0.5 and the growing one 0.25, 0.5, 1.
float SimpleTransformer2::CalcShakeToLargeRange(float range, float ratio, int count) {
    if (count <= 0) return range;
    return range * std::pow(ratio, static_cast<float>(count));
}

// Quadratic Bezier with weights that add up to 1. Halfway they are 0.25, 0.5 and 0.25, so (0,0,0),
// (0,4,0), (10,0,0) give (5,2,0): the middle point pulls the path toward it without lying on it.
Vector3 SimpleTransformer2::LerpBezier(Vector3 start, Vector3 middle, Vector3 end, float delta) {
    const float u = 1.0f - delta;
    return start * (u * u) + middle * (2.0f * u * delta) + end * (delta * delta);
}

}  // namespace Korvane::Util::SimpleTF
