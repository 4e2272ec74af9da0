#pragma once

namespace engine {

// Puts every engine module's per-frame work into the frame loop (safe to call again, e.g. after
// FrameLoop::ResetSystems in tests). Modules also install themselves at start-up.
void InstallEngineSystems();

}  // namespace engine
