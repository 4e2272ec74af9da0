#pragma once
// The legacy clip player: clips by name with lengths and wrap modes, one playing at a time.
// Template fields: "clips": [{"name", "length", "wrapMode", "events"}], "clip" (the default),
// "playAutomatically", "wrapMode".
#include <string>
#include <vector>

#include "engine/anim/AnimationCurve.h"
#include "engine/anim/AnimationEvents.h"
#include "engine/core/GameObject.h"

namespace engine {

struct AnimationClipDef {
    std::string name;
    float length = 1;
    WrapMode wrapMode = WrapMode::Default;  // Default: the player's wrap mode
    std::vector<AnimationEventDef> events;
    void Reflect(FieldVisitor& v);
};

struct AnimationState {
    std::string name;
    float time = 0;
    float speed = 1;
    float length = 0;
    WrapMode wrapMode = WrapMode::Default;
    bool enabled = false;  // playing
    float normalizedTime() const { return length > 0 ? time / length : 0; }
    void SetNormalizedTime(float n) { time = n * length; }
};

class Animation : public Behaviour {
public:
    Animation();
    ~Animation() override;

    std::vector<AnimationClipDef> clips;
    std::string clip;  // the default clip
    bool playAutomatically = true;
    WrapMode wrapMode = WrapMode::Default;

    void Reflect(FieldVisitor& v) override;
    void OnEnable() override;
    void OnDisable() override;

    // Plays the default clip, or a clip by name (stopping the others). False when there is none.
    bool Play();
    bool Play(const std::string& name);
    bool CrossFade(const std::string& name, float /*fadeLength*/ = 0.3f) { return Play(name); }
    // Stops and rewinds every clip, or one.
    void Stop();
    void Stop(const std::string& name);
    void Rewind();
    bool isPlaying() const;
    bool IsPlaying(const std::string& name) const;
    AnimationState* GetState(const std::string& name);
    AnimationState* operator[](const std::string& name) { return GetState(name); }
    void AddClip(const std::string& name, float length, WrapMode mode = WrapMode::Default);
    int GetClipCount() const { return static_cast<int>(clips.size()); }

    void Step(float deltaTime);

private:
    friend class Animator;
    void Prepare();
    WrapMode EffectiveWrap(const AnimationState& s) const;
    std::vector<AnimationState> states_;
    bool prepared_ = false;
    uint32_t serial_ = 0;
    int slot_ = -1;
};

}  // namespace engine
