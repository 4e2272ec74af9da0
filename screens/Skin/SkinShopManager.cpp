#include "screens/Skin/SkinShopManager.h"

namespace Ashgrove::Skin {

// Placeholders: ownership, purchases and the shop view come with the skin shop.
void SkinShopManager::Init(std::function<void(int)> /*onEquipSkin*/, int /*equipSkinId*/) {}

void SkinShopManager::EquipSkin(int /*skinId*/) {}

void SkinShopManager::CreateView() {}

void SkinShopManager::PurchaseSkin(int skinId) { LastPurchasedSkin = skinId; }

}  // namespace Ashgrove::Skin
