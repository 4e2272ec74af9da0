/*
 * Toggles a list of objects with this component: enabling starts a coroutine that activates them
 * later, and disabling cancels it and deactivates them.
 */
#include "toolkit/Util/VisibleFollower.h"

#include "engine/resources/ComponentRegistry.h"
#include "engine/resources/Reflect.h"

namespace Korvane::Util {

ENGINE_REGISTER_COMPONENT(VisibleFollower, "Korvane::Util::VisibleFollower");
ENGINE_REGISTER_COMPONENT(BehaviourBase, "Korvane::Util::BehaviourBase");

void VisibleFollower::OnEnable() { _showRoutine = StartCoroutine(Co_ShowNextFrame()); }

void VisibleFollower::OnDisable() {
    // Cancel before hiding, or a disable within the one-frame wait would let the pending routine
    // show the followers again.
    StopCoroutine(_showRoutine);
    _showRoutine.reset();
    SetVisibleFollowers(false);
}

engine::Routine VisibleFollower::Co_ShowNextFrame() {
    co_await engine::NextFrame();
    SetVisibleFollowers(true);
}

void VisibleFollower::SetVisibleFollowers(bool visible) {
    // Entries that resolve to null are skipped.
    for (auto& f : _followers)
        if (auto* go = f.get()) go->SetActive(visible);
}

void VisibleFollower::Reflect(engine::FieldVisitor& v) { v.Field("_followers", _followers); }

}  // namespace Korvane::Util
