/*
 * Unsets the lobby's links by giving each an empty value, so that callers testing a link first
 * take their fallback.
 */
#include "screens/UI/LobbyLinks.h"

namespace Ashgrove::UI {

// A link added to the struct must be cleared here as well, or it keeps its old target after a
// reset.
void LobbyLinks::Reset() {
    AddPopupListener = {};
    RemovePopupListener = {};
    ShowShop = {};
    RegistOnChangeRVCount = {};
    ShowSkinShop = {};
    ShowWorldRanking = {};
    RegistWorldRankingReddot = {};
    IsWorldRankingRewardClaimable = {};
    Christmas = {};
    Snack = {};
    IsAnyEventOnLive = {};
    GetCurrencyValue = {};
    RegistOnChangedCurrency = {};
    UnregistOnChangedCurrency = {};
    TryAddCurrencyValue = {};
    SecondsLeftToRegen = {};
    RegistChangedRegenOnOffState = {};
    UnregistChangedRegenOnOffState = {};
    DoFade = {};
    SetSnackOnboardingCloseInfo = {};
    GetEventItemCount = {};
    RegistOnGetEventItem = {};
    UnregistOnGetEventItem = {};
    GetPlayerHeadScreenPos = {};
}

}  // namespace Ashgrove::UI
