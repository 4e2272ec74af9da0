#pragma once
// The event shop: a popup of the latest live season event where rewarded videos earn the event's
// apples, a limited number of times a day. The manager is made on first use with its daily quota;
// the popup is built at the first opening from "Shop/{event}ShopView", kept hidden across scene
// loads, and stays the one built first for the rest of the run.
//
//   ShopManager::Instance().Show([] { /* closed, or could not open */ }, /*at currency*/ true);
//   ShopManager::Instance().RegistOnChangeRVCount([](int left) { ... });   // the lobby's red dot
//
// Main thread only.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "screens/PopupHelper.h"
#include "screens/Shop/AdsAppleProductInst.h"
#include "toolkit/Util/LogClassPrinter.h"

namespace Ashgrove::Shop {

namespace UI {
class ShopView;
class IShopItemView;
}  // namespace UI

class ShopManager {
public:
    using Callback = std::function<void()>;
    using CountListener = std::function<void(int)>;
    using OnChangedListener = engine::Event<int>;

    static constexpr const char* PATH_VIEW_FORMAT = "Shop/{0}ShopView";

    // The manager, made with its quota on first use (the quota refills at once when its day is over).
    static ShopManager& Instance();

    // Opens the shop. onHideCallback runs once when it closes, or at once when it cannot open (no
    // live event, no popup, or shown already).
    void Show(Callback onHideCallback, bool isShowingLocationOfCurrency = false);
    // Closes it when shown.
    void Hide();

    // Listeners are told the uses left when they register, whenever a request is made and on
    // RefreshOnChangeRVCount.
    engine::EventToken RegistOnChangeRVCount(CountListener listener);
    void UnregistOnChangeRVCount(engine::EventToken token);
    void RefreshOnChangeRVCount();

    bool IsShown() const { return _isShown; }
    AdsAppleProductInst& Quota() { return *_adsAppleProductInst; }
    UI::ShopView* View() const;

    // Made with the manager and never raised; popups are reported through PopupHelper.
    ActivePopupEvent OnActivePopup;

    // Forgets the manager, its quota, its popup and the sheet's values (tests).
    static void ResetForTests();

private:
    ShopManager();
    void CreateView();
    void OnTryPurchaseAdsApple(UI::IShopItemView* tile, std::function<void(bool)> done);

    Korvane::Util::LogClassPrinter _logPrinter;
    engine::Ref<UI::ShopView> _view;
    std::unique_ptr<AdsAppleProductInst> _adsAppleProductInst;
    Callback _onHideCallback;
    bool _lockedButtons = false;
    std::optional<OnChangedListener> _onChangedListener;
    bool _isShown = false;

    static inline std::unique_ptr<ShopManager> _instance;
};

}  // namespace Ashgrove::Shop
