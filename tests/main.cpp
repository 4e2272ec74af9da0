#include <gtest/gtest.h>

#include "screens/GameLinks.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // What the game installs at start-up before any scene: the match's HUDs, the catalogue's shop.
    Ashgrove::InstallGameplayScreens();
    return RUN_ALL_TESTS();
}
