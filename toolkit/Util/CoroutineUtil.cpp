/*
 * Builds coroutines that hold a caller until a clock, a condition or a mix of both lets it go on,
 * polling once per frame. Plain timed waits run in TimedJob; the mixed ones choose a clock through
 * a _PredicateJob helper and meet in CombinedJob, which puts each step to CombinedStepEnds. The
 * flags isOr and isUntil carry the whole difference between the four mixed forms. CoroutineWaiter
 * stands apart and polls a flag that Signal clears.
 */
#include "toolkit/Util/CoroutineUtil.h"

#include "engine/core/Time.h"

namespace Korvane::Util {

const engine::WaitForEndOfFrame CoroutineUtil::WaitForEndOfFrame{};
const engine::WaitForFixedUpdate CoroutineUtil::WaitForFixedUpdate{};

namespace {

enum class ClockKind { Scaled, Unscaled, Real };

// Scaled is served by the default branch, so a new ClockKind reads scaled time until it gets its
// own case.
double Now(ClockKind clock) {
    switch (clock) {
        case ClockKind::Unscaled: return engine::Time::unscaledTimeAsDouble();
        case ClockKind::Real: return engine::Time::realtimeSinceStartupAsDouble();
        default: return engine::Time::timeAsDouble();
    }
}

engine::Routine TimedJob(ClockKind clock, double sec) {
    // The end time is fixed once and later steps only compare against it, so uneven frame lengths
    // don't accumulate; the wait can overrun by part of a frame.
    const double end = Now(clock) + sec;
    while (Now(clock) < end) co_await engine::NextFrame();
}

// True when the step ends the wait.
bool CombinedStepEnds(bool timeUp, const CoroutineUtil::Predicate& predicate, bool isOr, bool isUntil) {
    // Without a predicate, both the Or and the And forms become a plain timed wait.
    if (!predicate) return timeUp;
    if (isOr) {
        if (timeUp) return true;
        // isUntil is the answer that ends the wait: true for Until, false for While.
        return predicate() == isUntil;
    }
    // Earlier answers aren't remembered: with sec = 5, a predicate true at 2 s but false at 5 s
    // keeps an AndUntil wait going until it is true again.
    if (!timeUp) return false;
    return predicate() == isUntil;
}

// The predicate is taken by value so that the coroutine frame owns it across suspensions; anything
// it captured by reference must outlive the wait.
engine::Routine CombinedJob(ClockKind clock, double sec, CoroutineUtil::Predicate predicate, bool isOr,
                            bool isUntil) {
    const double end = Now(clock) + sec;
    while (!CombinedStepEnds(Now(clock) >= end, predicate, isOr, isUntil)) co_await engine::NextFrame();
}

}  // namespace

engine::Routine CoroutineUtil::WaitForSeconds(double sec) { return TimedJob(ClockKind::Scaled, sec); }
engine::Routine CoroutineUtil::WaitForSecondsUnscaled(double sec) { return TimedJob(ClockKind::Unscaled, sec); }
engine::Routine CoroutineUtil::WaitForSecondsRealtime(double sec) { return TimedJob(ClockKind::Real, sec); }

engine::Routine CoroutineUtil::WaitUntil(Predicate predicate) {
    if (!predicate) co_return;
    while (!predicate()) co_await engine::NextFrame();
}

engine::Routine CoroutineUtil::WaitWhile(Predicate predicate) {
    if (!predicate) co_return;
    while (predicate()) co_await engine::NextFrame();
}

engine::Routine CoroutineUtil::WaitForSeconds_PredicateJob(double sec, Predicate predicate, bool isOr, bool isUntil) {
    return CombinedJob(ClockKind::Scaled, sec, std::move(predicate), isOr, isUntil);
}
engine::Routine CoroutineUtil::WaitForUnscaled_PredicateJob(double sec, Predicate predicate, bool isOr, bool isUntil) {
    return CombinedJob(ClockKind::Unscaled, sec, std::move(predicate), isOr, isUntil);
}
engine::Routine CoroutineUtil::WaitForRealtime_PredicateJob(double sec, Predicate predicate, bool isOr, bool isUntil) {
    return CombinedJob(ClockKind::Real, sec, std::move(predicate), isOr, isUntil);
}

engine::Routine CoroutineUtil::WaitForSecondsOrUntil(double sec, Predicate p) {
    return WaitForSeconds_PredicateJob(sec, std::move(p), true, true);
}
engine::Routine CoroutineUtil::WaitForSecondsAndUntil(double sec, Predicate p) {
    return WaitForSeconds_PredicateJob(sec, std::move(p), false, true);
}
engine::Routine CoroutineUtil::WaitForSecondsOrWhile(double sec, Predicate p) {
    return WaitForSeconds_PredicateJob(sec, std::move(p), true, false);
}
engine::Routine CoroutineUtil::WaitForSecondsAndWhile(double sec, Predicate p) {
    return WaitForSeconds_PredicateJob(sec, std::move(p), false, false);
}

engine::Routine CoroutineUtil::WaitForSecondsUnscaledOrUntil(double sec, Predicate p) {
    return WaitForUnscaled_PredicateJob(sec, std::move(p), true, true);
}
engine::Routine CoroutineUtil::WaitForSecondsUnscaledAndUntil(double sec, Predicate p) {
    return WaitForUnscaled_PredicateJob(sec, std::move(p), false, true);
}
engine::Routine CoroutineUtil::WaitForSecondsUnscaledOrWhile(double sec, Predicate p) {
    return WaitForUnscaled_PredicateJob(sec, std::move(p), true, false);
}
engine::Routine CoroutineUtil::WaitForSecondsUnscaledAndWhile(double sec, Predicate p) {
    return WaitForUnscaled_PredicateJob(sec, std::move(p), false, false);
}

engine::Routine CoroutineUtil::WaitForSecondsRealtimeOrUntil(double sec, Predicate p) {
    return WaitForRealtime_PredicateJob(sec, std::move(p), true, true);
}
engine::Routine CoroutineUtil::WaitForSecondsRealtimeAndUntil(double sec, Predicate p) {
    return WaitForRealtime_PredicateJob(sec, std::move(p), false, true);
}
engine::Routine CoroutineUtil::WaitForSecondsRealtimeOrWhile(double sec, Predicate p) {
    return WaitForRealtime_PredicateJob(sec, std::move(p), true, false);
}
engine::Routine CoroutineUtil::WaitForSecondsRealtimeAndWhile(double sec, Predicate p) {
    return WaitForRealtime_PredicateJob(sec, std::move(p), false, false);
}

engine::Routine CoroutineWaiter::Wait() {
    while (_isWait) co_await engine::NextFrame();
    // Re-arming after the loop lets a Signal sent before Wait count, without costing a frame. The
    // flag holds one signal: two in a row release a single Wait, and among several pending Waits
    // the first to resume takes it.
    _isWait = true;
}

}  // namespace Korvane::Util
