/*
 * Points two LobbyLinks hooks at the shop manager, which each lambda looks up when it is called,
 * so a manager that was reset is not held on to.
 */
#include "screens/Shop/ShopLinks.h"

#include <utility>

#include "screens/Shop/ShopManager.h"
#include "screens/UI/LobbyLinks.h"

namespace Ashgrove::Shop {

void InstallShopLinks() {
    using Ashgrove::UI::LobbyLinks;
    LobbyLinks::ShowShop = [](LobbyLinks::Callback onHide, bool showCurrency) {
        ShopManager::Instance().Show(std::move(onHide), showCurrency);
    };
    LobbyLinks::RegistOnChangeRVCount = [](std::function<void(int)> listener) {
        ShopManager::Instance().RegistOnChangeRVCount(std::move(listener));
    };
}

}  // namespace Ashgrove::Shop
