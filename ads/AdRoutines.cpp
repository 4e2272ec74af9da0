/*
 * Starts a routine on the app object or, failing that, on the ad manager, and stops one through
 * the handle its caller keeps.
 */
#include "ads/AdRoutines.h"

#include "ads/AdManager.h"
#include "appcore/Core/App.h"

namespace Korvane::Ads {

engine::Coroutine StartAdRoutine(engine::Routine routine) {
    if (Korvane::Core::App::singleton()) return Korvane::Core::App::Coroutine(std::move(routine));
    if (AdManager* host = AdManager::singleton()) return host->StartCoroutine(std::move(routine));
    return {};
}

void StopAdRoutine(engine::Coroutine& handle) {
    if (handle) handle.Stop();
    handle.reset();
}

}  // namespace Korvane::Ads
