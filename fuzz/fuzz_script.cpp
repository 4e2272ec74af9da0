// The --script reader, run against an engine with an empty scene. Numbers are kept to four digits
// so that a run of "frames N" stays short; the reader's own range checks are tested elsewhere.
#include "FuzzSetup.h"

#include "engine/core/Application.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/runtime/FrameLoop.h"
#include "engine/runtime/HostOptions.h"
#include "engine/runtime/Script.h"
#include "engine/runtime/Systems.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    int digits = 0;
    for (char c : text) {
        digits = (c >= '0' && c <= '9') ? digits + 1 : 0;
        if (digits > 4) return 0;
    }
    fuzz::DataFolder();
    static const bool started = [] {
        engine::InstallEngineSystems();
        engine::SceneManager::SetBuildList({{"Main", [](engine::Scene&) {}}});
        engine::SceneManager::LoadSceneNow(0);
        return true;
    }();
    (void)started;
    engine::HostOptions opts;
    opts.headless = true;
    opts.dataDir = fuzz::DataFolder();
    engine::Script::Run(std::string(text), opts, "fuzz");
    engine::Application::ResetQuit();
    engine::Script::ResetInput();
    return 0;
}
