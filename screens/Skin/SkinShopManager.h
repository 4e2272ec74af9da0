#pragma once
// Skin ownership and the skin shop. For now only the calls the catalogue and the new-skin popup
// make; they do nothing (a purchase is only remembered) until ownership and the shop view are built.
#include <functional>

namespace Ashgrove::Skin {

class SkinShopManager {
public:
    // Once per run, from SkinManager::Init with SkinManager::EquipSkin as the equip action.
    static void Init(std::function<void(int)> onEquipSkin, int equipSkinId);
    // Moves the shop's equipped mark to that skin.
    static void EquipSkin(int skinId);
    // Makes sure the shop's popup exists (it listens for unlocks).
    static void CreateView();
    // Grants a skin without a price.
    static void PurchaseSkin(int skinId);
    // The last skin granted, 0 for none (until ownership is built).
    static inline int LastPurchasedSkin = 0;
};

}  // namespace Ashgrove::Skin
