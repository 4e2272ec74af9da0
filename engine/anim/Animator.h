#pragma once
// A data-driven stand-in for the state-machine animator: named states with lengths, parameters,
// transitions with conditions and exit times, animation events. There is no pose to blend:
// states only keep time, so game code can read state names and normalised times and hear events.
//
// Template fields: "states": [{"name", "length", "loop", "speed", "events": [{"time", "function"}]}],
// "defaultState", "parameters": [{"name", "type", "defaultFloat", "defaultInt", "defaultBool"}],
// "transitions": [{"from", "to", "condition": {"parameter", "mode", "threshold"}, "conditions": [...],
// "exitTime"}], "speed", "updateMode", "keepAnimatorStateOnDisable".
// A transition "from" "Any" leaves any other state. exitTime < 0 means no exit time.
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "engine/anim/AnimationEvents.h"
#include "engine/core/GameObject.h"

namespace engine {

enum class AnimatorControllerParameterType { Float = 1, Int = 3, Bool = 4, Trigger = 9 };
enum class AnimatorConditionMode { If = 1, IfNot = 2, Greater = 3, Less = 4, Equals = 6, NotEqual = 7 };
enum class AnimatorUpdateMode { Normal = 0, AnimatePhysics = 1, UnscaledTime = 2 };

struct AnimatorStateDef {
    std::string name;
    float length = 1;  // seconds at speed 1
    bool loop = false;
    float speed = 1;
    std::vector<AnimationEventDef> events;
    void Reflect(FieldVisitor& v);
};

struct AnimatorParameterDef {
    std::string name;
    AnimatorControllerParameterType type = AnimatorControllerParameterType::Bool;
    float defaultFloat = 0;
    int defaultInt = 0;
    bool defaultBool = false;
    void Reflect(FieldVisitor& v);
};

struct AnimatorConditionDef {
    std::string parameter;  // empty: no condition
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    float threshold = 0;
    void Reflect(FieldVisitor& v);
};

struct AnimatorTransitionDef {
    std::string from;  // a state name, or "Any"
    std::string to;
    AnimatorConditionDef condition;
    std::vector<AnimatorConditionDef> conditions;  // more, all must hold
    float exitTime = -1;  // normalised time; < 0: none
    void Reflect(FieldVisitor& v);
};

struct AnimatorStateInfo {
    std::string name;
    int shortNameHash = 0;
    float normalizedTime = 0;  // keeps growing past 1 (the whole part counts loops)
    float length = 0;          // seconds of one play at the state's speed
    float speed = 1;
    float speedMultiplier = 1;
    bool loop = false;
    // Accepts "Name" and "Base Layer.Name".
    bool IsName(const std::string& n) const;
};

class Animator : public Behaviour {
public:
    Animator();
    ~Animator() override;

    std::vector<AnimatorStateDef> states;
    std::vector<AnimatorTransitionDef> transitions;
    std::vector<AnimatorParameterDef> parameters;
    std::string defaultState;  // empty: the first state
    float speed = 1;
    AnimatorUpdateMode updateMode = AnimatorUpdateMode::Normal;
    bool keepAnimatorStateOnDisable = false;

    void Reflect(FieldVisitor& v) override;
    void OnEnable() override;
    void OnDisable() override;

    static int StringToHash(const std::string& name);

    // Parameters by name (a name never declared is created on first set).
    void SetBool(const std::string& name, bool value);
    bool GetBool(const std::string& name) const;
    void SetInteger(const std::string& name, int value);
    int GetInteger(const std::string& name) const;
    void SetFloat(const std::string& name, float value);
    float GetFloat(const std::string& name) const;
    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name);
    bool HasParameter(const std::string& name) const;
    void SetBool(int hash, bool value);
    void SetInteger(int hash, int value);
    void SetFloat(int hash, float value);
    void SetTrigger(int hash);
    void ResetTrigger(int hash);

    // Switches at once. With the default normalisedTime, a state that is already playing keeps
    // its time; pass 0 to restart it.
    static constexpr float kKeepTime = -std::numeric_limits<float>::infinity();
    void Play(const std::string& stateName, int layer = -1, float normalizedTime = kKeepTime);
    void Play(int stateHash, int layer = -1, float normalizedTime = kKeepTime);
    void PlayInFixedTime(const std::string& stateName, int layer = -1, float fixedTime = 0);
    // No blending here: a cross-fade is a switch.
    void CrossFade(const std::string& stateName, float duration, int layer = -1, float normalizedTime = kKeepTime);
    void CrossFadeInFixedTime(const std::string& stateName, float duration, int layer = -1, float fixedTime = 0);

    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer = 0) const;
    bool IsInTransition(int /*layer*/) const { return false; }
    bool HasState(int layer, int stateHash) const;
    int layerCount() const { return 1; }

    // Back to the default state and parameter defaults.
    void Rebind();
    // Advances by `deltaTime` seconds (the frame loop calls it in the animation phase).
    using Behaviour::Update;
    void Update(float deltaTime);

    static void InstallSystem();
    // Every enabled animator and legacy animation steps (the frame loop's animation phase).
    static void StepAll(float deltaTime, float unscaledDeltaTime);

private:
    struct Param {
        std::string name;
        int hash;
        AnimatorControllerParameterType type;
        float f = 0;
        int i = 0;
        bool b = false;
    };
    Param* FindParam(const std::string& name);
    const Param* FindParam(const std::string& name) const;
    Param* FindParam(int hash);
    Param& Touch(const std::string& name, AnimatorControllerParameterType type);
    int FindState(const std::string& name) const;
    int FindState(int hash) const;
    void Prepare() const;
    void Enter(int state, double time);
    bool ConditionHolds(const AnimatorConditionDef& c) const;
    bool TryTransitions(double n0, double n1);

    mutable std::vector<Param> params_;
    mutable int current_ = -1;
    mutable double time_ = 0;  // seconds into the current state
    mutable bool fresh_ = true;
    mutable bool prepared_ = false;
    mutable uint32_t serial_ = 0;
    int slot_ = -1;
};

}  // namespace engine
