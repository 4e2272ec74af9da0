/*
 * Wraps a behaviour's coroutine and delayed-call functions with a null check and a fixed order of
 * stopping before starting. Both Invoke overloads here build a small routine that waits and then
 * calls back, and hand it to Start. The slot functions work on a handle the caller keeps, and the
 * canvas-group helpers only write fields.
 */
#include "toolkit/Util/BehaviourExtensions.h"

#include "engine/core/Log.h"
#include "engine/ui/Canvas.h"

namespace Korvane::Util {

namespace {
bool CheckSource(engine::Behaviour* src, const char* func) {
    if (src) return true;
    engine::Debug::LogError(std::string("[BehaviourExtensions.") + func + "] src is null");
    return false;
}

// The callback is taken by value because the coroutine resumes after the caller has returned; a
// reference could dangle by then.
engine::Routine NextFrameThen(BehaviourExtensions::Callback callback) {
    co_await engine::NextFrame();
    if (callback) callback();
}
}  // namespace

engine::Coroutine BehaviourExtensions::Start(engine::Behaviour* src, engine::Routine routine, const char* func) {
    if (!CheckSource(src, func)) return {};
    return src->StartCoroutine(std::move(routine));
}

engine::Routine BehaviourExtensions::WaitForInvoke(engine::Routine job, Callback callback) {
    // If the outer routine is stopped during this wait, the callback does not run.
    co_await job;
    if (callback) callback();
}

engine::Coroutine BehaviourExtensions::Invoke(engine::Behaviour* src, Callback callback) {
    return Start(src, NextFrameThen(std::move(callback)), "Invoke");
}

engine::Coroutine BehaviourExtensions::Invoke(engine::Behaviour* src, engine::Routine enumerator, Callback callback) {
    return Start(src, WaitForInvoke(std::move(enumerator), std::move(callback)), "Invoke");
}

void BehaviourExtensions::ReleaseCoroutine(engine::Behaviour* src, engine::Coroutine& target) {
    if (target.IsRunning()) {
        // Without a behaviour the handle stops itself, so a slot can still be released with a null
        // src and no error is logged.
        if (src)
            src->StopCoroutine(target);
        else
            target.Stop();
    }
    target.reset();
}

void BehaviourExtensions::SwapCoroutine(engine::Behaviour* src, engine::Coroutine& target, engine::Routine routine) {
    // The old routine stops even when the new one cannot start. With a null src and a valid
    // routine, the slot ends up empty and an error is logged.
    ReleaseCoroutine(src, target);
    if (routine.valid()) target = Start(src, std::move(routine), "SwapCoroutine");
}

engine::Coroutine BehaviourExtensions::StopAllAndStartCoroutine(engine::Behaviour* src, engine::Routine routine) {
    if (!CheckSource(src, "StopAllAndStartCoroutine")) return {};
    // Must come before the start, or the new routine would be stopped along with the rest.
    src->StopAllCoroutines();
    return src->StartCoroutine(std::move(routine));
}

void BehaviourExtensions::CancelAndInvoke(engine::Behaviour* src, const std::string& methodName, float time,
                                          Callback method) {
    if (!CheckSource(src, "CancelAndInvoke")) return;
    // Cancelling first leaves one pending call under the name. With a time of 0.5, calls at 0 and
    // 0.3 seconds give a single run at about 0.8.
    src->CancelInvoke(methodName);
    src->Invoke(methodName, time, std::move(method));
}

void BehaviourExtensions::CancelAllAndInvoke(engine::Behaviour* src, const std::string& methodName, float time,
                                             Callback method) {
    if (!CheckSource(src, "CancelAllAndInvoke")) return;
    // Without a name this drops the pending calls of every name, not just methodName.
    src->CancelInvoke();
    src->Invoke(methodName, time, std::move(method));
}

void BehaviourExtensions::Show(engine::CanvasGroup* cg, bool blocksRaycasts, bool interactable) {
    if (!cg) return;
    cg->alpha = 1;
    cg->blocksRaycasts = blocksRaycasts;
    cg->interactable = interactable;
}

void BehaviourExtensions::Hide(engine::CanvasGroup* cg, bool blocksRaycasts, bool interactable) {
    if (!cg) return;
    // Alpha alone would leave an invisible group that still catches input, which is why the flags
    // are written too. The object stays active.
    cg->alpha = 0;
    cg->blocksRaycasts = blocksRaycasts;
    cg->interactable = interactable;
}

}  // namespace Korvane::Util
