#pragma once
// The older single-target variant: moves, turns or scales its one target toward a named pose
// along a named curve, after an optional delay, one running change per channel (position,
// rotation, scale; the world and local forms of a channel share it).
#include <functional>
#include <string>
#include <vector>

#include "engine/anim/AnimationCurve.h"
#include "engine/core/GameObject.h"
#include "toolkit/Util/SimpleTF/SimpleTransformInfo.h"
#include "toolkit/Util/SimpleTF/SimpleTransformer2.h"

namespace Korvane::Util::SimpleTF {

class SimpleTransformer : public engine::Behaviour {
public:
    using CurveInfo = SimpleTransformer2::CurveInfo;

    // Set in the editor.
    engine::Ref<engine::Transform> _target;
    std::vector<engine::Ref<SimpleTransformInfo>> _infos;
    std::vector<CurveInfo> _curves;

    void Reflect(engine::FieldVisitor& v) override;

    // The first listed pose or curve with that key, or none.
    SimpleTransformInfo* GetInfo(const std::string& key) const;
    const engine::AnimationCurve* GetCurve(const std::string& key) const;

    void ChangePositionImmediate(const std::string& key);
    void ChangeLocalPositionImmediate(const std::string& key);
    void ChangeRotationImmediate(const std::string& key);
    void ChangeLocalRotationImmediate(const std::string& key);
    void ChangeLocalScaleImmediate(const std::string& key);

    // Replaces the channel's running change. Waits `delay` seconds of game time, then blends
    // from the target's value at this call to the pose's value over `duration`.
    void ChangePosition(const std::string& infoKey, const std::string& curveKey, float delay, float duration);
    void ChangeLocalPosition(const std::string& infoKey, const std::string& curveKey, float delay, float duration);
    void ChangeRotation(const std::string& infoKey, const std::string& curveKey, float delay, float duration);
    void ChangeLocalRotation(const std::string& infoKey, const std::string& curveKey, float delay, float duration);
    void ChangeLocalScale(const std::string& infoKey, const std::string& curveKey, float delay, float duration);

    bool IsChangingPosition() const { return _coChangePosition.IsRunning(); }
    bool IsChangingRotation() const { return _coChangeRotataion.IsRunning(); }
    bool IsChangingScale() const { return _coChangeScale.IsRunning(); }

private:
    enum class Channel { Position, LocalPosition, Rotation, LocalRotation, LocalScale };
    // A channel's value: vector channels in v, rotations in q.
    struct Value {
        engine::Vector3 v;
        engine::Quaternion q = engine::Quaternion::identity();
    };
    static bool IsRotation(Channel channel) {
        return channel == Channel::Rotation || channel == Channel::LocalRotation;
    }
    static Value Read(const engine::Transform* t, Channel channel);
    static void Write(engine::Transform* t, Channel channel, const Value& value);

    void ChangeImmediate(Channel channel, const char* opName, const std::string& key);
    void ChangeOverTime(Channel channel, const char* opName, const std::string& infoKey, const std::string& curveKey,
                        float delay, float duration);
    engine::Coroutine& SlotOf(Channel channel);
    engine::Routine Co_Change(Channel channel, engine::Ref<SimpleTransformInfo> info, engine::AnimationCurve curve,
                              float delay, float duration);

    engine::Coroutine _coChangePosition;
    engine::Coroutine _coChangeRotataion;
    engine::Coroutine _coChangeScale;
};

}  // namespace Korvane::Util::SimpleTF
