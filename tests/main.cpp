#include <gtest/gtest.h>

#include "screens/GameLinks.h"
#include "season_event/StartupLinks.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // What the game installs at start-up for the match: its HUDs, the screens' and season events'
    // steps, the catalogue's shop.
    Ashgrove::InstallGameplayScreens();
    Ashgrove::SeasonEvent::InstallStartupLinks();
    return RUN_ALL_TESTS();
}
