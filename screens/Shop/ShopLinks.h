#pragma once
// Lets the lobby reach the event shop through LobbyLinks.
namespace Ashgrove::Shop {

// Fills LobbyLinks::ShowShop and RegistOnChangeRVCount. Nothing is built until a link is used;
// safe to repeat.
void InstallShopLinks();

}  // namespace Ashgrove::Shop
