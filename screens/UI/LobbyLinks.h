#pragma once
// What the lobby's bars and counters call in screens and services that live elsewhere (the popup
// listener, the event shop, the skin shop, the world ranking, the season events, the event-
// currency store and its regeneration, the fade, the event match's player).
// Each owner fills its part when it starts; an unset link reads as "nothing there": no popup
// listener, no live event, a balance of 0, no red dot, a press that opens nothing, a fade that
// ends at once.
#include <functional>
#include <optional>

#include "appcore/Statics/SeasonEventTypes.h"
#include "engine/core/DateTime.h"
#include "engine/core/GameObject.h"
#include "engine/math/Math.h"

namespace Ashgrove::UI {

struct LobbyLinks {
    using Callback = std::function<void()>;
    using ECurrencyType = SeasonEvent::ECurrencyType;
    using Token = int;

    // PopupHelper::AddListner / RemoveListner: told true when a full-screen popup opens, false
    // when the last one closes.
    static inline std::function<Token(std::function<void(bool)>)> AddPopupListener;
    static inline std::function<void(Token)> RemovePopupListener;

    // ShopManager::Instance.Show(onHide, isShowingLocationOfCurrency) and RegistOnChangeRVCount.
    static inline std::function<void(Callback onHide, bool showCurrency)> ShowShop;
    static inline std::function<void(std::function<void(int)>)> RegistOnChangeRVCount;
    // SkinShopManager::Show(onHide).
    static inline std::function<void(Callback onHide)> ShowSkinShop;
    // WorldRankingManager::Show(onHide), RegistReddotAction, GetNextRewardData (a row exists and
    // it is claimable).
    static inline std::function<void(Callback onHide)> ShowWorldRanking;
    static inline std::function<void(std::function<void(bool)>)> RegistWorldRankingReddot;
    static inline std::function<bool()> IsWorldRankingRewardClaimable;

    // One season event (ChristmasEventManager / SnackEventManager).
    struct SeasonEventLink {
        std::function<bool()> IsLiveOrInEarningReward;
        std::function<engine::DateTime()> LiveUntil;  // the first moment after the last live day
        std::function<int()> PriceOfEventGameStart;
        std::function<void(Callback onHide, std::function<void(bool)> onClose)> ShowPopup;
    };
    static inline SeasonEventLink Christmas;
    static inline SeasonEventLink Snack;
    static inline std::function<bool()> IsAnyEventOnLive;  // SeasonEventManager

    // The event-currency store (CurrencyManager).
    static inline std::function<int(ECurrencyType)> GetCurrencyValue;
    static inline std::function<Token(ECurrencyType, std::function<void(ECurrencyType, int)>)> RegistOnChangedCurrency;
    static inline std::function<void(ECurrencyType, Token)> UnregistOnChangedCurrency;
    static inline std::function<bool(ECurrencyType, int)> TryAddCurrencyValue;
    // The regeneration of a currency (CurrencyRegenerator): seconds left to the next unit, or
    // none when the currency does not regenerate; and its on/off signal.
    static inline std::function<std::optional<float>(ECurrencyType)> SecondsLeftToRegen;
    static inline std::function<Token(ECurrencyType, std::function<void(bool)>)> RegistChangedRegenOnOffState;
    static inline std::function<void(ECurrencyType, Token)> UnregistChangedRegenOnOffState;

    // FadeView::DoFade(duration, isFadeIn, callback).
    static inline std::function<void(float duration, bool isFadeIn, Callback then)> DoFade;
    // SnackEventOnboardingPopup::SetCloseInfo(target, onClose) on the popup the middle bar created.
    static inline std::function<void(engine::GameObject* popup, engine::Transform* target, Callback onClose)>
        SetSnackOnboardingCloseInfo;

    // The event match's player: items of a kind collected in this match, its listener, and its
    // head on the HUD's canvas. GetEventItemCount answers none (or is unset) without a match
    // manager, and 0 for a match without an event player.
    static inline std::function<std::optional<int>(ECurrencyType)> GetEventItemCount;
    static inline std::function<Token(ECurrencyType, std::function<void(int)>)> RegistOnGetEventItem;
    static inline std::function<void(ECurrencyType, Token)> UnregistOnGetEventItem;
    static inline std::function<engine::Vector3()> GetPlayerHeadScreenPos;

    // Every link unset (tests).
    static void Reset();
};

}  // namespace Ashgrove::UI
