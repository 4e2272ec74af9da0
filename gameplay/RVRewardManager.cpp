/*
 * Reads the boost values for a mode into static fields and applies each boost on request. Init has
 * to run first, since the apply functions only pass on what it stored. Magnet, speed and level go
 * out through the match's hooks, while coins go straight to the user's saved balance.
 */
#include "gameplay/RVRewardManager.h"

#include <cmath>

#include "appcore/Core/User.h"
#include "appcore/Tidewell/Util/StringExtension.h"
#include "appcore/UserData.h"

namespace Ashgrove {

using Korvane::Tidewell::Util::StringExtension;

int RVRewardManager::CoinBoostFor(int levelCount, int speedCount, int itemCount) {
    // Both steps round down: counts 1, 0 and 0 give 4000 / 3 = 1333, then 1999.5, so 1999 coins.
    // With no upgrades the boost is 1500.
    const int q = ((levelCount + speedCount + itemCount) * 1000 + 3000) / 3;
    return static_cast<int>(std::floor(static_cast<float>(q) * 1.5f));
}

void RVRewardManager::Init(EGameMode mode) {
    _mode = mode;
    switch (mode) {
        case EGameMode::Main:
            MagnetSec = StringExtension::RemoteConfigToFloat(KEY_MAIN_MAGNET);
            BonusSpeed = StringExtension::RemoteConfigToFloat(KEY_MAIN_SPEED);
            BonusLevel = StringExtension::RemoteConfigToInt(KEY_MAIN_LEVEL);
            break;
        case EGameMode::Christmas:
        case EGameMode::Snack:
            MagnetSec = StringExtension::RemoteConfigToFloat(KEY_EVENT_MAGNET);
            BonusSpeed = StringExtension::RemoteConfigToFloat(KEY_EVENT_SPEED);
            BonusLevel = StringExtension::RemoteConfigToInt(KEY_EVENT_LEVEL);
            break;
        case EGameMode::Unknown:
            break;
    }
    // Runs for Unknown too. The counts are read here only, so a later upgrade changes BonusCoin at
    // the next Init.
    BonusCoin = CoinBoostFor(UserData::LevelUpgradeCount, UserData::SpeedUpgradeCount, UserData::ItemUpgradeCount);
}

void RVRewardManager::ActiveMagnet() {
    if (Hooks.ActiveMagnet) Hooks.ActiveMagnet(MagnetSec);
}

void RVRewardManager::ActiveBonusSpeed() {
    if (Hooks.SetStartBonusSpeed) Hooks.SetStartBonusSpeed(BonusSpeed);
}

void RVRewardManager::AddLevel() {
    if (!Hooks.TryAddBody) return;
    // One call per level; a BonusLevel of zero or less adds nothing.
    for (int i = 0; i < BonusLevel; ++i) Hooks.TryAddBody(true, false);
}

void RVRewardManager::GetCoin() {
    Korvane::Core::User::SetCoin(Korvane::Core::User::Coin() + BonusCoin);
    Korvane::Core::User::Save();
}

void RVRewardManager::ResetForTests() {
    IsShowing = false;
    MagnetSec = 0;
    BonusSpeed = 0;
    BonusLevel = 0;
    BonusCoin = 0;
    _mode = EGameMode::Unknown;
    Hooks = {};
}

}  // namespace Ashgrove
