#include "engine/runtime/Systems.h"

#include "engine/anim/Animator.h"
#include "engine/anim/Tween.h"
#include "engine/audio/AudioSource.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/render/RenderSystem.h"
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

}  // namespace engine
