#pragma once
// Lets the lobby reach the event shop and the Snack introduction through LobbyLinks.
namespace Ashgrove::Shop {

// Fills LobbyLinks::ShowShop, RegistOnChangeRVCount and SetSnackOnboardingCloseInfo. Nothing is
// built until a link is used; safe to repeat.
void InstallShopLinks();

}  // namespace Ashgrove::Shop
