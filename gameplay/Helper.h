#pragma once
// Shared helpers of the match and the screens: haptic pulse, number texts, delayed calls, the
// pop-in scale, absorb and Bezier movements, and the per-object outline colour.
#include <functional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/anim/AnimationCurve.h"
#include "engine/anim/Tween.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"

namespace Ashgrove {

// Fallback pulses for devices without continuous haptics.
enum class HapticTypes : int32_t {
    Selection = 0,
    Success = 1,
    Warning = 2,
    Failure = 3,
    LightImpact = 4,
    MediumImpact = 5,
    HeavyImpact = 6,
    RigidImpact = 7,
    SoftImpact = 8,
    None = 9,
};

class Helper {
public:
    static constexpr const char* kOutlineWidth = "_OutlineWidth";
    static constexpr const char* kOutlineColor = "_OutlineColor";

    // Resolves the shader property id of "_OutlineWidth".
    static void Init();
    static inline int OutlineWidthShaderPropertyID = -1;
    // Shader property names by id (materials here are keyed by name).
    static int PropertyToID(const std::string& name);
    static const std::string& PropertyName(int id);

    // A short light pulse when the player has haptics on.
    static void Haptic(HapticTypes type = HapticTypes::LightImpact);
    // The fallback type of the last pulse asked for (the vibration stand-in has no types).
    static HapticTypes LastHapticType() { return _lastHapticType; }

    static float Remap(float value, float inputMin, float inputMax, float outputMin, float outputMax);
    // 999 -> "999", 1000 -> "1.0K", 12345 -> "12.3K" (digits truncated).
    static std::string GetStandardValue(int targetValue);
    // "st", "nd", "rd" for 1, 2, 3; "th" for everything else.
    static std::string GetRankText(int num);

    // Waits `waitTime` scaled seconds, then calls the action; run it on one of your behaviours.
    static engine::Routine DelayCallRoutine(float waitTime, std::function<void()> afterAction);
    // From zero back to the current local scale, out-back.
    static engine::Tween ScaleUp(engine::Transform* target, float duration, std::function<void()> onCompleteAction = {});
    // Sets "_OutlineColor" through the renderer's property block (the material stays shared).
    static void ChangeOutlineMat(engine::Renderer* targetRenerer, const engine::Color& changeColor);

    // Pulls `fromTarget` toward a moving `toTarget` over `duration`, on the app's routine host.
    // Ends silently when either transform goes; calls onStop and ends when `mainParent` is no
    // longer active; calls onComplete when the time is up.
    static engine::Coroutine Absorb(engine::GameObject* mainParent, float duration, engine::Transform* fromTarget,
                                    engine::Transform* toTarget, std::function<void()> onStart,
                                    std::function<void()> onStop, std::function<void()> onComplete,
                                    const engine::AnimationCurve& aniCurve);
    // The same with any callables (empty function objects are skipped). They are kept in the
    // routine itself, so callbacks that hold handles put no function wrappers on the heap.
    template <class OnStart, class OnStop, class OnComplete>
    static engine::Coroutine AbsorbWith(engine::GameObject* mainParent, float duration, engine::Transform* fromTarget,
                                        engine::Transform* toTarget, OnStart onStart, OnStop onStop,
                                        OnComplete onComplete, const engine::AnimationCurve& aniCurve) {
        engine::Behaviour* host = RoutineHost();
        if (!host) return {};
        return host->StartCoroutine(Co_Absorb(engine::Ref<engine::GameObject>(mainParent), duration,
                                              engine::Ref<engine::Transform>(fromTarget),
                                              engine::Ref<engine::Transform>(toTarget), std::move(onStart),
                                              std::move(onStop), std::move(onComplete), aniCurve));
    }

    // Moves the target along the Bezier curve through the points' current positions.
    static engine::Tween DoMoveToBezierCurve(engine::Transform* target, float duration, bool rotate,
                                             std::function<void()> beganAction, std::function<void()> afterAction,
                                             std::vector<engine::Ref<engine::Transform>> points);
    static engine::Vector3 GeneralizationBezierCurve(engine::Transform* target, float amount, bool rotate,
                                                     const std::vector<engine::Ref<engine::Transform>>& points);
    // The same from plain points (at least two); turns the target when rotate and it is given.
    static engine::Vector3 GeneralizationBezierCurve(engine::Transform* target, float amount, bool rotate,
                                                     std::vector<engine::Vector3> points);
    static engine::Vector3 Parabola(const engine::Vector3& start, const engine::Vector3& end, float height, float t);

    // Where Absorb runs: the app object's routine host once the app provides it; until then a
    // host of our own that survives scene loads.
    static inline std::function<engine::Behaviour*()> AppRoutineHost;

    static engine::MaterialPropertyBlock& PropertyBlock() { return _propertyBlock; }

private:
    static engine::Behaviour* RoutineHost();
    template <class F>
    static void CallIfSet(F& f) {
        if constexpr (std::is_constructible_v<bool, F&>) {
            if (f) f();
        } else {
            f();
        }
    }
    template <class OnStart, class OnStop, class OnComplete>
    static engine::Routine Co_Absorb(engine::Ref<engine::GameObject> mainParent, float duration,
                                     engine::Ref<engine::Transform> from, engine::Ref<engine::Transform> to,
                                     OnStart onStart, OnStop onStop, OnComplete onComplete,
                                     engine::AnimationCurve curve) {
        CallIfSet(onStart);
        float elapsed = 0;
        while (elapsed < duration) {
            if (!from || !to) co_return;
            const float k = engine::Mathf::Clamp01(curve.Evaluate(elapsed / duration));
            from->SetPosition(engine::Vector3::Lerp(from->position(), to->position(), k));
            elapsed += engine::Time::deltaTime();
            if (!mainParent || !mainParent->activeInHierarchy()) {
                CallIfSet(onStop);
                co_return;
            }
            co_await engine::NextFrame();
        }
        CallIfSet(onComplete);
    }
    static inline engine::MaterialPropertyBlock _propertyBlock;
    static inline HapticTypes _lastHapticType = HapticTypes::None;
};

// Relays an animation event to a callback.
class AniTrigger : public engine::Behaviour {
public:
    void Init(std::function<void()> onEnd) { _onEnd = std::move(onEnd); }
    void OnEnd() {
        if (_onEnd) _onEnd();
    }

private:
    std::function<void()> _onEnd;
};

// The empty base of a few screens' behaviours.
class BehaviourBase : public engine::Behaviour {};

}  // namespace Ashgrove
