/*
 * Fills the frame loop with the work of input, UI, physics, tweens, animators, audio and
 * rendering, and can wipe the engine's global state back to a fresh start.
 */
#include "engine/runtime/Systems.h"

#include "engine/anim/Animator.h"
#include "engine/anim/Tween.h"
#include "engine/audio/AudioSource.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/render/RenderSystem.h"
#include "engine/core/MainThread.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/render/Screen.h"
#include "engine/resources/Resources.h"
#include "engine/runtime/FrameLoop.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UISystem.h"

namespace engine {

void InstallEngineSystems() {
    Input::Install();
    UISystem::Install();
    Physics::Install();
    Tweens::Install();
    Animator::InstallSystem();
    AudioSource::InstallSystem();
    RenderSystem::Install();
}

void ResetEngineState() {
    // Objects go first, so that callbacks queued while they are torn down are dropped by
    // MainThread::Clear below.
    World::Reset();
    // Systems added by others go here; the install that follows restores only the engine's own.
    FrameLoop::ResetSystems();
    InstallEngineSystems();
    MainThread::Clear();
    Time::Reset();
    Tweens::Reset();
    Physics::Reset();
    Input::Reset();
    EventSystem::ResetPointers();
    Resources::UnloadAll();
    Screen::SetSize(Screen::kVirtualWidth, Screen::kVirtualHeight);
}

}  // namespace engine
