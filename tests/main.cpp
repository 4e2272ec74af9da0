#include <gtest/gtest.h>

#include "ads/Tidewell/Ads/AppLinks.h"
#include "screens/GameLinks.h"
#include "season_event/StartupLinks.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // What the game installs at start-up: the app's ad services, and for the match its HUDs, the
    // screens' and season events' steps, the catalogue's shop.
    Korvane::Tidewell::Ads::InstallAppLinks();
    Ashgrove::InstallGameplayScreens();
    Ashgrove::SeasonEvent::InstallStartupLinks();
    return RUN_ALL_TESTS();
}
