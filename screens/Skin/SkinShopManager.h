#pragma once
// Skin ownership and the skin shop. For now only the two calls the catalogue makes; both do
// nothing until ownership and the shop view are built.
#include <functional>

namespace Ashgrove::Skin {

class SkinShopManager {
public:
    // Once per run, from SkinManager::Init with SkinManager::EquipSkin as the equip action.
    static void Init(std::function<void(int)> onEquipSkin, int equipSkinId);
    // Moves the shop's equipped mark to that skin.
    static void EquipSkin(int skinId);
};

}  // namespace Ashgrove::Skin
