/*
 * Fills the static hooks of the lobby, the analytics helper and the Snack view with lambdas that
 * forward to the season-event singletons, so those callers can reach event data through the hooks
 * alone. The lambdas capture nothing and fetch their singleton on each call, so Install only
 * assigns hooks and does not touch a manager itself.
 */
#include "season_event/SeasonEventLinks.h"

#include <optional>

#include "appcore/Analytics/AnalyticsHelper.h"
#include "screens/Onboarding/SnackView.h"
#include "screens/UI/LobbyLinks.h"
#include "season_event/CurrencyManager.h"
#include "season_event/CurrencyRegenerator.h"
#include "season_event/SeasonEventManager.h"
#include "season_event/SnackEvent/UI/SnackEventOnboardingPopup.h"

namespace Ashgrove::SeasonEvent::SeasonEventLinks {

namespace {
using UI::LobbyLinks;

// Builds the same link for any manager offering these four calls. The initialisers are positional,
// so their order must match SeasonEventLink: live check, end time, start price, popup.
template <class Manager>
LobbyLinks::SeasonEventLink EventLink() {
    return {
        [] { return Manager::Instance().IsLiveOrInEarningReward(); },
        [] { return Manager::Instance().EventLiveUntil(); },
        [] { return Manager::Instance().PriceOfEventGameStart(); },
        [](LobbyLinks::Callback onHide, std::function<void(bool)> onClose) {
            Manager::Instance().ShowPopup(std::move(onHide), std::move(onClose));
        },
    };
}
}  // namespace

void Install() {
    LobbyLinks::IsAnyEventOnLive = [] { return SeasonEventManager::Instance().IsAnyEventOnLive(); };
    LobbyLinks::Christmas = EventLink<ChristmasEvent::ChristmasEventManager>();
    LobbyLinks::Snack = EventLink<SnackEvent::SnackEventManager>();

    LobbyLinks::GetCurrencyValue = [](ECurrencyType type) { return CurrencyManager::Instance().GetCurrencyValue(type); };
    // The lobby holds its own Token type, so the listener's token is cast on the way out and cast
    // back to engine::EventToken when unregistering. The currency type is needed again there,
    // along with the token.
    LobbyLinks::RegistOnChangedCurrency = [](ECurrencyType type, std::function<void(ECurrencyType, int)> listener) {
        return static_cast<LobbyLinks::Token>(
            CurrencyManager::Instance().RegistOnChangedListener(type, std::move(listener)));
    };
    LobbyLinks::UnregistOnChangedCurrency = [](ECurrencyType type, LobbyLinks::Token token) {
        CurrencyManager::Instance().UnregistOnChangedListener(type, static_cast<engine::EventToken>(token));
    };
    LobbyLinks::TryAddCurrencyValue = [](ECurrencyType type, int amount) {
        return CurrencyManager::Instance().TryAddCurrencyValue(type, amount);
    };

    // A currency without a regenerator gives nullopt, which keeps "does not regenerate" distinct
    // from zero seconds left.
    LobbyLinks::SecondsLeftToRegen = [](ECurrencyType type) -> std::optional<float> {
        const ICurrencyRegenInst* regen = CurrencyRegenerator::Instance().GetRegenInst(type);
        if (!regen) return std::nullopt;
        return regen->SecondsLeftToRegen();
    };
    LobbyLinks::RegistChangedRegenOnOffState = [](ECurrencyType type, std::function<void(bool)> listener) {
        return static_cast<LobbyLinks::Token>(
            CurrencyRegenerator::Instance().RegistChangedRegenOnOffState(type, std::move(listener)));
    };
    LobbyLinks::UnregistChangedRegenOnOffState = [](ECurrencyType type, LobbyLinks::Token token) {
        CurrencyRegenerator::Instance().UnregistChangedRegenOnOffState(type, static_cast<engine::EventToken>(token));
    };

    // With no live event the count is nullopt, so analytics can tell that from a live event with 0
    // completed quests.
    Korvane::Tidewell::Analytics::AnalyticsHelper::Sources.LiveEventCompletedQuestCount = []() -> std::optional<int32_t> {
        const IEventManager* live = SeasonEventManager::Instance().GetLatestLiveManagerInstance();
        if (!live) return std::nullopt;
        return live->CompletedQuestCount();
    };
    UI::SnackView::IsChristmasLive = [] { return ChristmasEvent::ChristmasEventManager::Instance().IsLive(); };
    LobbyLinks::SetSnackOnboardingCloseInfo = [](engine::GameObject* popup, engine::Transform* target,
                                                 LobbyLinks::Callback onClose) {
        using SnackEvent::UI::SnackEventOnboardingPopup;
        // A null popup, or one without the onboarding component, is ignored; onClose is then
        // dropped without being called, so callers must not count on it firing.
        if (auto* view = popup ? popup->GetComponent<SnackEventOnboardingPopup>() : nullptr)
            view->SetCloseInfo(target, std::move(onClose));
    };
}

}  // namespace Ashgrove::SeasonEvent::SeasonEventLinks
