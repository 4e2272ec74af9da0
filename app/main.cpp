#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/runtime/Host.h"

int main(int argc, char** argv) {
    return engine::Host::Main(argc, argv, [](const engine::HostOptions&) {
        // Until the game's own scenes are registered, a placeholder boot scene stands at index 0.
        if (engine::SceneManager::sceneCountInBuildSettings() == 0)
            engine::SceneManager::SetBuildList({{"Loading", [](engine::Scene&) {
                                                     engine::GameObject::Create("Boot");
                                                     engine::Debug::Log("Boot scene loaded");
                                                 }}});
    });
}
