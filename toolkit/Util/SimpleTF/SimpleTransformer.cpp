/*
 * Copies or blends one channel of a single target from a pose found by key. The public methods
 * only name a channel and pass their own name for log lines; ChangeImmediate and ChangeOverTime do
 * the checks, and log and give up when the target, pose or curve is missing. Read and Write turn a
 * channel into the matching transform calls, so the blending code is written once. Timed changes
 * run in Co_Change, with one coroutine slot for position, one for rotation and one for scale.
 */
#include "toolkit/Util/SimpleTF/SimpleTransformer.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/resources/Reflect.h"

namespace Korvane::Util::SimpleTF {

ENGINE_REGISTER_COMPONENT(SimpleTransformer, "Korvane::Util::SimpleTF::SimpleTransformer");

namespace {

using engine::Quaternion;
using engine::Transform;
using engine::Vector3;

std::string Tag(const char* opName) { return std::string("[SimpleTF.SimpleTransformer.") + opName + "] "; }

}  // namespace

void SimpleTransformer::Reflect(engine::FieldVisitor& v) {
    v.Field("_target", _target);
    v.Field("_infos", _infos);
    v.Field("_curves", _curves);
}

// Scans the list on each call, so edits to _infos or to a Key count at once. Entries whose object
// is gone are passed over.
SimpleTransformInfo* SimpleTransformer::GetInfo(const std::string& key) const {
    for (auto& info : _infos)
        if (SimpleTransformInfo* i = info.get(); i && i->Key == key) return i;
    return nullptr;
}

// The pointer leads into _curves and holds only until that list changes.
const engine::AnimationCurve* SimpleTransformer::GetCurve(const std::string& key) const {
    for (auto& curve : _curves)
        if (curve.Key == key) return &curve.Curve;
    return nullptr;
}

// Fills v or q according to the channel; the other half keeps its default and must not be used.
SimpleTransformer::Value SimpleTransformer::Read(const Transform* t, Channel channel) {
    Value v;
    switch (channel) {
        case Channel::Position: v.v = t->position(); break;
        case Channel::LocalPosition: v.v = t->localPosition(); break;
        case Channel::Rotation: v.q = t->rotation(); break;
        case Channel::LocalRotation: v.q = t->localRotation(); break;
        case Channel::LocalScale: v.v = t->localScale(); break;
    }
    return v;
}

void SimpleTransformer::Write(Transform* t, Channel channel, const Value& v) {
    switch (channel) {
        case Channel::Position: t->SetPosition(v.v); break;
        case Channel::LocalPosition: t->SetLocalPosition(v.v); break;
        case Channel::Rotation: t->SetRotation(v.q); break;
        case Channel::LocalRotation: t->SetLocalRotation(v.q); break;
        case Channel::LocalScale: t->SetLocalScale(v.v); break;
    }
}

void SimpleTransformer::ChangeImmediate(Channel channel, const char* opName, const std::string& key) {
    Transform* target = _target.get();
    if (!target) {
        engine::Debug::LogError(Tag(opName) + "타겟이 지정되지 않았습니다.");
        return;
    }
    SimpleTransformInfo* info = GetInfo(key);
    if (!info) {
        engine::Debug::LogError(Tag(opName) + "해당 키의 정보를 찾을 수 없습니다. key: " + key);
        return;
    }
    // Both sides use the same channel. For a local one the pose's numbers relative to its own
    // parent are copied, so under different parents the two end up in different world places.
    Write(target, channel, Read(info->transform(), channel));
}

void SimpleTransformer::ChangePositionImmediate(const std::string& key) {
    ChangeImmediate(Channel::Position, "ChangePositionImmediate", key);
}
void SimpleTransformer::ChangeLocalPositionImmediate(const std::string& key) {
    ChangeImmediate(Channel::LocalPosition, "ChangeLocalPositionImmediate", key);
}
void SimpleTransformer::ChangeRotationImmediate(const std::string& key) {
    ChangeImmediate(Channel::Rotation, "ChangeRotationImmediate", key);
}
void SimpleTransformer::ChangeLocalRotationImmediate(const std::string& key) {
    ChangeImmediate(Channel::LocalRotation, "ChangeLocalRotationImmediate", key);
}
void SimpleTransformer::ChangeLocalScaleImmediate(const std::string& key) {
    ChangeImmediate(Channel::LocalScale, "ChangeLocalScaleImmediate", key);
}

void SimpleTransformer::ChangePosition(const std::string& infoKey, const std::string& curveKey, float delay,
                                       float duration) {
    ChangeOverTime(Channel::Position, "ChangePosition", infoKey, curveKey, delay, duration);
}
void SimpleTransformer::ChangeLocalPosition(const std::string& infoKey, const std::string& curveKey, float delay,
                                            float duration) {
    ChangeOverTime(Channel::LocalPosition, "ChangeLocalPosition", infoKey, curveKey, delay, duration);
}
void SimpleTransformer::ChangeRotation(const std::string& infoKey, const std::string& curveKey, float delay,
                                       float duration) {
    ChangeOverTime(Channel::Rotation, "ChangeRotation", infoKey, curveKey, delay, duration);
}
void SimpleTransformer::ChangeLocalRotation(const std::string& infoKey, const std::string& curveKey, float delay,
                                            float duration) {
    ChangeOverTime(Channel::LocalRotation, "ChangeLocalRotation", infoKey, curveKey, delay, duration);
}
void SimpleTransformer::ChangeLocalScale(const std::string& infoKey, const std::string& curveKey, float delay,
                                         float duration) {
    ChangeOverTime(Channel::LocalScale, "ChangeLocalScale", infoKey, curveKey, delay, duration);
}

// World and local forms write the same part of the transform, so they share a slot; otherwise two
// changes could overwrite each other every frame.
engine::Coroutine& SimpleTransformer::SlotOf(Channel channel) {
    switch (channel) {
        case Channel::Position:
        case Channel::LocalPosition: return _coChangePosition;
        case Channel::Rotation:
        case Channel::LocalRotation: return _coChangeRotataion;
        default: return _coChangeScale;
    }
}

void SimpleTransformer::ChangeOverTime(Channel channel, const char* opName, const std::string& infoKey,
                                       const std::string& curveKey, float delay, float duration) {
    // All lookups come before the running change is touched, so a refused call leaves that change
    // going.
    if (!_target) {
        engine::Debug::LogError(Tag(opName) + "타겟이 지정되지 않았습니다.");
        return;
    }
    SimpleTransformInfo* info = GetInfo(infoKey);
    if (!info) {
        engine::Debug::LogError(Tag(opName) + "해당 키의 정보를 찾을 수 없습니다. key: " + infoKey);
        return;
    }
    const engine::AnimationCurve* curve = GetCurve(curveKey);
    if (!curve) {
        engine::Debug::LogError(Tag(opName) + "해당 키의 커브를 찾을 수 없습니다. key: " + curveKey);
        return;
    }
    engine::Coroutine& slot = SlotOf(channel);
    if (slot) StopCoroutine(slot);
    // Emptied before the start, because a change that finishes at once clears the slot itself and
    // must not leave an old handle behind.
    slot.reset();
    engine::Coroutine started = StartCoroutine(Co_Change(channel, info, *curve, delay, duration));
    // A change with nothing to wait for is over already and has cleared the slot.
    if (started) slot = started;
}

// The pose reference and the curve are taken by value: the routine outlives the call, and the
// caller's curve points into _curves.
engine::Routine SimpleTransformer::Co_Change(Channel channel, engine::Ref<SimpleTransformInfo> info,
                                             engine::AnimationCurve curve, float delay, float duration) {
    engine::Ref<Transform> target = _target;
    // Read before the delay, so movement by other code during the wait is overwritten once
    // blending starts.
    const Value start = Read(target.get(), channel);
    if (delay > 0) co_await engine::WaitForSeconds(delay);
    // Kept in double so that the small difference from now stays exact late in a long session;
    // only the difference is narrowed to float.
    const double begin = engine::Time::timeAsDouble();
    while (true) {
        Transform* t = target.get();
        SimpleTransformInfo* pose = info.get();
        // Leaves by break, not co_return, so the slot is still cleared below when the target or
        // pose has been destroyed.
        if (!t || !pose) break;
        // Read again each frame, so a pose that moves during the change is followed.
        const Value end = Read(pose->transform(), channel);
        const float timer = static_cast<float>(engine::Time::timeAsDouble() - begin);
        // Tested before the division, which covers a duration of 0, and lands exactly on the pose
        // whatever the curve gives at 1.
        if (timer >= duration) {
            Write(t, channel, end);
            break;
        }
        // At 0.1 s of 0.5 s the curve is read at 0.2. Values outside 0 to 1 are cut off, so a
        // curve peaking at 1.2 stops at the pose instead of overshooting.
        const float k = engine::Mathf::Clamp01(curve.Evaluate(timer / duration));
        Value now;
        if (IsRotation(channel))
            now.q = Quaternion::Lerp(start.q, end.q, k);
        else
            now.v = Vector3::Lerp(start.v, end.v, k);
        Write(t, channel, now);
        co_await engine::NextFrame();
    }
    // Marks the channel idle, which is what the IsChanging queries report.
    SlotOf(channel).reset();
}

}  // namespace Korvane::Util::SimpleTF
