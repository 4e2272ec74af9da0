#pragma once
// Tweens with the model of the C# tweening library the game code was written against:
// a handle to pooled shared state, chained setters, sequences, and global kill/query calls.
//
//     DOMove(transform(), {0, 2, 0}, 0.5f).SetEase(Ease::OutBack).OnComplete([this] { Land(); });
//     Sequence s = Tweens::Sequence();
//     s.Append(DOScale(t, 1.2f, 0.1f)).Append(DOScale(t, 1.0f, 0.1f)).AppendCallback([] { ... });
//
// Tweens advance in FramePhase::Animation (after routines, before LateUpdate). Start values are
// read when a tween starts (after its delay). A tween whose target object is destroyed dies
// silently (no callbacks). Callbacks may create and kill tweens, including the running one.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/anim/AnimationCurve.h"
#include "engine/anim/Ease.h"
#include "engine/math/Math.h"

namespace engine {

class Object;
class Transform;

enum class LoopType { Restart, Yoyo, Incremental };
enum class RotateMode { Fast, FastBeyond360 };

using TweenCallback = std::function<void()>;

namespace detail {
struct TweenState;
}

// The handle's queries and controls; every call on a dead (killed, recycled) tween is a no-op.
class TweenBase {
public:
    bool IsActive() const;    // not killed (a completed tween with autoKill off is still active)
    bool IsPlaying() const;   // active, started or waiting on its delay, not paused, not complete
    bool IsComplete() const;
    bool IsInitialized() const;  // started (past its delay at least once)
    float Elapsed(bool includeLoops = true) const;  // seconds played, without the delay
    float Duration(bool includeLoops = true) const;  // infinity for endless loops
    float Delay() const;
    int CompletedLoops() const;
    int Loops() const;

    void Pause();
    void Play();
    void TogglePause();
    // Back to the start (before the delay when includeDelay) and playing.
    void Restart(bool includeDelay = true);
    // Back to the start, paused.
    void Rewind(bool includeDelay = true);
    // Jumps to `to` seconds (loops included, delay excluded); callbacks up to there fire.
    void Goto(float to, bool andPlay = false);
    // Jumps to the end (no effect with endless loops); OnComplete, then killed when autoKill.
    void Complete();
    // OnKill runs; with `complete` the tween is completed first.
    void Kill(bool complete = false);

    explicit operator bool() const { return IsActive(); }
    friend bool operator==(const TweenBase& a, const TweenBase& b) { return a.s_ == b.s_ && a.gen_ == b.gen_; }

    detail::TweenState* state() const;  // null once dead

protected:
    TweenBase() = default;
    TweenBase(detail::TweenState* s);
    detail::TweenState* s_ = nullptr;
    uint32_t gen_ = 0;
};

namespace detail {
void TweenSetEase(TweenState*, Ease, float overshoot, float period);
void TweenSetEaseCurve(TweenState*, const AnimationCurve&);
void TweenSetDelay(TweenState*, float);
void TweenSetLoops(TweenState*, int, LoopType);
void TweenSetUpdate(TweenState*, bool ignoreTimeScale);
void TweenSetTarget(TweenState*, const Object*);
void TweenSetTargetKey(TweenState*, const void*);
void TweenSetId(TweenState*, std::string);
void TweenSetIntId(TweenState*, long long);
void TweenSetAutoKill(TweenState*, bool);
void TweenSetRelative(TweenState*, bool);
void TweenSetSpeedBased(TweenState*, bool);
void TweenSetTimeScale(TweenState*, float);
void TweenFrom(TweenState*, bool relative);
enum class CallbackSlot { Start, Play, Update, StepComplete, Complete, Kill, Pause, Rewind };
void TweenSetCallback(TweenState*, CallbackSlot, TweenCallback);
}  // namespace detail

// Chained setters, returning the handle's own type.
template <class Self>
class TweenSetters : public TweenBase {
public:
    // Default ease is OutQuad for tweens and Linear for sequences.
    Self& SetEase(Ease e, float overshoot = EaseFunctions::kDefaultOvershoot,
                  float period = EaseFunctions::kDefaultPeriod) {
        detail::TweenSetEase(state(), e, overshoot, period);
        return self();
    }
    Self& SetEase(const AnimationCurve& curve) { return Do(detail::TweenSetEaseCurve, curve); }
    // Before the first loop only.
    Self& SetDelay(float seconds) { return Do(detail::TweenSetDelay, seconds); }
    // Total number of plays (-1 endless).
    Self& SetLoops(int loops, LoopType type = LoopType::Restart) {
        detail::TweenSetLoops(state(), loops, type);
        return self();
    }
    // Unscaled time when true.
    Self& SetUpdate(bool ignoreTimeScale) { return Do(detail::TweenSetUpdate, ignoreTimeScale); }
    // An engine object target: Kill/IsTweening by target, and the tween dies with it.
    Self& SetTarget(const Object* target) { return Do(detail::TweenSetTarget, target); }
    // Any other key for Kill/IsTweening by target.
    Self& SetTarget(const void* key) { return Do(detail::TweenSetTargetKey, key); }
    Self& SetId(std::string id) { return Do(detail::TweenSetId, std::move(id)); }
    Self& SetId(const char* id) { return Do(detail::TweenSetId, std::string(id)); }
    Self& SetId(int id) { return Do(detail::TweenSetIntId, static_cast<long long>(id)); }
    Self& SetAutoKill(bool autoKill = true) { return Do(detail::TweenSetAutoKill, autoKill); }
    // The end value is an offset from the start value.
    Self& SetRelative(bool relative = true) { return Do(detail::TweenSetRelative, relative); }
    // The duration is read as units per second.
    Self& SetSpeedBased(bool speedBased = true) { return Do(detail::TweenSetSpeedBased, speedBased); }
    Self& SetTimeScale(float scale) { return Do(detail::TweenSetTimeScale, scale); }
    // Plays from the given value to the current one (applied at once). Tweens only.
    Self& From(bool relative = false) {
        detail::TweenFrom(state(), relative);
        return self();
    }

    Self& OnStart(TweenCallback cb) { return Cb(detail::CallbackSlot::Start, std::move(cb)); }
    Self& OnPlay(TweenCallback cb) { return Cb(detail::CallbackSlot::Play, std::move(cb)); }
    Self& OnPause(TweenCallback cb) { return Cb(detail::CallbackSlot::Pause, std::move(cb)); }
    Self& OnRewind(TweenCallback cb) { return Cb(detail::CallbackSlot::Rewind, std::move(cb)); }
    Self& OnUpdate(TweenCallback cb) { return Cb(detail::CallbackSlot::Update, std::move(cb)); }
    Self& OnStepComplete(TweenCallback cb) { return Cb(detail::CallbackSlot::StepComplete, std::move(cb)); }
    Self& OnComplete(TweenCallback cb) { return Cb(detail::CallbackSlot::Complete, std::move(cb)); }
    Self& OnKill(TweenCallback cb) { return Cb(detail::CallbackSlot::Kill, std::move(cb)); }

protected:
    using TweenBase::TweenBase;

private:
    Self& self() { return static_cast<Self&>(*this); }
    template <class F, class A>
    Self& Do(F f, A&& a) {
        f(state(), std::forward<A>(a));
        return self();
    }
    Self& Cb(detail::CallbackSlot slot, TweenCallback cb) {
        detail::TweenSetCallback(state(), slot, std::move(cb));
        return self();
    }
};

class Tween final : public TweenSetters<Tween> {
public:
    Tween() = default;
    explicit Tween(detail::TweenState* s) : TweenSetters<Tween>(s) {}
};

class Sequence final : public TweenSetters<Sequence> {
public:
    Sequence() = default;
    explicit Sequence(detail::TweenState* s) : TweenSetters<Sequence>(s) {}
    operator Tween() const { return Tween(state()); }

    // A sequence can be built until it starts; a tween can be in one sequence only,
    // and it leaves the global update (the sequence drives it).
    Sequence& Append(const TweenBase& t);
    // At the start time of the last appended or joined tween.
    Sequence& Join(const TweenBase& t);
    Sequence& Prepend(const TweenBase& t);
    Sequence& Insert(float atPosition, const TweenBase& t);
    Sequence& AppendInterval(float seconds);
    Sequence& PrependInterval(float seconds);
    Sequence& AppendCallback(TweenCallback cb);
    Sequence& PrependCallback(TweenCallback cb);
    Sequence& InsertCallback(float atPosition, TweenCallback cb);
};

// Value kinds a generic tween can drive.
template <class T>
concept TweenValueType = std::is_same_v<T, float> || std::is_same_v<T, int> || std::is_same_v<T, Vector2> ||
                         std::is_same_v<T, Vector3> || std::is_same_v<T, Vector4> || std::is_same_v<T, Color>;

namespace detail {
struct TweenValue {
    float v[4] = {0, 0, 0, 0};
};
enum class ValueKind : uint8_t { None, Float, Int, Vector2, Vector3, Vector4, Color, Euler };
using ValueGetter = std::function<TweenValue()>;
using ValueSetter = std::function<void(const TweenValue&)>;
TweenState* NewTweener(ValueKind kind, ValueGetter get, ValueSetter set, const TweenValue& end, float duration);

template <class T> constexpr ValueKind KindOf();
template <> constexpr ValueKind KindOf<float>() { return ValueKind::Float; }
template <> constexpr ValueKind KindOf<int>() { return ValueKind::Int; }
template <> constexpr ValueKind KindOf<Vector2>() { return ValueKind::Vector2; }
template <> constexpr ValueKind KindOf<Vector3>() { return ValueKind::Vector3; }
template <> constexpr ValueKind KindOf<Vector4>() { return ValueKind::Vector4; }
template <> constexpr ValueKind KindOf<Color>() { return ValueKind::Color; }

inline TweenValue Pack(float f) { return {{f, 0, 0, 0}}; }
inline TweenValue Pack(int i) { return {{static_cast<float>(i), 0, 0, 0}}; }
inline TweenValue Pack(Vector2 a) { return {{a.x, a.y, 0, 0}}; }
inline TweenValue Pack(Vector3 a) { return {{a.x, a.y, a.z, 0}}; }
inline TweenValue Pack(Vector4 a) { return {{a.x, a.y, a.z, a.w}}; }
inline TweenValue Pack(Color c) { return {{c.r, c.g, c.b, c.a}}; }
template <class T> T Unpack(const TweenValue& v);
template <> inline float Unpack<float>(const TweenValue& v) { return v.v[0]; }
template <> inline int Unpack<int>(const TweenValue& v) { return static_cast<int>(v.v[0]); }  // rounded already
template <> inline Vector2 Unpack<Vector2>(const TweenValue& v) { return {v.v[0], v.v[1]}; }
template <> inline Vector3 Unpack<Vector3>(const TweenValue& v) { return {v.v[0], v.v[1], v.v[2]}; }
template <> inline Vector4 Unpack<Vector4>(const TweenValue& v) { return {v.v[0], v.v[1], v.v[2], v.v[3]}; }
template <> inline Color Unpack<Color>(const TweenValue& v) { return {v.v[0], v.v[1], v.v[2], v.v[3]}; }
}  // namespace detail

// A tween of anything through a getter and a setter (anchored positions, alpha, colours, fields).
template <TweenValueType T, class Getter, class Setter>
Tween To(Getter getter, Setter setter, T endValue, float duration) {
    return Tween(detail::NewTweener(
        detail::KindOf<T>(), [g = std::move(getter)]() { return detail::Pack(static_cast<T>(g())); },
        [s = std::move(setter)](const detail::TweenValue& v) { s(detail::Unpack<T>(v)); }, detail::Pack(endValue),
        duration));
}
// Only the alpha of a colour (fades of images, texts, canvas groups through their colour).
template <class Getter, class Setter>
Tween ToAlpha(Getter getter, Setter setter, float endAlpha, float duration) {
    Tween t = To<float>([g = getter]() { return static_cast<Color>(g()).a; },
                        [g = getter, s = std::move(setter)](float a) {
                            Color c = g();
                            c.a = a;
                            s(c);
                        },
                        endAlpha, duration);
    return t;
}

// Transform tweens; the transform is the target.
Tween DOMove(Transform* t, Vector3 endValue, float duration, bool snapping = false);
Tween DOMoveX(Transform* t, float endValue, float duration, bool snapping = false);
Tween DOMoveY(Transform* t, float endValue, float duration, bool snapping = false);
Tween DOMoveZ(Transform* t, float endValue, float duration, bool snapping = false);
Tween DOLocalMove(Transform* t, Vector3 endValue, float duration, bool snapping = false);
Tween DOLocalMoveX(Transform* t, float endValue, float duration, bool snapping = false);
Tween DOLocalMoveY(Transform* t, float endValue, float duration, bool snapping = false);
Tween DOLocalMoveZ(Transform* t, float endValue, float duration, bool snapping = false);
Tween DOScale(Transform* t, Vector3 endValue, float duration);
Tween DOScale(Transform* t, float endValue, float duration);
Tween DOScaleX(Transform* t, float endValue, float duration);
Tween DOScaleY(Transform* t, float endValue, float duration);
Tween DOScaleZ(Transform* t, float endValue, float duration);
// Euler angles in degrees. Fast takes the shortest way on each axis.
Tween DORotate(Transform* t, Vector3 endEuler, float duration, RotateMode mode = RotateMode::Fast);
Tween DOLocalRotate(Transform* t, Vector3 endEuler, float duration, RotateMode mode = RotateMode::Fast);
// Kills the tweens of this target.
int DOKill(const Object* target, bool complete = false);

namespace DOVirtual {
Tween Float(float from, float to, float duration, std::function<void(float)> onUpdate);
Tween Int(int from, int to, float duration, std::function<void(int)> onUpdate);
// `callback` runs once the delay is over (on each loop with SetLoops).
Tween DelayedCall(float delay, TweenCallback callback, bool ignoreTimeScale = true);
// The eased value of `from`..`to` at `lifetimePercentage` (0..1).
float EasedValue(float from, float to, float lifetimePercentage, Ease ease,
                 float overshoot = EaseFunctions::kDefaultOvershoot);
}  // namespace DOVirtual

// The global tween manager.
class Tweens {
public:
    static engine::Sequence Sequence();

    // Each returns the number of tweens it touched (sequenced tweens are driven by their sequence).
    static int KillAll(bool complete = false);
    static int Kill(const Object* target, bool complete = false);
    static int Kill(const void* targetKey, bool complete = false);
    static int Kill(const std::string& id, bool complete = false);
    static int Kill(const char* id, bool complete = false) { return Kill(std::string(id), complete); }
    static int Kill(int id, bool complete = false);
    static int Complete(const Object* target);
    static int Pause(const Object* target);
    static int Play(const Object* target);
    static int PauseAll();
    static int PlayAll();
    static bool IsTweening(const Object* target, bool alsoCheckIfIsPlaying = false);
    static bool IsTweening(const void* targetKey, bool alsoCheckIfIsPlaying = false);
    static bool IsTweening(const std::string& id, bool alsoCheckIfIsPlaying = false);
    static int TotalActiveTweens();
    static int TotalPlayingTweens();

    // Global settings.
    static inline float timeScale = 1.0f;
    static inline Ease defaultEase = Ease::OutQuad;
    static inline bool defaultAutoKill = true;
    static inline LoopType defaultLoopType = LoopType::Restart;

    // Advances every tween; the frame loop calls it with the frame's deltas.
    static void Update(float deltaTime, float unscaledDeltaTime);
    // Adds the frame-loop system (again after FrameLoop::ResetSystems).
    static void Install();
    // Kills everything without callbacks and restores the settings (tests, shutdown).
    static void Reset();
    // Pooled states, free or in use (for checking that the pool stops growing).
    static int PoolSize();
};

}  // namespace engine
