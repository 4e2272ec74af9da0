/*
 * Hands the engine's host a start-up callback that applies the configured version, installs the
 * autopilot when asked for, then the app's links and event views, and sets the scene build list
 * last.
 */
#include "ads/Tidewell/Ads/AppLinks.h"
#include "appcore/Scenes/GameScenes.h"
#include "engine/core/Application.h"
#include "engine/core/Scene.h"
#include "engine/runtime/Host.h"
#include "engine/runtime/PlatformConfig.h"
#include "gameplay/Autopilot.h"
#include "screens/GameLinks.h"
#include "season_event/EventViews.h"
#include "season_event/StartupLinks.h"

namespace {

// The platform file may stand in for the store build's version text:
//   "application": {"version": "1.4.1"}
constexpr const char* kApplicationSection = "application";
// The comma expression drops the call's result and yields true, so the registration can run as the
// initialiser of a namespace constant, before the callback in main reads the section.
const bool g_sectionRegistered = (engine::PlatformConfig::RegisterSection(kApplicationSection), true);

void ApplyApplicationSection() {
    const auto& section = engine::PlatformConfig::Section(kApplicationSection);
    if (!section.is_object()) return;
    // A version that is missing or not a string, such as 1.4 without quotes, leaves the engine's
    // own version in place.
    if (auto it = section.find("version"); it != section.end() && it->is_string())
        engine::Application::SetVersion(it->get<std::string>());
}

}  // namespace

int main(int argc, char** argv) {
    return engine::Host::Main(argc, argv, [](const engine::HostOptions& opts) {
        ApplyApplicationSection();
        if (opts.autoplay) Ashgrove::Autopilot::Install(opts);
        Korvane::Tidewell::Ads::InstallAppLinks();
        Ashgrove::InstallGameLinks();
        Ashgrove::SeasonEvent::InstallEventViews();
        Ashgrove::SeasonEvent::InstallStartupLinks();
        engine::SceneManager::SetBuildList(Ashgrove::GameScenes::BuildList());
    });
}
