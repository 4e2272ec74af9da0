#pragma once
// Delayed callbacks and routine slots on a behaviour.
//
//   BehaviourExtensions::Invoke(this, CoroutineUtil::WaitForSeconds(0.5), [this] { Close(); });
//   BehaviourExtensions::SwapCoroutine(this, blinkRoutine_, Co_Blink());
//
// Routines started here belong to `src` and stop with it. A missing `src` logs an error and
// gives an empty handle.
#include <concepts>
#include <functional>
#include <string>
#include <type_traits>

#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"

namespace engine {
class CanvasGroup;
}

namespace Korvane::Util {

class BehaviourExtensions {
public:
    using Callback = std::function<void()>;

    // Calls `callback` on the next frame.
    static engine::Coroutine Invoke(engine::Behaviour* src, Callback callback);
    // Runs `enumerator` to its end, then calls `callback`. A wait that is already over lets
    // the callback run at once, in this frame.
    static engine::Coroutine Invoke(engine::Behaviour* src, engine::Routine enumerator, Callback callback);
    // The same with an engine wait instruction (WaitForEndOfFrame, WaitForFixedUpdate, ...).
    template <class Instruction>
        requires(!std::same_as<std::remove_cvref_t<Instruction>, engine::Routine> &&
                 !std::is_convertible_v<Instruction, Callback>)
    static engine::Coroutine Invoke(engine::Behaviour* src, Instruction instruction, Callback callback) {
        return Start(src, WaitForInvoke(std::move(instruction), std::move(callback)), "Invoke");
    }

    // Stops the routine in `target` (when set) and clears the slot.
    static void ReleaseCoroutine(engine::Behaviour* src, engine::Coroutine& target);
    // Stops the routine in `target` (when set), then stores the handle of `routine` started on
    // `src`; an empty `routine` leaves the slot empty.
    static void SwapCoroutine(engine::Behaviour* src, engine::Coroutine& target, engine::Routine routine);
    // Stops every routine of `src`, then starts `routine`.
    static engine::Coroutine StopAllAndStartCoroutine(engine::Behaviour* src, engine::Routine routine);

    // Named delayed calls: cancels the pending calls named `methodName` (or every pending call
    // of `src`), then schedules `method` under that name after `time` seconds of scaled time.
    static void CancelAndInvoke(engine::Behaviour* src, const std::string& methodName, float time, Callback method);
    static void CancelAllAndInvoke(engine::Behaviour* src, const std::string& methodName, float time,
                                   Callback method);

    // Canvas-group visibility: alpha 1 (0) and the two flags as given; a missing group does nothing.
    static void Show(engine::CanvasGroup* cg, bool blocksRaycasts = true, bool interactable = true);
    static void Hide(engine::CanvasGroup* cg, bool blocksRaycasts = false, bool interactable = false);

private:
    static engine::Coroutine Start(engine::Behaviour* src, engine::Routine routine, const char* func);
    static engine::Routine WaitForInvoke(engine::Routine job, Callback callback);
    template <class Instruction>
    static engine::Routine WaitForInvoke(Instruction instruction, Callback callback) {
        co_await instruction;
        if (callback) callback();
    }
};

}  // namespace Korvane::Util
