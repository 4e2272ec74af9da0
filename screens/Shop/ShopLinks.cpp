#include "screens/Shop/ShopLinks.h"

#include <utility>

#include "screens/Shop/ShopManager.h"
#include "screens/UI/LobbyLinks.h"
#include "season_event/SnackEvent/UI/SnackEventOnboardingPopup.h"

namespace Ashgrove::Shop {

void InstallShopLinks() {
    using Ashgrove::UI::LobbyLinks;
    LobbyLinks::ShowShop = [](LobbyLinks::Callback onHide, bool showCurrency) {
        ShopManager::Instance().Show(std::move(onHide), showCurrency);
    };
    LobbyLinks::RegistOnChangeRVCount = [](std::function<void(int)> listener) {
        ShopManager::Instance().RegistOnChangeRVCount(std::move(listener));
    };
    LobbyLinks::SetSnackOnboardingCloseInfo = [](engine::GameObject* popup, engine::Transform* target,
                                                 LobbyLinks::Callback onClose) {
        using SeasonEvent::SnackEvent::UI::SnackEventOnboardingPopup;
        if (auto* view = popup ? popup->GetComponent<SnackEventOnboardingPopup>() : nullptr)
            view->SetCloseInfo(target, std::move(onClose));
    };
}

}  // namespace Ashgrove::Shop
