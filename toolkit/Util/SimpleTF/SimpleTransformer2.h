#pragma once
// Moves, turns and scales transforms between named poses along named curves: at once, over a
// duration, along a quadratic Bezier path (optionally spread at random), or as a decaying shake.
// Every animation runs as a routine on this behaviour and reads the end pose as it is in each
// frame, so a moving pose is followed. A target or pose destroyed on the way ends the routine
// quietly, without its callback.
//
//   tf->Change(card, SimpleTransformer2::EOption::Position | SimpleTransformer2::EOption::Scale,
//              0.3f, "Hand", "EaseOut", [this] { OnCardArrived(); });
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/anim/AnimationCurve.h"
#include "engine/core/GameObject.h"
#include "engine/math/Math.h"
#include "toolkit/Util/SimpleTF/SimpleTransformInfo.h"

namespace Korvane::Util::SimpleTF {

class SimpleTransformer2 : public engine::Behaviour {
public:
    enum class EOption : int { Position = 1, Rotation = 2, Scale = 4 };
    friend constexpr EOption operator|(EOption a, EOption b) {
        return static_cast<EOption>(static_cast<int>(a) | static_cast<int>(b));
    }
    friend constexpr bool HasFlag(EOption set, EOption flag) {
        return (static_cast<int>(set) & static_cast<int>(flag)) != 0;
    }
    // Update: one step per frame with the frame time; FixedUpdate: one per fixed step with the fixed step time.
    enum class EUpdateOption { Update = 0, FixedUpdate = 1 };

    struct CurveInfo {
        std::string Key;
        engine::AnimationCurve Curve;
        void Reflect(engine::FieldVisitor& v);
    };

    using DoneCallback = std::function<void()>;

    // Set in the editor.
    std::vector<engine::Ref<SimpleTransformInfo>> _infos;
    std::vector<CurveInfo> _curves;

    void Start() override;
    void Reflect(engine::FieldVisitor& v) override;

    // Builds the key lookups once (a later entry with the same key wins); operations do it on demand.
    void InitSet();
    // Builds them again, after the lists were changed at run time.
    void RefreshSet();

    // The pose's transform, or none for an empty or unknown key.
    engine::Transform* GetTransform(const std::string& key);
    // World position, world Euler angles and local scale of the pose; zero for an empty or unknown key.
    engine::Vector3 GetPosition(const std::string& key);
    engine::Vector3 GetRotation(const std::string& key);
    engine::Vector3 GetScale(const std::string& key);
    const engine::AnimationCurve* GetCurve(const std::string& key);

    // Copies the chosen channels of the pose to the target now.
    void ChangeImmediate(engine::Transform* target, EOption option, const std::string& endKey);

    // From the target's own pose to the pose of endKey (or from the pose of beginKey). Every
    // refusal is logged and still calls doneCallback at once, so that callers can chain on it.
    // With isClamped the curve value is held to [0, 1]; without, the blends extrapolate.
    engine::Coroutine Change(engine::Transform* target, EOption option, float duration, const std::string& endKey,
                             const std::string& curveKey, DoneCallback doneCallback = {}, bool isClamped = true);
    engine::Coroutine Change(engine::Transform* target, EOption option, float duration, const std::string& beginKey,
                             const std::string& endKey, const std::string& curveKey, DoneCallback doneCallback = {},
                             bool isClamped = true);

    // Along the quadratic Bezier path from the target through the middle pose to the end pose;
    // the ranged form spreads the middle and end points by up to half the range on each axis.
    engine::Coroutine ChangePositionBezier(engine::Transform* target, EUpdateOption updateOption, float duration,
                                           const std::string& middleKey, const std::string& endKey,
                                           const std::string& curveKey, DoneCallback doneCallback = {});
    engine::Coroutine ChangeRangePositionBezier(engine::Transform* target, EUpdateOption updateOption, float duration,
                                                const std::string& middleKey, engine::Vector3 middleRange,
                                                const std::string& endKey, engine::Vector3 endRange,
                                                const std::string& curveKey, DoneCallback doneCallback = {});

    // shakingCount swings on the horizontal plane and a last leg back to where the target was.
    // toSmall: the largest swing first, each next one rangeRatio times as wide; otherwise the
    // other way round, growing toward maxRange * rangeRatio.
    engine::Coroutine Shake(engine::Transform* target, float duration, int shakingCount, float maxRange,
                            float rangeRatio = 0.75f, bool toSmall = true);

    // range * ratio^count (range itself when count <= 0).
    static float CalcShakeToLargeRange(float range, float ratio, int count);
    static engine::Vector3 LerpBezier(engine::Vector3 start, engine::Vector3 middle, engine::Vector3 end, float delta);

private:
    void EnsureSet();
    SimpleTransformInfo* FindInfo(const std::string& key);
    engine::Coroutine ChangeBezier(engine::Transform* target, EUpdateOption updateOption, float duration,
                                   const std::string& middleKey, engine::Vector3 middleRange, const std::string& endKey,
                                   engine::Vector3 endRange, const std::string& curveKey, DoneCallback& doneCallback);
    engine::Coroutine StartChange(engine::Transform* target, EOption option, float duration, engine::Transform* begin,
                                  engine::Transform* end, const engine::AnimationCurve& curve,
                                  DoneCallback doneCallback, bool isClamped);

    engine::Routine Co_Change(engine::Ref<engine::Transform> target, EOption option, float duration,
                              engine::Ref<engine::Transform> begin, engine::Ref<engine::Transform> end,
                              engine::AnimationCurve curve, DoneCallback doneCallback, bool isClamped);
    engine::Routine Co_Bezier(engine::Ref<engine::Transform> target, EUpdateOption updateOption, float duration,
                              engine::Vector3 start, engine::Vector3 middle, engine::Vector3 end,
                              engine::AnimationCurve curve, DoneCallback doneCallback);
    engine::Routine Co_Shake(engine::Ref<engine::Transform> target, float interval, int shakingCount, float maxRange,
                             float rangeRatio, bool toSmall);

    bool _initedSet = false;
    // By the key text itself, so that two different keys can never share a pose.
    std::unordered_map<std::string, engine::Ref<SimpleTransformInfo>> _infoSet;
    std::unordered_map<std::string, engine::AnimationCurve> _curveSet;
};

}  // namespace Korvane::Util::SimpleTF
