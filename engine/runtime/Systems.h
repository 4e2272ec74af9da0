#pragma once

namespace engine {

// Puts every engine module's per-frame work into the frame loop (safe to call again, e.g. after
// FrameLoop::ResetSystems in tests). Modules also install themselves at start-up.
void InstallEngineSystems();

// Back to a fresh engine (tests and tools): every object destroyed, queued callbacks, tweens,
// contacts, input, pointers and cached resources dropped, time at zero, the virtual screen size,
// and the frame loop holding exactly the engine's own systems.
void ResetEngineState();

}  // namespace engine
