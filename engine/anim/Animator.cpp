/*
 * Advances named animator states and legacy clips in time, fires their events and, for Animator,
 * follows transitions. Players list themselves when enabled, and StepAll, registered with the
 * frame loop, steps the listed ones. Both kinds build their runtime data lazily in Prepare, and
 * clearing prepared_ asks for a rebuild. An event receiver may switch, stop or disable the player
 * that is being stepped: entering a state, or playing or stopping a clip, changes serial_, and the
 * stepping code gives up when serial_ differs from the value saved before the events or the player
 * is no longer active.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/Animation.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/resources/Reflect.h"
#include "engine/runtime/FrameLoop.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(Animator, "engine::Animator");
ENGINE_REGISTER_COMPONENT(Animation, "engine::Animation");

namespace {
const bool kNames =
    RegisterEnumNames<AnimatorControllerParameterType>({{"Float", AnimatorControllerParameterType::Float},
                                                        {"Int", AnimatorControllerParameterType::Int},
                                                        {"Bool", AnimatorControllerParameterType::Bool},
                                                        {"Trigger", AnimatorControllerParameterType::Trigger}}) &&
    RegisterEnumNames<AnimatorConditionMode>({{"If", AnimatorConditionMode::If},
                                              {"IfNot", AnimatorConditionMode::IfNot},
                                              {"Greater", AnimatorConditionMode::Greater},
                                              {"Less", AnimatorConditionMode::Less},
                                              {"Equals", AnimatorConditionMode::Equals},
                                              {"NotEqual", AnimatorConditionMode::NotEqual}}) &&
    RegisterEnumNames<AnimatorUpdateMode>({{"Normal", AnimatorUpdateMode::Normal},
                                           {"AnimatePhysics", AnimatorUpdateMode::AnimatePhysics},
                                           {"UnscaledTime", AnimatorUpdateMode::UnscaledTime}});

// Enabled players; a removed one leaves a hole that the next pass compacts.
std::vector<Animator*> g_animators;
std::vector<Animation*> g_animations;
int g_stepDepth = 0;

template <class T>
void Enlist(std::vector<T*>& list, T* item, int& slot) {
    // The slot is the player's index in the list, or -1 when it is unlisted, so enabling twice
    // doesn't list a player twice.
    if (slot >= 0) return;
    slot = static_cast<int>(list.size());
    list.push_back(item);
}
template <class T>
void Delist(std::vector<T*>& list, int& slot) {
    if (slot < 0) return;
    // The entry is only nulled: erasing it would shift later players under a running StepAll and
    // make their slots wrong.
    if (static_cast<size_t>(slot) < list.size()) list[static_cast<size_t>(slot)] = nullptr;
    slot = -1;
}
bool IsAnyState(const std::string& s) { return s == "Any" || s == "AnyState" || s == "Any State" || s == "*"; }

const bool kInstalled = (Animator::InstallSystem(), true);
}  // namespace

// --- events ----------------------------------------------------------------------

void AnimationEventDef::Reflect(FieldVisitor& v) {
    v.Field("time", time);
    v.Field("function", function);
}

void SendAnimationEvent(GameObject* go, const std::string& function) {
    if (!go) return;
    // Index loop: a receiver may add components.
    for (size_t i = 0; i < go->components().size(); ++i)
        if (auto* r = dynamic_cast<IAnimationEventReceiver*>(go->components()[i].get())) r->OnAnimationEvent(function);
}

void detail::SortEvents(std::vector<AnimationEventDef>& events) {
    // A stable sort, so events at the same time fire in the order they were written.
    std::stable_sort(events.begin(), events.end(),
                     [](const AnimationEventDef& a, const AnimationEventDef& b) { return a.time < b.time; });
}

// --- records ----------------------------------------------------------------------

void AnimatorStateDef::Reflect(FieldVisitor& v) {
    v.Field("name", name);
    v.Field("length", length);
    v.Field("loop", loop);
    v.Field("speed", speed);
    v.Field("events", events);
    if (v.reading()) detail::SortEvents(events);
}

void AnimatorParameterDef::Reflect(FieldVisitor& v) {
    v.Field("name", name);
    v.Field("type", type);
    v.Field("defaultFloat", defaultFloat);
    v.Field("defaultInt", defaultInt);
    v.Field("defaultBool", defaultBool);
}

void AnimatorConditionDef::Reflect(FieldVisitor& v) {
    v.Field("parameter", parameter);
    v.Field("mode", mode);
    v.Field("threshold", threshold);
}

void AnimatorTransitionDef::Reflect(FieldVisitor& v) {
    v.Field("from", from);
    v.Field("to", to);
    // A single condition and a list can both be given, and TryTransitions requires both to hold. A
    // negative exitTime means that no exit time is checked there.
    v.Field("condition", condition);
    v.Field("conditions", conditions);
    v.Field("exitTime", exitTime);
}

bool AnimatorStateInfo::IsName(const std::string& n) const {
    if (n == name) return true;
    static const std::string kLayer = "Base Layer.";
    // Compares prefix and name in place without building a string. The size test rules out longer
    // or shorter text, so a state \"Run\" matches just \"Run\" and \"Base Layer.Run\".
    return n.size() == kLayer.size() + name.size() && n.compare(0, kLayer.size(), kLayer) == 0 &&
           n.compare(kLayer.size(), std::string::npos, name) == 0;
}

// --- animator ----------------------------------------------------------------------

Animator::Animator() = default;
Animator::~Animator() { Delist(g_animators, slot_); }

void Animator::Reflect(FieldVisitor& v) {
    v.Field("states", states);
    v.Field("transitions", transitions);
    v.Field("parameters", parameters);
    v.Field("defaultState", defaultState);
    v.Field("speed", speed);
    v.Field("updateMode", updateMode);
    v.Field("keepAnimatorStateOnDisable", keepAnimatorStateOnDisable);
    if (v.reading()) prepared_ = false;
}

int Animator::StringToHash(const std::string& name) {
    // This is 32-bit FNV-1a. Taking unsigned char keeps bytes above 127 from being sign-extended
    // into the hash. Case matters, and the cast to int can make the result negative.
    uint32_t h = 2166136261u;
    for (unsigned char c : name) h = (h ^ c) * 16777619u;
    return static_cast<int>(h);
}

// Clearing prepared_ resets more than the state: the next Prepare also puts the parameters back to
// their defaults, so values set while disabled are lost unless keepAnimatorStateOnDisable is on.
void Animator::OnEnable() {
    // Re-enabling starts over unless asked to keep the state.
    if (!keepAnimatorStateOnDisable) prepared_ = false;
    Enlist(g_animators, this, slot_);
}

void Animator::OnDisable() { Delist(g_animators, slot_); }

void Animator::Rebind() { prepared_ = false; }

// Const because the getters call it too; what it rebuilds is runtime data. Parameters are
// recreated from their definitions, which drops those added by setters, and the default state is
// entered at time 0. Without states current_ stays -1, which Update treats as nothing to play.
void Animator::Prepare() const {
    if (prepared_) return;
    prepared_ = true;
    params_.clear();
    for (auto& p : parameters) {
        Param q{p.name, StringToHash(p.name), p.type};
        q.f = p.defaultFloat;
        q.i = p.defaultInt;
        q.b = p.defaultBool;
        params_.push_back(std::move(q));
    }
    // Events filled in by code haven't passed through Reflect and may be unsorted, so they are
    // sorted here as well.
    for (auto& s : const_cast<Animator*>(this)->states) detail::SortEvents(s.events);
    current_ = -1;
    time_ = 0;
    fresh_ = true;
    ++serial_;
    if (!states.empty()) {
        int d = defaultState.empty() ? 0 : FindState(defaultState);
        if (d < 0) {
            Debug::LogWarning("Animator: default state '" + defaultState + "' not found on " + name());
            d = 0;
        }
        current_ = d;
    }
}

// Preparing first matters: otherwise a value set before the first Update would be overwritten by
// the defaults when Prepare ran later. The returned pointer goes stale once params_ grows or is
// rebuilt.
Animator::Param* Animator::FindParam(const std::string& n) {
    Prepare();
    for (auto& p : params_)
        if (p.name == n) return &p;
    return nullptr;
}
const Animator::Param* Animator::FindParam(const std::string& n) const {
    Prepare();
    for (auto& p : params_)
        if (p.name == n) return &p;
    return nullptr;
}
Animator::Param* Animator::FindParam(int hash) {
    Prepare();
    for (auto& p : params_)
        if (p.hash == hash) return &p;
    return nullptr;
}
Animator::Param& Animator::Touch(const std::string& n, AnimatorControllerParameterType type) {
    // An existing parameter keeps its own type whichever setter is used: SetInteger on a Float
    // parameter writes i, while ConditionHolds compares f. A missing one is created with the
    // setter's type.
    if (Param* p = FindParam(n)) return *p;
    params_.push_back(Param{n, StringToHash(n), type});
    return params_.back();
}

void Animator::SetBool(const std::string& n, bool v) { Touch(n, AnimatorControllerParameterType::Bool).b = v; }
bool Animator::GetBool(const std::string& n) const {
    const Param* p = FindParam(n);
    return p && p->b;
}
void Animator::SetInteger(const std::string& n, int v) { Touch(n, AnimatorControllerParameterType::Int).i = v; }
int Animator::GetInteger(const std::string& n) const {
    const Param* p = FindParam(n);
    return p ? p->i : 0;
}
void Animator::SetFloat(const std::string& n, float v) { Touch(n, AnimatorControllerParameterType::Float).f = v; }
float Animator::GetFloat(const std::string& n) const {
    const Param* p = FindParam(n);
    return p ? p->f : 0;
}
// The trigger doesn't expire with time: it stays set until a transition that uses it is taken, it
// is reset, or the parameters are rebuilt.
void Animator::SetTrigger(const std::string& n) { Touch(n, AnimatorControllerParameterType::Trigger).b = true; }
void Animator::ResetTrigger(const std::string& n) {
    if (Param* p = FindParam(n)) p->b = false;
}
bool Animator::HasParameter(const std::string& n) const { return FindParam(n) != nullptr; }

// The hash forms can't create a parameter, having no name to give it, so an unknown hash is
// ignored.
void Animator::SetBool(int h, bool v) {
    if (Param* p = FindParam(h)) p->b = v;
}
void Animator::SetInteger(int h, int v) {
    if (Param* p = FindParam(h)) p->i = v;
}
void Animator::SetFloat(int h, float v) {
    if (Param* p = FindParam(h)) p->f = v;
}
void Animator::SetTrigger(int h) {
    if (Param* p = FindParam(h)) p->b = true;
}
void Animator::ResetTrigger(int h) {
    if (Param* p = FindParam(h)) p->b = false;
}

int Animator::FindState(const std::string& n) const {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == n) return static_cast<int>(i);
    static const std::string kLayer = "Base Layer.";
    if (n.compare(0, kLayer.size(), kLayer) == 0) return FindState(n.substr(kLayer.size()));
    return -1;
}
int Animator::FindState(int hash) const {
    for (size_t i = 0; i < states.size(); ++i)
        if (StringToHash(states[i].name) == hash || StringToHash("Base Layer." + states[i].name) == hash)
            return static_cast<int>(i);
    return -1;
}
bool Animator::HasState(int /*layer*/, int hash) const { return FindState(hash) >= 0; }

// Common entry for plays and transitions. fresh_ lets the next Update fire events sitting exactly
// at the entry time, and the new serial_ makes an Update in progress stop working on the old
// state.
void Animator::Enter(int state, double time) {
    current_ = state;
    time_ = time;
    fresh_ = true;
    ++serial_;
}

void Animator::Play(const std::string& stateName, int layer, float normalizedTime) {
    Prepare();
    int s = FindState(stateName);
    if (s < 0) {
        Debug::LogWarning("Animator.Play: state '" + stateName + "' not found on " + name());
        return;
    }
    Play(StringToHash(states[static_cast<size_t>(s)].name), layer, normalizedTime);
}

void Animator::Play(int stateHash, int /*layer*/, float normalizedTime) {
    Prepare();
    int s = FindState(stateHash);
    if (s < 0) {
        Debug::LogWarning("Animator.Play: no state with hash " + std::to_string(stateHash) + " on " + name());
        return;
    }
    // Negative infinity acts as \"no start time given\": the current state then runs on
    // undisturbed, while another state starts at 0. An explicit 0 restarts the current state.
    if (std::isinf(normalizedTime) && normalizedTime < 0) {
        if (s == current_) return;
        normalizedTime = 0;
    }
    Enter(s, double(normalizedTime) * states[static_cast<size_t>(s)].length);
}

void Animator::PlayInFixedTime(const std::string& stateName, int layer, float fixedTime) {
    Prepare();
    int s = FindState(stateName);
    if (s < 0) {
        Play(stateName, layer, 0);  // logs
        return;
    }
    Enter(s, fixedTime);
}

// The fade length is ignored: the new state takes over at once.
void Animator::CrossFade(const std::string& stateName, float, int layer, float normalizedTime) {
    Play(stateName, layer, normalizedTime);
}
void Animator::CrossFadeInFixedTime(const std::string& stateName, float, int layer, float fixedTime) {
    PlayInFixedTime(stateName, layer, fixedTime);
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int /*layer*/) const {
    Prepare();
    AnimatorStateInfo info;
    if (current_ < 0 || current_ >= static_cast<int>(states.size())) return info;
    const AnimatorStateDef& s = states[static_cast<size_t>(current_)];
    info.name = s.name;
    info.shortNameHash = StringToHash(s.name);
    // time_ isn't wrapped, so the whole part counts finished rounds: 5 seconds into a 2-second
    // state gives 2.5. A state without length reports 1.
    info.normalizedTime = s.length > 0 ? static_cast<float>(time_ / s.length) : 1.0f;
    info.speed = s.speed;
    info.speedMultiplier = speed;
    // The time one round takes at the state's own speed: length 2 at speed 2 gives 1. The
    // animator's speed is reported separately, and speed 0 keeps the plain length to avoid a
    // division by zero.
    info.length = s.speed != 0 ? s.length / std::fabs(s.speed) : s.length;
    info.loop = s.loop;
    return info;
}

bool Animator::ConditionHolds(const AnimatorConditionDef& c) const {
    // A condition without a parameter passes, so a transition may leave its single condition
    // blank. An unknown parameter fails in every mode, IfNot and NotEqual included.
    if (c.parameter.empty()) return true;
    const Param* p = FindParam(c.parameter);
    if (!p) return false;
    const float value = p->type == AnimatorControllerParameterType::Float ? p->f : static_cast<float>(p->i);
    switch (c.mode) {
        case AnimatorConditionMode::If: return p->b;
        case AnimatorConditionMode::IfNot: return !p->b;
        case AnimatorConditionMode::Greater: return value > c.threshold;
        case AnimatorConditionMode::Less: return value < c.threshold;
        case AnimatorConditionMode::Equals: return value == c.threshold;
        case AnimatorConditionMode::NotEqual: return value != c.threshold;
    }
    return false;
}

// n0 and n1 are the normalised times before and after this step. Within a pass the first
// transition in list order whose checks hold wins, and at most one is taken per call.
bool Animator::TryTransitions(double n0, double n1) {
    const AnimatorStateDef& cur = states[static_cast<size_t>(current_)];
    // Any-state transitions are looked at first.
    for (int pass = 0; pass < 2; ++pass) {
        for (auto& t : transitions) {
            const bool any = IsAnyState(t.from);
            if ((pass == 0) != any) continue;
            if (!any && t.from != cur.name) continue;
            int to = FindState(t.to);
            // An any-state transition into the current state is skipped; otherwise a condition
            // that stays true would restart the state every frame.
            if (to < 0 || (any && to == current_)) continue;
            if (t.exitTime >= 0) {
                bool reached;
                // In a loop the exit point recurs each round and counts only in the step that
                // crosses it: with exitTime 0.75, going from 1.7 to 1.8 gives floor(1.05) = 1 >
                // floor(0.95) = 0. In the other case the point stays reached once passed, so the
                // conditions may come true later.
                if (cur.loop && t.exitTime < 1) reached = std::floor(n1 - t.exitTime) > std::floor(n0 - t.exitTime);
                else reached = n1 >= t.exitTime;
                if (!reached) continue;
            }
            if (!ConditionHolds(t.condition)) continue;
            bool all = true;
            for (auto& c : t.conditions) all = all && ConditionHolds(c);
            if (!all) continue;
            // A transition consumes the triggers it used.
            auto consume = [this](const AnimatorConditionDef& c) {
                if (c.parameter.empty()) return;
                Param* p = FindParam(c.parameter);
                if (p && p->type == AnimatorControllerParameterType::Trigger) p->b = false;
            };
            // Triggers are cleared only after every check has passed, so a transition that fails
            // leaves them set for another one.
            consume(t.condition);
            for (auto& c : t.conditions) consume(c);
            Enter(to, 0);
            return true;
        }
    }
    return false;
}

void Animator::Update(float deltaTime) {
    Prepare();
    if (current_ < 0 || current_ >= static_cast<int>(states.size())) return;
    const uint32_t serial = serial_;
    const AnimatorStateDef& st = states[static_cast<size_t>(current_)];
    const double t0 = time_;
    const double t1 = t0 + double(deltaTime) * speed * st.speed;
    time_ = t1;
    const bool includeStart = fresh_;
    // Cleared before the events go out, so that an Enter called by a receiver can set it again for
    // the new state.
    fresh_ = false;
    // When time runs backwards through a negative speed no events fire, but transitions are still
    // tried.
    if (t1 >= t0) {
        detail::FireClipEvents(gameObject(), st.events, st.length, st.loop, t0, t1, includeStart,
                               [this, serial] { return serial_ == serial && isActiveAndEnabled(); });
        if (serial_ != serial || !isActiveAndEnabled()) return;
    }
    const double len = st.length > 0 ? st.length : 1;
    TryTransitions(t0 / len, t1 / len);
}

void Animator::InstallSystem() {
    // The token remembers the registration, so a repeated call replaces the system instead of
    // adding a second one.
    static int token = 0;
    if (token) FrameLoop::RemoveSystem(token);
    token = FrameLoop::AddSystem(FramePhase::Animation,
                                 [] { Animator::StepAll(Time::deltaTime(), Time::unscaledDeltaTime()); }, 10);
}

void Animator::StepAll(float deltaTime, float unscaledDeltaTime) {
    ++g_stepDepth;
    // Players enabled during this pass start on the next one.
    for (size_t i = 0, n = g_animators.size(); i < n; ++i) {
        Animator* a = g_animators[i];
        if (!a || !a->isActiveAndEnabled()) continue;
        a->Update(a->updateMode == AnimatorUpdateMode::UnscaledTime ? unscaledDeltaTime : deltaTime);
    }
    for (size_t i = 0, n = g_animations.size(); i < n; ++i) {
        Animation* a = g_animations[i];
        if (!a || !a->isActiveAndEnabled()) continue;
        a->Step(deltaTime);
    }
    // Compacting waits for the outermost call, as a nested StepAll would otherwise move entries
    // beneath the outer loop. [A, null, B] becomes [A, B], and B's slot_ is rewritten from 2 to 1
    // so that Delist still hits the right entry.
    if (--g_stepDepth == 0) {
        auto compact = [](auto& list) {
            size_t w = 0;
            for (size_t r = 0; r < list.size(); ++r) {
                auto* a = list[r];
                if (!a) continue;
                a->slot_ = static_cast<int>(w);
                list[w++] = a;
            }
            list.resize(w);
        };
        compact(g_animators);
        compact(g_animations);
    }
}

// --- legacy animation ----------------------------------------------------------------------

void AnimationClipDef::Reflect(FieldVisitor& v) {
    v.Field("name", name);
    v.Field("length", length);
    v.Field("wrapMode", wrapMode);
    v.Field("events", events);
    if (v.reading()) detail::SortEvents(events);
}

Animation::Animation() = default;
Animation::~Animation() { Delist(g_animations, slot_); }

void Animation::Reflect(FieldVisitor& v) {
    v.Field("clips", clips);
    v.Field("clip", clip);
    v.Field("playAutomatically", playAutomatically);
    v.Field("wrapMode", wrapMode);
    if (v.reading()) prepared_ = false;
}

void Animation::Prepare() {
    if (prepared_ && states_.size() == clips.size()) return;
    prepared_ = true;
    states_.resize(clips.size());
    for (size_t i = 0; i < clips.size(); ++i) {
        detail::SortEvents(clips[i].events);
        AnimationState& s = states_[i];
        // A state whose name still matches the clip at its index keeps its time, speed and enabled
        // flag; any other starts afresh.
        if (s.name != clips[i].name) s = AnimationState{};
        s.name = clips[i].name;
        s.length = clips[i].length;
        s.wrapMode = clips[i].wrapMode;
    }
}

void Animation::OnEnable() {
    Enlist(g_animations, this, slot_);
    // A clip that was started before the component was enabled goes on instead of being replaced
    // by the default one.
    if (playAutomatically && !isPlaying()) Play();
}

void Animation::OnDisable() {
    Delist(g_animations, slot_);
    Stop();
}

void Animation::AddClip(const std::string& n, float length, WrapMode mode) {
    for (auto& c : clips)
        if (c.name == n) {
            // A clip that already exists keeps its events. Clearing prepared_ gets the new length
            // and mode copied into its state.
            c.length = length;
            c.wrapMode = mode;
            prepared_ = false;
            return;
        }
    AnimationClipDef c;
    c.name = n;
    c.length = length;
    c.wrapMode = mode;
    clips.push_back(std::move(c));
    prepared_ = false;
}

AnimationState* Animation::GetState(const std::string& n) {
    Prepare();
    for (auto& s : states_)
        if (s.name == n) return &s;
    return nullptr;
}

bool Animation::Play() {
    Prepare();
    if (!clip.empty()) return Play(clip);
    if (!clips.empty()) return Play(clips.front().name);
    return false;
}

bool Animation::Play(const std::string& n) {
    AnimationState* target = GetState(n);
    if (!target) {
        Debug::LogWarning("Animation.Play: clip '" + n + "' not found on " + name());
        return false;
    }
    for (auto& s : states_)
        if (&s != target) s.enabled = false, s.time = 0;
    // Playing a clip that already plays keeps its time.
    if (!target->enabled) target->time = 0;
    target->enabled = true;
    ++serial_;
    return true;
}

void Animation::Stop() {
    Prepare();
    for (auto& s : states_) s.enabled = false, s.time = 0;
    ++serial_;
}

void Animation::Stop(const std::string& n) {
    if (AnimationState* s = GetState(n)) s->enabled = false, s->time = 0;
    ++serial_;
}

void Animation::Rewind() {
    Prepare();
    // Clips that are playing stay enabled and go on from 0.
    for (auto& s : states_) s.time = 0;
}

bool Animation::isPlaying() const {
    for (auto& s : states_)
        if (s.enabled) return true;
    return false;
}

bool Animation::IsPlaying(const std::string& n) const {
    for (auto& s : states_)
        if (s.name == n) return s.enabled;
    return false;
}

WrapMode Animation::EffectiveWrap(const AnimationState& s) const {
    // The clip's own mode wins, then the player's; when both are Default the clip plays once.
    if (s.wrapMode != WrapMode::Default) return s.wrapMode;
    return wrapMode == WrapMode::Default ? WrapMode::Once : wrapMode;
}

void Animation::Step(float deltaTime) {
    Prepare();
    for (size_t i = 0; i < states_.size(); ++i) {
        if (!states_[i].enabled) continue;
        AnimationState& s = states_[i];
        const uint32_t serial = serial_;
        const WrapMode mode = EffectiveWrap(s);
        const bool loops = mode == WrapMode::Loop || mode == WrapMode::PingPong;
        const double t0 = s.time, t1 = t0 + double(deltaTime) * s.speed;
        s.time = static_cast<float>(t1);
        if (t1 >= t0)
            detail::FireClipEvents(gameObject(), clips[i].events, s.length, loops, t0, t1, t0 == 0,
                                   [this, serial] { return serial_ == serial && isActiveAndEnabled(); });
        // This comes before the end handling because a receiver may have started or stopped clips,
        // and finishing the clip here could undo that.
        if (serial_ != serial || i >= states_.size()) return;
        // The end is tested after the events, so an event at the full length still fires before
        // the clip stops. ClampForever stays enabled and is held at its length.
        if (!loops && s.time >= s.length) {
            if (mode == WrapMode::ClampForever) s.time = s.length;
            else s.enabled = false, s.time = 0;  // Once / Clamp stop and rewind at the end
        }
    }
}

}  // namespace engine
