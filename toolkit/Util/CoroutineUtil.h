#pragma once
// Nested wait routines for per-frame routines. Each call returns a fresh routine that the
// caller awaits once:
//
//   co_await Korvane::Util::CoroutineUtil::WaitForSeconds(1.5);
//   co_await Korvane::Util::CoroutineUtil::WaitForSecondsOrUntil(5, [&] { return done; });
//
// A wait checks at its first step and then once per frame; a wait whose time is already up
// ends without costing a frame. In the combined forms the time test comes first and the
// predicate is only asked when the time alone does not decide the step.
#include <functional>

#include "engine/core/Routine.h"

namespace Korvane::Util {

class CoroutineUtil {
public:
    using Predicate = std::function<bool()>;

    // Shared engine wait instructions: `co_await CoroutineUtil::WaitForEndOfFrame;`
    static const engine::WaitForEndOfFrame WaitForEndOfFrame;
    static const engine::WaitForFixedUpdate WaitForFixedUpdate;

    static engine::Routine WaitForSeconds(double sec);
    static engine::Routine WaitForSecondsUnscaled(double sec);
    static engine::Routine WaitForSecondsRealtime(double sec);

    // Ends at once when the predicate is empty.
    static engine::Routine WaitUntil(Predicate predicate);
    static engine::Routine WaitWhile(Predicate predicate);

    static engine::Routine WaitForSecondsOrUntil(double sec, Predicate predicate);
    static engine::Routine WaitForSecondsAndUntil(double sec, Predicate predicate);
    static engine::Routine WaitForSecondsOrWhile(double sec, Predicate predicate);
    static engine::Routine WaitForSecondsAndWhile(double sec, Predicate predicate);

    static engine::Routine WaitForSecondsUnscaledOrUntil(double sec, Predicate predicate);
    static engine::Routine WaitForSecondsUnscaledAndUntil(double sec, Predicate predicate);
    static engine::Routine WaitForSecondsUnscaledOrWhile(double sec, Predicate predicate);
    static engine::Routine WaitForSecondsUnscaledAndWhile(double sec, Predicate predicate);

    static engine::Routine WaitForSecondsRealtimeOrUntil(double sec, Predicate predicate);
    static engine::Routine WaitForSecondsRealtimeAndUntil(double sec, Predicate predicate);
    static engine::Routine WaitForSecondsRealtimeOrWhile(double sec, Predicate predicate);
    static engine::Routine WaitForSecondsRealtimeAndWhile(double sec, Predicate predicate);

private:
    static engine::Routine WaitForSeconds_PredicateJob(double sec, Predicate predicate, bool isOr, bool isUntil);
    static engine::Routine WaitForUnscaled_PredicateJob(double sec, Predicate predicate, bool isOr, bool isUntil);
    static engine::Routine WaitForRealtime_PredicateJob(double sec, Predicate predicate, bool isOr, bool isUntil);
};

// A re-arming signal: each Signal releases one pending Wait (or the next one).
class CoroutineWaiter {
public:
    CoroutineWaiter() = default;
    // Yields a frame at a time while armed; when released it re-arms and ends.
    // The waiter must outlive the routine.
    engine::Routine Wait();
    void Signal() { _isWait = false; }

private:
    bool _isWait = true;
};

}  // namespace Korvane::Util
