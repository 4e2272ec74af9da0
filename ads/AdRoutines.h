#pragma once
// Where the ad layer's delayed steps run: on the app object's routine host, which survives scene
// loads; without an app object (tests, tools) on the ad manager's own persistent object.
#include "engine/core/Routine.h"

namespace Korvane::Ads {

// The running routine's handle; empty when there is no host (the routine is dropped).
engine::Coroutine StartAdRoutine(engine::Routine routine);
// Stops the routine in the slot, if it runs, and empties the slot.
void StopAdRoutine(engine::Coroutine& handle);

}  // namespace Korvane::Ads
