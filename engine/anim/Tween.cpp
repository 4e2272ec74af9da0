/*
 * Animates values over time, alone or nested in sequences, using pooled state records that callers
 * reach through generation-checked handles. Each frame Tweens::Update passes time to Step, which
 * uses up the delay, lets Startup fix the start value and gives the new position to GotoInternal.
 * That writes the value, or has ApplySequence drive the children, and then fires callbacks.
 * Killing only marks a record; Sweep recycles it later, when no update or callback is running.
 * Since a callback may kill its own tween, code must check for that after each one.
 */
#include "engine/anim/Tween.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/resources/Reflect.h"
#include "engine/runtime/FrameLoop.h"

namespace engine {

namespace detail {

// One entry of a sequence's timeline. A null tween marks a callback entry, which takes no time.
struct SeqItem {
    double start = 0;
    double span = 0;  // delay + duration * loops of a tween, 0 for a callback
    TweenState* tween = nullptr;
    TweenCallback callback;
};

// Everything about one tween or sequence. Both share this record: a tweener uses the value fields,
// a sequence uses items, and the timing and callback fields serve both.
struct TweenState {
    // Starts at 1 and skips 0 on wrap-around, because a handle made from a null state stores 0.
    uint32_t generation = 1;
    bool inUse = false;
    bool killed = false;
    bool isSequence = false;
    bool playing = true;
    bool complete = false;
    bool started = false;
    // Kept apart from the position, so restarting or looping does not fire OnStart a second time.
    bool startFired = false;
    bool autoKill = true;
    bool ignoreTimeScale = false;
    bool relative = false;
    bool speedBased = false;
    bool snapping = false;
    // Set once TweenFrom has fixed start, end and change; Startup then must not read the getter
    // again.
    bool fromApplied = false;
    bool fastRotation = true;
    bool inActiveList = false;
    // Makes RunTimeline include callbacks lying exactly on the starting position, which it
    // otherwise treats as already fired.
    bool seqFresh = true;  // nothing of this cycle ran yet (callbacks at its start still due)
    TweenState* parent = nullptr;

    ValueKind kind = ValueKind::None;
    Ease ease = Ease::OutQuad;
    float overshoot = EaseFunctions::kDefaultOvershoot;
    float period = EaseFunctions::kDefaultPeriod;
    std::shared_ptr<const AnimationCurve> curve;

    // Seconds of one loop. For a speed-based tween it holds units per second until Startup
    // converts it.
    double duration = 0;
    double delay = 0;
    double elapsedDelay = 0;
    double elapsed = 0;  // position with loops, without the delay
    double seqLocal = -1;  // position inside the parent sequence at the last drive, -1 never driven
    int loops = 1;
    int completedLoops = 0;
    LoopType loopType = LoopType::Restart;
    float timeScale = 1;

    // Before the start, end holds the requested target, or an offset if relative. Startup fills in
    // the other two unless TweenFrom already did.
    TweenValue start, end, change;
    ValueGetter getter;
    ValueSetter setter;

    TweenCallback onStart, onPlay, onPause, onRewind, onUpdate, onStepComplete, onComplete, onKill;

    const void* target = nullptr;
    // Shared record of the target's life, which can still be asked after the target itself is
    // gone. It is null for plain keys, and those never count as dead.
    std::shared_ptr<Life> targetLife;
    std::string id;
    long long intId = 0;
    bool hasId = false, hasIntId = false;

    std::vector<SeqItem> items;
    double lastAppendStart = 0;

    bool TargetDead() const { return targetLife && !targetLife->alive; }
    // An endless tween has an infinite total, so position checks against the total need no special
    // case.
    double TotalDuration() const {
        return loops < 0 ? std::numeric_limits<double>::infinity() : duration * loops;
    }
};

}  // namespace detail

using detail::SeqItem;
using detail::TweenState;
using detail::TweenValue;
using detail::ValueKind;

namespace {

const bool kLoopNames = RegisterEnumNames<LoopType>(
    {{"Restart", LoopType::Restart}, {"Yoyo", LoopType::Yoyo}, {"Incremental", LoopType::Incremental}});
const bool kRotateNames =
    RegisterEnumNames<RotateMode>({{"Fast", RotateMode::Fast}, {"FastBeyond360", RotateMode::FastBeyond360}});

// Slots are never freed, so a handle's pointer stays valid; the generation tells stale handles apart.
std::vector<std::unique_ptr<TweenState>> g_pool;
// Recycled slots ready for reuse. g_active holds the running records, plus killed ones and newly
// adopted children until the next Sweep.
std::vector<TweenState*> g_free;
std::vector<TweenState*> g_active;
// Above zero while an update pass or a callback runs. Sweep must wait for zero, because callers
// further up the stack still hold raw state pointers.
int g_updateDepth = 0;

// None yields 0, so the per-component loops do nothing for a plain interval.
int ComponentCount(ValueKind k) {
    switch (k) {
        case ValueKind::Float:
        case ValueKind::Int: return 1;
        case ValueKind::Vector2: return 2;
        case ValueKind::Vector3:
        case ValueKind::Euler: return 3;
        case ValueKind::Vector4:
        case ValueKind::Color: return 4;
        default: return 0;
    }
}

TweenState* Alive(TweenState* s) { return (s && s->inUse && !s->killed) ? s : nullptr; }

// Takes a slot from the free list or grows the pool, then applies the current defaults. A sequence
// gets a linear ease instead of the default one, so its timeline is not warped unless asked for.
TweenState* NewState(bool sequence) {
    TweenState* s;
    if (!g_free.empty()) {
        s = g_free.back();
        g_free.pop_back();
    } else {
        g_pool.push_back(std::make_unique<TweenState>());
        s = g_pool.back().get();
        // Room for every state to come back: recycling never grows the free list.
        g_free.reserve(g_pool.capacity());
    }
    s->inUse = true;
    s->isSequence = sequence;
    s->ease = sequence ? Ease::Linear : Tweens::defaultEase;
    s->autoKill = Tweens::defaultAutoKill;
    s->loopType = Tweens::defaultLoopType;
    s->inActiveList = true;
    g_active.push_back(s);
    return s;
}

// Returns a slot and, first, those of its children to the free list. Destroying and rebuilding the
// record in place resets every field and releases captured callbacks, while the address stays the
// same. The raised generation turns existing handles stale.
void Recycle(TweenState* s) {
    for (auto& it : s->items)
        if (it.tween) Recycle(it.tween);
    const uint32_t nextGen = s->generation + 1;
    std::vector<SeqItem> items = std::move(s->items);
    items.clear();
    TweenState& st = *s;
    st.~TweenState();
    new (&st) TweenState();
    st.generation = nextGen == 0 ? 1 : nextGen;
    st.items = std::move(items);  // keeps its capacity for the next sequence
    g_free.push_back(s);
}

// Recycling waits while a callback runs (a callback may reset the manager).
bool Fire(TweenState* s, const TweenCallback& cb) {
    if (cb) {
        ++g_updateDepth;
        cb();
        --g_updateDepth;
    }
    return !s->killed;
}

// Flags a tween and its children as dead without freeing anything. The flag is set before OnKill
// runs, so a Kill from inside that callback returns at once. Children never get their own OnKill
// this way.
void MarkKilled(TweenState* s, bool callOnKill) {
    if (s->killed) return;
    s->killed = true;
    s->playing = false;
    for (auto& it : s->items)
        if (it.tween) MarkKilled(it.tween, false);
    if (callOnKill) Fire(s, s->onKill);
}

// Writes the value for position pos within the given loop. Odd Yoyo loops read time backwards.
// Incremental loops move the base by one full change per loop: start 0, change 10, loop 2 at eased
// 0.5 gives 20 + 5 = 25.
void ApplyTweener(TweenState* s, int cycle, double pos) {
    if (!s->setter || s->TargetDead()) return;
    double t = pos;
    if (s->loopType == LoopType::Yoyo && (cycle & 1)) t = s->duration - pos;
    const float ft = static_cast<float>(t), fd = static_cast<float>(s->duration);
    float e = (s->ease == Ease::Custom && s->curve) ? EaseFunctions::Evaluate(*s->curve, ft, fd)
                                                    : EaseFunctions::Evaluate(s->ease, ft, fd, s->overshoot, s->period);
    TweenValue v;
    const int n = ComponentCount(s->kind);
    const float inc = s->loopType == LoopType::Incremental ? static_cast<float>(cycle) : 0.0f;
    for (int i = 0; i < n; ++i) {
        float base = s->start.v[i] + s->change.v[i] * inc;
        v.v[i] = base + s->change.v[i] * e;
        // Rounding comes last, after easing and loop offset, so the errors do not add up over
        // time.
        if (s->kind == ValueKind::Int || s->snapping) v.v[i] = std::nearbyint(v.v[i]);
    }
    s->setter(v);
}

void GotoInternal(TweenState* s, double to, bool callbacks);

// Puts every started child back at its start, last first, without callbacks.
void RewindChildren(TweenState* seq) {
    for (auto it = seq->items.rbegin(); it != seq->items.rend(); ++it) {
        TweenState* c = it->tween;
        if (!c || !c->started) continue;
        if (c->isSequence) RewindChildren(c);
        else GotoInternal(c, 0, false);
        c->elapsed = 0;
        c->completedLoops = 0;
        c->complete = false;
        // Clears the remembered position, so that DriveChild does not take the next drive for a
        // repeat and skip it.
        c->seqLocal = -1;
    }
    seq->seqFresh = true;
}

// Fixes the start value and the change once, when the tween first runs rather than when it is
// made. A tween with a delay or a later place in a sequence thus starts from the value its
// property has by then.
bool Startup(TweenState* s) {
    if (s->started) return true;
    s->started = true;
    if (!s->isSequence && s->kind != ValueKind::None) {
        if (!s->fromApplied) {
            if (s->getter && !s->TargetDead()) s->start = s->getter();
            const int n = ComponentCount(s->kind);
            for (int i = 0; i < n; ++i) {
                // A relative target becomes absolute here: start 3 and end 2 make end 5 and change
                // 2.
                if (s->relative) s->end.v[i] += s->start.v[i];
                s->change.v[i] = s->end.v[i] - s->start.v[i];
            }
        }
        // Takes the shorter way round: from 10 to 350 degrees the change is 340, which becomes
        // -20. FastBeyond360 skips this and keeps full turns.
        if (s->kind == ValueKind::Euler && s->fastRotation) {
            for (int i = 0; i < 3; ++i) {
                float c = std::fmod(s->change.v[i], 360.0f);
                if (c > 180) c -= 360;
                else if (c < -180) c += 360;
                s->change.v[i] = c;
            }
        }
        // Must follow the angle wrapping, so the distance is the one really travelled. A distance
        // of 10 at a duration field of 5 units per second lasts 2 seconds.
        if (s->speedBased) {
            const int n = ComponentCount(s->kind);
            double dist = 0;
            for (int i = 0; i < n; ++i) dist += double(s->change.v[i]) * s->change.v[i];
            dist = n == 1 ? std::fabs(s->change.v[0]) : std::sqrt(dist);
            s->duration = s->duration > 0 ? dist / s->duration : 0;
        }
    }
    // An endless loop of no length could never advance or complete, so it is played once.
    if (s->duration <= 0 && s->loops < 0) s->loops = 1;
    return true;
}

// Drives one child of a sequence to `local` seconds of its slot (its delay included).
void DriveChild(TweenState* c, double local) {
    if (c->killed || c->seqLocal == local) return;
    c->seqLocal = local;
    double t = local - c->delay;
    // Still inside the child's delay. One that had already started, as when the timeline runs
    // backwards, is put back to its start value.
    if (t < 0) {
        if (c->started) GotoInternal(c, 0, true);
        return;
    }
    if (!c->started) {
        Startup(c);
        if (!c->startFired) {
            c->startFired = true;
            if (!Fire(c, c->onStart)) return;
        }
    }
    GotoInternal(c, t, true);
}

// Runs a sequence's timeline from `from` to `to` (either direction) inside one cycle.
void RunTimeline(TweenState* s, double from, double to, bool includeFrom) {
    const uint32_t gen = s->generation;
    auto gone = [&] { return s->killed || s->generation != gen; };
    if (to >= from) {
        for (size_t i = 0; i < s->items.size(); ++i) {
            SeqItem& it = s->items[i];
            // Items are sorted by start, so nothing after this one has begun either.
            if (it.start > to) break;
            if (!it.tween) {
                if (it.start > from || (includeFrom && it.start == from)) {
                    Fire(s, it.callback);
                    if (gone()) return;
                }
                continue;
            }
            // Clamping lands a passed child exactly on its end: with start 1 and span 2, to = 2.5
            // gives 1.5 and to = 5 gives 2.
            double local = std::clamp(to - it.start, 0.0, it.span);
            if (it.start + it.span < from && it.tween->seqLocal == it.span) continue;
            DriveChild(it.tween, local);
            if (gone()) return;
        }
    } else {
        // Backwards, items run last to first, and a callback counts in [to, from). One sitting at
        // the turning point of a Yoyo loop therefore fires once, not twice.
        for (size_t i = s->items.size(); i-- > 0;) {
            if (i >= s->items.size()) continue;
            SeqItem& it = s->items[i];
            if (it.start > from) continue;
            if (!it.tween) {
                if (it.start >= to && it.start < from) {
                    Fire(s, it.callback);
                    if (gone()) return;
                }
                continue;
            }
            double local = std::clamp(to - it.start, 0.0, it.span);
            DriveChild(it.tween, local);
            if (gone()) return;
        }
    }
}

// Converts a position in a loop to a place on the timeline, mirrored on odd Yoyo loops and then
// eased. An overshooting ease may return a place before 0 or past the duration; RunTimeline clamps
// it for each child.
double SeqTimeline(TweenState* s, int cycle, double pos) {
    double tl = (s->loopType == LoopType::Yoyo && (cycle & 1)) ? s->duration - pos : pos;
    if (s->ease != Ease::Linear && s->duration > 0) {
        const float ft = static_cast<float>(tl), fd = static_cast<float>(s->duration);
        float e = (s->ease == Ease::Custom && s->curve)
                      ? EaseFunctions::Evaluate(*s->curve, ft, fd)
                      : EaseFunctions::Evaluate(s->ease, ft, fd, s->overshoot, s->period);
        tl = e * s->duration;
    }
    return tl;
}

// Splits a position into loop index and time inside that loop. With 3 loops of 2 seconds, 4 gives
// loop 2 at 0, but 6 gives loop 2 at 2: the very end belongs to the last loop, or the tween would
// finish on its start value.
void Decompose(const TweenState* s, double full, int& cycle, double& pos) {
    const bool done = s->loops >= 0 && full >= s->TotalDuration();
    if (s->duration <= 0) {
        cycle = done ? std::max(0, s->loops - 1) : 0;
        // Position 0 of a zero-length tween still gives the end value, since the ease functions
        // return 1 when the duration is 0.
        pos = 0;
    } else if (done) {
        cycle = std::max(0, s->loops - 1);
        pos = s->duration;
    } else {
        cycle = static_cast<int>(std::floor(full / s->duration));
        pos = full - cycle * s->duration;
    }
}

// Plays the timeline from one position to another, loop by loop. With a duration of 2, going from
// 1.5 to 4.5 runs 1.5 to 2 in loop 0, all of loop 1 and 0 to 0.5 in loop 2.
void ApplySequence(TweenState* s, double prev, double to) {
    const uint32_t gen = s->generation;
    auto gone = [&] { return s->killed || s->generation != gen; };
    if (to < prev) {
        // Backwards jumps (Goto): start over silently, then play forward.
        RewindChildren(s);
        prev = 0;
    }
    int c0, c1;
    double p0, p1;
    Decompose(s, prev, c0, p0);
    Decompose(s, to, c1, p1);
    // Everything sits at 0 here, so seqFresh alone decides whether the callbacks are due.
    if (s->duration <= 0) {
        RunTimeline(s, 0, 0, s->seqFresh);
        s->seqFresh = false;
        return;
    }
    // Never spin through more than a bounded number of cycles in one step.
    if (c1 - c0 > 1000) c0 = c1 - 1000, p0 = 0;
    for (int c = c0;; ++c) {
        const double from = c == c0 ? p0 : 0;
        const double until = c == c1 ? p1 : s->duration;
        if (c > c0) {
            // Other loop types begin again at 0, so the children must go back first, which also
            // makes callbacks at 0 due again. A Yoyo loop simply continues from where the last one
            // ended.
            if (s->loopType != LoopType::Yoyo) RewindChildren(s);
        }
        const bool include = s->seqFresh;
        s->seqFresh = false;
        RunTimeline(s, SeqTimeline(s, c, from), SeqTimeline(s, c, until), include);
        if (gone() || c >= c1) return;
    }
}

// Counts finished loops, unlike the loop index from Decompose: for 3 loops of 2 seconds, 5 gives 2
// and 6 gives 3.
int CompletedLoopsAt(const TweenState* s, double full) {
    if (s->loops >= 0 && full >= s->TotalDuration()) return s->loops;
    if (s->duration <= 0) return 0;
    return static_cast<int>(std::floor(full / s->duration));
}

// The one place where a tween's position changes in play. It clamps and stores the position,
// applies it, then fires OnUpdate, OnStepComplete once per loop finished, OnComplete and, with
// autoKill, OnKill. The position is stored first, so callbacks already see the new one. With
// callbacks off, a sequence goes back to its start whatever `to` says.
void GotoInternal(TweenState* s, double to, bool callbacks) {
    const double total = s->TotalDuration();
    if (to < 0) to = 0;
    if (to > total) to = total;
    const double prev = s->elapsed;
    const int prevLoops = CompletedLoopsAt(s, prev);
    s->elapsed = to;
    const bool nowComplete = s->loops >= 0 && to >= total;
    s->completedLoops = CompletedLoopsAt(s, to);

    if (s->isSequence) {
        if (callbacks) ApplySequence(s, prev, to);
        else {
            // Silent moves only ever go back to the start.
            RewindChildren(s);
        }
    } else {
        int cycle;
        double pos;
        Decompose(s, to, cycle, pos);
        ApplyTweener(s, cycle, pos);
    }
    if (!callbacks) {
        s->complete = nowComplete;
        return;
    }
    if (s->killed) return;
    if (!Fire(s, s->onUpdate)) return;
    for (int i = prevLoops; i < s->completedLoops; ++i)
        if (!Fire(s, s->onStepComplete)) return;
    const bool wasComplete = s->complete;
    s->complete = nowComplete;
    // Fires only on the change to complete, so moving a finished tween to its end again stays
    // silent. Children are neither stopped nor auto-killed, because their sequence may rewind and
    // replay them.
    if (nowComplete && !wasComplete) {
        if (!s->parent) s->playing = false;
        if (!Fire(s, s->onComplete)) return;
        if (s->autoKill && !s->parent) MarkKilled(s, true);
    }
}

// Advances a top-level tween by one frame. The time scale applies to the delay as well as to the
// motion.
void Step(TweenState* s, double dt) {
    if (!s->playing || s->killed || s->complete) return;
    dt *= s->timeScale;
    if (s->elapsedDelay < s->delay) {
        s->elapsedDelay += dt;
        if (s->elapsedDelay < s->delay) return;
        // Time left over from the delay goes into the motion: with delay 1, 0.9 already waited and
        // a step of 0.3, the tween moves by 0.2.
        dt = s->elapsedDelay - s->delay;
        s->elapsedDelay = s->delay;
    }
    if (!s->started) {
        Startup(s);
        if (!s->startFired) {
            s->startFired = true;
            if (!Fire(s, s->onStart)) return;
            if (!Fire(s, s->onPlay)) return;
        }
        // OnStart or OnPlay may have paused the tween, which must then not move this frame.
        if (!s->playing) return;
    }
    GotoInternal(s, s->elapsed + dt, true);
}

// Jumps to the end, skipping any delay left, and fires the callbacks on the way. Children and
// endless tweens are left alone, the latter because they have no end. A tween with a dead target
// is killed silently instead.
void CompleteState(TweenState* s) {
    if (!Alive(s) || s->parent || s->complete || s->loops < 0) return;
    if (s->TargetDead()) {
        MarkKilled(s, false);
        return;
    }
    s->elapsedDelay = s->delay;
    if (!s->started) {
        Startup(s);
        if (!s->startFired) {
            s->startFired = true;
            if (!Fire(s, s->onStart)) return;
        }
    }
    GotoInternal(s, s->TotalDuration(), true);
}

void KillState(TweenState* s, bool complete) {
    if (!Alive(s) || s->parent) return;
    if (complete) CompleteState(s);
    // Completing may already have killed the tween through autoKill; without this check the kill
    // would be attempted on a dead state.
    if (!Alive(s)) return;
    MarkKilled(s, true);
}

// Compacts the active list in place, keeping the order of the survivors. Adopted children leave
// the list but keep their slots; killed tweens are recycled. Call it only when g_updateDepth is 0.
void Sweep() {
    size_t w = 0;
    for (size_t r = 0; r < g_active.size(); ++r) {
        TweenState* s = g_active[r];
        if (!s->inUse) continue;  // recycled with its sequence earlier in this pass
        if (s->parent) {
            s->inActiveList = false;  // its sequence drives it (and recycles it)
            continue;
        }
        if (s->killed) {
            s->inActiveList = false;
            Recycle(s);
            continue;
        }
        g_active[w++] = s;
    }
    g_active.resize(w);
}

// Applies op to each live top-level tween that matches and returns how many matched, including
// those on which op had nothing to do, such as completing an endless tween. Children are skipped
// because their sequence controls them.
template <class Pred, class Op>
int ForMatching(Pred pred, Op op) {
    int n = 0;
    // Index loop: an operation's callbacks may add tweens (they are not touched).
    const size_t count = g_active.size();
    for (size_t i = 0; i < count && i < g_active.size(); ++i) {
        TweenState* s = g_active[i];
        if (!Alive(s) || s->parent || !pred(s)) continue;
        op(s);
        ++n;
    }
    return n;
}

// A tween whose target died never matches: a new object may live at the same address.
auto ByTarget(const void* target) {
    return [target](const TweenState* s) { return target && s->target == target && !s->TargetDead(); };
}

// A tween without getter or setter that only lets time pass and fires its callbacks.
TweenState* NewInterval(float duration) {
    TweenState* s = NewState(false);
    s->kind = ValueKind::None;
    s->duration = duration;
    return s;
}

// Static initialisation of this file hooks the tween update into the frame loop.
const bool kInstalled = (Tweens::Install(), true);

}  // namespace

// --- handle ---------------------------------------------------------------------

TweenBase::TweenBase(detail::TweenState* s) : s_(s), gen_(s ? s->generation : 0) {}

// Null for an empty, stale or killed handle. The other methods go through this, so calls on a
// finished and recycled tween do nothing or return zero.
detail::TweenState* TweenBase::state() const {
    return (s_ && s_->generation == gen_) ? Alive(s_) : nullptr;
}

bool TweenBase::IsActive() const { return state() != nullptr; }
bool TweenBase::IsPlaying() const {
    auto* s = state();
    if (!s) return false;
    // A child's own flag is set when it is adopted and says nothing about pausing, so the
    // outermost sequence is asked.
    const TweenState* top = s;
    while (top->parent) top = top->parent;
    return top->playing && !s->complete;
}
bool TweenBase::IsComplete() const {
    auto* s = state();
    return s && s->complete;
}
bool TweenBase::IsInitialized() const {
    auto* s = state();
    return s && s->started;
}
// Without loops this is the time inside the current loop: 5 seconds into loops of 2 gives 1. A
// Yoyo loop is not mirrored here.
float TweenBase::Elapsed(bool includeLoops) const {
    auto* s = state();
    if (!s) return 0;
    if (includeLoops) return static_cast<float>(s->elapsed);
    int cycle;
    double pos;
    Decompose(s, s->elapsed, cycle, pos);
    return static_cast<float>(pos);
}
float TweenBase::Duration(bool includeLoops) const {
    auto* s = state();
    if (!s) return 0;
    return static_cast<float>(includeLoops ? s->TotalDuration() : s->duration);
}
float TweenBase::Delay() const {
    auto* s = state();
    return s ? static_cast<float>(s->delay) : 0;
}
int TweenBase::CompletedLoops() const {
    auto* s = state();
    return s ? s->completedLoops : 0;
}
int TweenBase::Loops() const {
    auto* s = state();
    return s ? s->loops : 0;
}

void TweenBase::Pause() {
    auto* s = state();
    if (!s || s->parent || !s->playing) return;
    s->playing = false;
    Fire(s, s->onPause);
}
void TweenBase::Play() {
    auto* s = state();
    if (!s || s->parent || s->playing || s->complete) return;
    s->playing = true;
    // Before the first step OnPlay stays silent, because Step fires it together with OnStart.
    if (s->startFired) Fire(s, s->onPlay);
}
void TweenBase::TogglePause() {
    auto* s = state();
    if (!s) return;
    if (s->playing) Pause();
    else Play();
}
// Goes back to the start silently and plays. The start and end values from the first run are kept,
// and OnStart does not fire again. Unless includeDelay is set, a delay already waited is not
// repeated.
void TweenBase::Restart(bool includeDelay) {
    auto* s = state();
    if (!s || s->parent) return;
    if (s->started) GotoInternal(s, 0, false);
    s->elapsed = 0;
    s->completedLoops = 0;
    s->complete = false;
    s->seqFresh = true;
    if (includeDelay) s->elapsedDelay = 0;
    s->playing = true;
}
void TweenBase::Rewind(bool includeDelay) {
    auto* s = state();
    if (!s || s->parent) return;
    Restart(includeDelay);
    s->playing = false;
    Fire(s, s->onRewind);
}
// Moves to a position counted without the delay, firing callbacks. An earlier position clears the
// complete flag first, so reaching the end later fires OnComplete again.
void TweenBase::Goto(float to, bool andPlay) {
    auto* s = state();
    if (!s || s->parent) return;
    if (s->TargetDead()) {
        MarkKilled(s, false);
        return;
    }
    s->elapsedDelay = s->delay;
    if (!s->started) {
        Startup(s);
        if (!s->startFired) {
            s->startFired = true;
            if (!Fire(s, s->onStart)) return;
        }
    }
    if (to < s->elapsed) s->complete = false;
    GotoInternal(s, to, true);
    // The callbacks may have killed or finished the tween; only one still under way takes the
    // requested playing state.
    if (Alive(s) && !s->complete) s->playing = andPlay;
}
void TweenBase::Complete() { CompleteState(state()); }
void TweenBase::Kill(bool complete) { KillState(state(), complete); }

// --- setters ----------------------------------------------------------------------

namespace detail {
void TweenSetEase(TweenState* s, Ease e, float overshoot, float period) {
    if (!s) return;
    s->ease = e == Ease::Unset ? Tweens::defaultEase : e;
    s->overshoot = overshoot;
    s->period = period;
}
void TweenSetEaseCurve(TweenState* s, const AnimationCurve& c) {
    if (!s) return;
    s->ease = Ease::Custom;
    // Holds its own copy, so the caller's curve need not outlive the tween.
    s->curve = std::make_shared<const AnimationCurve>(c);
}
void TweenSetDelay(TweenState* s, float d) {
    if (s && !s->started) s->delay = std::max(0.0f, d);
}
// Any negative count means endless and 0 becomes 1. Like the delay it is fixed once the tween
// starts, since positions are computed from it.
void TweenSetLoops(TweenState* s, int loops, LoopType type) {
    if (!s || s->started) return;
    s->loops = loops < 0 ? -1 : std::max(1, loops);
    s->loopType = type;
}
void TweenSetUpdate(TweenState* s, bool ignoreTimeScale) {
    if (s) s->ignoreTimeScale = ignoreTimeScale;
}
// Ties the tween to the object's life: once the target is dead, the next update kills the tween
// without callbacks.
void TweenSetTarget(TweenState* s, const Object* target) {
    if (!s) return;
    s->target = target;
    if (target) s->targetLife = target->life();
    else s->targetLife.reset();
}
// A bare address works for lookup only. Clearing the life record drops any earlier object, so the
// tween no longer ends with it.
void TweenSetTargetKey(TweenState* s, const void* key) {
    if (!s) return;
    s->target = key;
    s->targetLife.reset();
}
void TweenSetId(TweenState* s, std::string id) {
    if (!s) return;
    s->id = std::move(id);
    s->hasId = true;
}
void TweenSetIntId(TweenState* s, long long id) {
    if (!s) return;
    s->intId = id;
    s->hasIntId = true;
}
void TweenSetAutoKill(TweenState* s, bool v) {
    if (s) s->autoKill = v;
}
void TweenSetRelative(TweenState* s, bool v) {
    if (s && !s->started && !s->isSequence) s->relative = v;
}
void TweenSetSpeedBased(TweenState* s, bool v) {
    if (s && !s->started && !s->isSequence) s->speedBased = v;
}
void TweenSetTimeScale(TweenState* s, float v) {
    if (s) s->timeScale = v;
}
// Turns the tween round: the given value becomes the start and the current one the end. With a
// current value of 5 and a given 2 it runs 2 to 5, or 7 to 5 if relative. The start value is
// written at once, so it already shows during a delay.
void TweenFrom(TweenState* s, bool relative) {
    if (!s || s->started || s->isSequence || s->kind == ValueKind::None || !s->getter || s->fromApplied) return;
    TweenValue current = s->getter();
    const int n = ComponentCount(s->kind);
    TweenValue from = s->end;
    for (int i = 0; i < n; ++i) {
        if (relative) from.v[i] += current.v[i];
        s->change.v[i] = current.v[i] - from.v[i];
    }
    s->start = from;
    s->end = current;
    s->fromApplied = true;
    if (s->setter && !s->TargetDead()) s->setter(from);
}
void TweenSetCallback(TweenState* s, CallbackSlot slot, TweenCallback cb) {
    if (!s) return;
    switch (slot) {
        case CallbackSlot::Start: s->onStart = std::move(cb); break;
        case CallbackSlot::Play: s->onPlay = std::move(cb); break;
        case CallbackSlot::Update: s->onUpdate = std::move(cb); break;
        case CallbackSlot::StepComplete: s->onStepComplete = std::move(cb); break;
        case CallbackSlot::Complete: s->onComplete = std::move(cb); break;
        case CallbackSlot::Kill: s->onKill = std::move(cb); break;
        case CallbackSlot::Pause: s->onPause = std::move(cb); break;
        case CallbackSlot::Rewind: s->onRewind = std::move(cb); break;
    }
}

// Stores the target only; the start value is read through the getter when the tween first runs.
TweenState* NewTweener(ValueKind kind, ValueGetter get, ValueSetter set, const TweenValue& end, float duration) {
    TweenState* s = NewState(false);
    s->kind = kind;
    s->getter = std::move(get);
    s->setter = std::move(set);
    s->end = end;
    s->duration = std::max(0.0f, duration);
    return s;
}
}  // namespace detail

// --- sequences ----------------------------------------------------------------------

namespace {
bool CanBuild(TweenState* seq) {
    if (!seq) return false;
    if (seq->started) {
        Debug::LogWarning("Tween: a sequence cannot be changed once it has started");
        return false;
    }
    return true;
}

// Keeps the items sorted by start, as RunTimeline needs. Equal starts keep the order in which they
// were added. The sequence grows to cover the item: duration 2 with a span of 3 inserted at 1
// becomes 4.
void InsertItem(TweenState* seq, SeqItem item) {
    auto it = std::upper_bound(seq->items.begin(), seq->items.end(), item.start,
                               [](double t, const SeqItem& i) { return t < i.start; });
    seq->duration = std::max(seq->duration, item.start + item.span);
    seq->items.insert(it, std::move(item));
}

// Checks that the child may join and hands it to the sequence. On success span is its whole
// length, so delay 0.5 and 3 loops of 2 seconds give 6.5; on failure span is left unset.
bool Adopt(TweenState* seq, TweenState* child, double& span) {
    if (!CanBuild(seq)) return false;
    if (!child || child == seq || child->parent || child->started) {
        Debug::LogWarning("Tween: only a fresh tween outside any sequence can be added to a sequence");
        return false;
    }
    // A sequence placed inside one of its own descendants would make the driving recursion
    // endless.
    for (const TweenState* p = seq; p; p = p->parent)
        if (p == child) return false;
    if (child->loops < 0) {
        Debug::LogWarning("Tween: endless loops inside a sequence play once");
        child->loops = 1;
    }
    child->parent = seq;
    child->playing = true;
    span = child->delay + child->duration * child->loops;
    return true;
}

// Moves the whole timeline later. The start of the last append moves too, so a following Join
// still lines up.
void Shift(TweenState* seq, double by) {
    for (auto& it : seq->items) it.start += by;
    seq->duration += by;
    seq->lastAppendStart += by;
}
}  // namespace

Sequence& Sequence::Insert(float atPosition, const TweenBase& t) {
    TweenState* seq = state();
    double span;
    if (!Adopt(seq, t.state(), span)) return *this;
    InsertItem(seq, {std::max(0.0f, atPosition), span, t.state(), {}});
    return *this;
}
Sequence& Sequence::Append(const TweenBase& t) {
    TweenState* seq = state();
    double span;
    if (!Adopt(seq, t.state(), span)) return *this;
    // Must be read before InsertItem extends the duration.
    seq->lastAppendStart = seq->duration;
    InsertItem(seq, {seq->duration, span, t.state(), {}});
    return *this;
}
// Starts together with the last appended tween: after appending 2 seconds and then 3 seconds, the
// joined one starts at 2. Intervals and callbacks do not move this point.
Sequence& Sequence::Join(const TweenBase& t) {
    TweenState* seq = state();
    double span;
    if (!Adopt(seq, t.state(), span)) return *this;
    InsertItem(seq, {seq->lastAppendStart, span, t.state(), {}});
    return *this;
}
Sequence& Sequence::Prepend(const TweenBase& t) {
    TweenState* seq = state();
    double span;
    if (!Adopt(seq, t.state(), span)) return *this;
    Shift(seq, span);
    InsertItem(seq, {0, span, t.state(), {}});
    return *this;
}
// Only lengthens the sequence; the gap needs no item of its own.
Sequence& Sequence::AppendInterval(float seconds) {
    TweenState* seq = state();
    if (CanBuild(seq)) seq->duration += std::max(0.0f, seconds);
    return *this;
}
Sequence& Sequence::PrependInterval(float seconds) {
    TweenState* seq = state();
    if (CanBuild(seq)) Shift(seq, std::max(0.0f, seconds));
    return *this;
}
Sequence& Sequence::AppendCallback(TweenCallback cb) {
    TweenState* seq = state();
    if (CanBuild(seq)) InsertItem(seq, {seq->duration, 0, nullptr, std::move(cb)});
    return *this;
}
// Lands behind items that already start at 0, as equal starts keep their order.
Sequence& Sequence::PrependCallback(TweenCallback cb) {
    TweenState* seq = state();
    if (CanBuild(seq)) InsertItem(seq, {0, 0, nullptr, std::move(cb)});
    return *this;
}
Sequence& Sequence::InsertCallback(float atPosition, TweenCallback cb) {
    TweenState* seq = state();
    if (CanBuild(seq)) InsertItem(seq, {std::max(0.0f, atPosition), 0, nullptr, std::move(cb)});
    return *this;
}

// --- factories ----------------------------------------------------------------------

namespace {
using detail::Pack;

// The target matters for more than lookup. The accessors hold a bare pointer, and the target's
// life is what stops ApplyTweener from writing to a destroyed transform.
Tween WithTarget(TweenState* s, const Object* target, bool snapping = false) {
    Tween t(s);
    t.SetTarget(target);
    s->snapping = snapping;
    return t;
}

// A tween of one axis of a vector property. The accessors are template arguments, so that the
// getter and setter hold only the transform and the axis (small enough to need no heap).
template <auto Get, auto Set>
Tween AxisTween(Transform* t, int axis, float end, float duration, bool snapping) {
    auto* s = detail::NewTweener(
        ValueKind::Float, [t, axis]() { return Pack(Get(t)[axis]); },
        [t, axis](const TweenValue& v) {
            // Reading the vector afresh on each write leaves the other axes alone, so separate
            // tweens can move X and Y of one transform together.
            Vector3 p = Get(t);
            p[axis] = v.v[0];
            Set(t, p);
        },
        Pack(end), duration);
    return WithTarget(s, t, snapping);
}

Vector3 GetPos(Transform* t) { return t->position(); }
void SetPos(Transform* t, const Vector3& p) { t->SetPosition(p); }
Vector3 GetLocalPos(Transform* t) { return t->localPosition(); }
void SetLocalPos(Transform* t, const Vector3& p) { t->SetLocalPosition(p); }
Vector3 GetScale(Transform* t) { return t->localScale(); }
void SetScale(Transform* t, const Vector3& p) { t->SetLocalScale(p); }

template <auto Get, auto Set>
Tween VectorTween(Transform* t, Vector3 end, float duration, bool snapping) {
    auto* s = detail::NewTweener(
        ValueKind::Vector3, [t]() { return Pack(Get(t)); },
        [t](const TweenValue& v) { Set(t, Vector3(v.v[0], v.v[1], v.v[2])); }, Pack(end), duration);
    return WithTarget(s, t, snapping);
}

// Interpolates the three Euler angles separately and builds the rotation from them on each write.
Tween RotateTween(Transform* t, Vector3 end, float duration, RotateMode mode, bool local) {
    auto* s = detail::NewTweener(
        ValueKind::Euler, [t, local]() { return Pack(local ? t->localEulerAngles() : t->eulerAngles()); },
        [t, local](const TweenValue& v) {
            Quaternion q = Quaternion::Euler(v.v[0], v.v[1], v.v[2]);
            if (local) t->SetLocalRotation(q);
            else t->SetRotation(q);
        },
        Pack(end), duration);
    // Startup reads this flag, so setting it after creation is early enough.
    s->fastRotation = mode == RotateMode::Fast;
    return WithTarget(s, t);
}
}  // namespace

Tween DOMove(Transform* t, Vector3 v, float d, bool snap) { return VectorTween<GetPos, SetPos>(t, v, d, snap); }
Tween DOMoveX(Transform* t, float v, float d, bool snap) { return AxisTween<GetPos, SetPos>(t, 0, v, d, snap); }
Tween DOMoveY(Transform* t, float v, float d, bool snap) { return AxisTween<GetPos, SetPos>(t, 1, v, d, snap); }
Tween DOMoveZ(Transform* t, float v, float d, bool snap) { return AxisTween<GetPos, SetPos>(t, 2, v, d, snap); }
Tween DOLocalMove(Transform* t, Vector3 v, float d, bool snap) {
    return VectorTween<GetLocalPos, SetLocalPos>(t, v, d, snap);
}
Tween DOLocalMoveX(Transform* t, float v, float d, bool snap) {
    return AxisTween<GetLocalPos, SetLocalPos>(t, 0, v, d, snap);
}
Tween DOLocalMoveY(Transform* t, float v, float d, bool snap) {
    return AxisTween<GetLocalPos, SetLocalPos>(t, 1, v, d, snap);
}
Tween DOLocalMoveZ(Transform* t, float v, float d, bool snap) {
    return AxisTween<GetLocalPos, SetLocalPos>(t, 2, v, d, snap);
}
Tween DOScale(Transform* t, Vector3 v, float d) { return VectorTween<GetScale, SetScale>(t, v, d, false); }
Tween DOScale(Transform* t, float v, float d) { return DOScale(t, Vector3(v, v, v), d); }
Tween DOScaleX(Transform* t, float v, float d) { return AxisTween<GetScale, SetScale>(t, 0, v, d, false); }
Tween DOScaleY(Transform* t, float v, float d) { return AxisTween<GetScale, SetScale>(t, 1, v, d, false); }
Tween DOScaleZ(Transform* t, float v, float d) { return AxisTween<GetScale, SetScale>(t, 2, v, d, false); }
Tween DORotate(Transform* t, Vector3 e, float d, RotateMode m) { return RotateTween(t, e, d, m, false); }
Tween DOLocalRotate(Transform* t, Vector3 e, float d, RotateMode m) { return RotateTween(t, e, d, m, true); }
int DOKill(const Object* target, bool complete) { return Tweens::Kill(target, complete); }

// Has no target unless the caller sets one, so it is not tied to any object's life. The getter
// returns the fixed from value.
Tween DOVirtual::Float(float from, float to, float duration, std::function<void(float)> onUpdate) {
    auto* s = detail::NewTweener(
        ValueKind::Float, [from]() { return Pack(from); },
        [cb = std::move(onUpdate)](const TweenValue& v) {
            if (cb) cb(v.v[0]);
        },
        Pack(to), duration);
    return Tween(s);
}
Tween DOVirtual::Int(int from, int to, float duration, std::function<void(int)> onUpdate) {
    auto* s = detail::NewTweener(
        ValueKind::Int, [from]() { return Pack(from); },
        [cb = std::move(onUpdate)](const TweenValue& v) {
            // ApplyTweener has already rounded Int values, so the cast does not cut off a
            // fraction.
            if (cb) cb(static_cast<int>(v.v[0]));
        },
        Pack(to), duration);
    return Tween(s);
}
Tween DOVirtual::DelayedCall(float delay, TweenCallback callback, bool ignoreTimeScale) {
    TweenState* s = NewInterval(std::max(0.0f, delay));
    s->ease = Ease::Linear;
    // The wait is the duration, not a delay. Using OnStepComplete leaves OnComplete free for the
    // caller and runs the callback at the end of each loop if loops are set.
    s->onStepComplete = std::move(callback);
    s->ignoreTimeScale = ignoreTimeScale;
    return Tween(s);
}
float DOVirtual::EasedValue(float from, float to, float pct, Ease ease, float overshoot) {
    return from + (to - from) * EaseFunctions::Evaluate(ease, pct, 1, overshoot);
}

// --- manager ----------------------------------------------------------------------

engine::Sequence Tweens::Sequence() { return engine::Sequence(NewState(true)); }

int Tweens::KillAll(bool complete) {
    return ForMatching([](const TweenState*) { return true; }, [complete](TweenState* s) { KillState(s, complete); });
}
int Tweens::Kill(const Object* target, bool complete) {
    return Kill(static_cast<const void*>(target), complete);
}
int Tweens::Kill(const void* target, bool complete) {
    return ForMatching(ByTarget(target), [complete](TweenState* s) { KillState(s, complete); });
}
int Tweens::Kill(const std::string& id, bool complete) {
    return ForMatching([&id](const TweenState* s) { return s->hasId && s->id == id; },
                       [complete](TweenState* s) { KillState(s, complete); });
}
int Tweens::Kill(int id, bool complete) {
    return ForMatching([id](const TweenState* s) { return s->hasIntId && s->intId == id; },
                       [complete](TweenState* s) { KillState(s, complete); });
}
int Tweens::Complete(const Object* target) { return ForMatching(ByTarget(target), CompleteState); }
int Tweens::Pause(const Object* target) {
    return ForMatching(ByTarget(target), [](TweenState* s) { Tween(s).Pause(); });
}
int Tweens::Play(const Object* target) {
    return ForMatching(ByTarget(target), [](TweenState* s) { Tween(s).Play(); });
}
int Tweens::PauseAll() {
    return ForMatching([](const TweenState*) { return true; }, [](TweenState* s) { Tween(s).Pause(); });
}
int Tweens::PlayAll() {
    return ForMatching([](const TweenState*) { return true; }, [](TweenState* s) { Tween(s).Play(); });
}
bool Tweens::IsTweening(const Object* target, bool alsoPlaying) {
    return IsTweening(static_cast<const void*>(target), alsoPlaying);
}
// A paused tween counts unless alsoPlaying is set. One still waiting in its delay counts as
// playing.
bool Tweens::IsTweening(const void* target, bool alsoPlaying) {
    for (TweenState* s : g_active)
        if (Alive(s) && !s->parent && target && s->target == target && !s->TargetDead() &&
            (!alsoPlaying || (s->playing && !s->complete)))
            return true;
    return false;
}
bool Tweens::IsTweening(const std::string& id, bool alsoPlaying) {
    for (TweenState* s : g_active)
        if (Alive(s) && !s->parent && s->hasId && s->id == id && (!alsoPlaying || (s->playing && !s->complete)))
            return true;
    return false;
}
int Tweens::TotalActiveTweens() {
    int n = 0;
    for (TweenState* s : g_active) n += (Alive(s) && !s->parent) ? 1 : 0;
    return n;
}
int Tweens::TotalPlayingTweens() {
    int n = 0;
    for (TweenState* s : g_active) n += (Alive(s) && !s->parent && s->playing && !s->complete) ? 1 : 0;
    return n;
}

// Moves every top-level tween by one frame. Callbacks may add tweens and make the list reallocate,
// hence the access by index; nothing is removed before the Sweep at the end. Only the outermost
// pass sweeps. The global time scale also applies to tweens that ignore the game's.
void Tweens::Update(float deltaTime, float unscaledDeltaTime) {
    ++g_updateDepth;
    // Tweens made by callbacks during this pass start on the next one.
    const size_t count = g_active.size();
    for (size_t i = 0; i < count; ++i) {
        TweenState* s = g_active[i];
        if (s->killed || s->parent) continue;
        if (s->TargetDead()) {
            MarkKilled(s, false);
            continue;
        }
        const double dt = double(s->ignoreTimeScale ? unscaledDeltaTime : deltaTime) * timeScale;
        Step(s, dt);
    }
    if (--g_updateDepth == 0) Sweep();
}

// Removes the earlier registration first, so calling it again does not update tweens twice a
// frame.
void Tweens::Install() {
    static int token = 0;
    if (token) FrameLoop::RemoveSystem(token);
    token = FrameLoop::AddSystem(FramePhase::Animation,
                                 [] { Tweens::Update(Time::deltaTime(), Time::unscaledDeltaTime()); }, 0);
}

// Kills everything without OnKill and restores the defaults. Called from a callback during an
// update, it leaves the recycling to the end of that pass.
void Tweens::Reset() {
    for (TweenState* s : g_active)
        if (!s->parent) MarkKilled(s, false);
    if (g_updateDepth == 0) Sweep();
    timeScale = 1.0f;
    defaultEase = Ease::OutQuad;
    defaultAutoKill = true;
    defaultLoopType = LoopType::Restart;
}

// Counts slots ever created, free ones included, so it never goes down.
int Tweens::PoolSize() { return static_cast<int>(g_pool.size()); }

}  // namespace engine
