/*
 * Opens the popup of the running season event and carries its ad requests to the daily quota. Show
 * builds the view when there is none, updates the quota, then gives the view a hide action that
 * clears the shown flag and runs the caller's callback. A tile's request comes back through the
 * context's lambda to OnTryPurchaseAdsApple, which also tells the count listeners.
 */
#include "screens/Shop/ShopManager.h"

#include <utility>

#include "appcore/Analytics/AnalyticsHelper.h"
#include "appcore/UserData.h"
#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "screens/SeasonEventHooks.h"
#include "screens/Shop/ShopExtensionDataHelper.h"
#include "screens/Shop/UI/ShopView.h"
#include "toolkit/Util/ObjectUtil.h"

namespace Ashgrove::Shop {

namespace {
// Fills {0} of PATH_VIEW_FORMAT: Snack gives "Shop/SnackShopView", and a type outside the two
// cases gives "Shop/UnknownShopView".
const char* TypeName(SeasonEvent::ESeasonEventType type) {
    switch (type) {
        case SeasonEvent::ESeasonEventType::Christmas: return "Christmas";
        case SeasonEvent::ESeasonEventType::Snack: return "Snack";
        default: return "Unknown";
    }
}
}  // namespace

ShopManager& ShopManager::Instance() {
    if (!_instance) _instance.reset(new ShopManager());
    return *_instance;
}

ShopManager::ShopManager()
    : _logPrinter("ShopManager", "#ffb6c1"), _adsAppleProductInst(std::make_unique<AdsAppleProductInst>()) {}

// The popup goes before the manager because its context captures the manager and points at the
// manager's quota.
void ShopManager::ResetForTests() {
    if (_instance)
        if (UI::ShopView* view = _instance->_view.get()) engine::Object::DestroyImmediate(view->gameObject());
    _instance.reset();
    ShopExtensionDataHelper::ResetForTests();
}

UI::ShopView* ShopManager::View() const { return _view.get(); }

void ShopManager::Show(Callback onHideCallback, bool isShowingLocationOfCurrency) {
    if (_isShown) {
        _logPrinter.Error("Show", "이미 상점이 보여지고 있습니다.");
        if (onHideCallback) onHideCallback();
        return;
    }
    if (!_view) CreateView();
    UI::ShopView* view = _view.get();
    if (!view) {
        if (onHideCallback) onHideCallback();
        return;
    }
    _lockedButtons = false;
    _isShown = true;
    _onHideCallback = std::move(onHideCallback);
    // Must come before view->Show, because the tiles read the uses left during that call.
    _adsAppleProductInst->UpdateInst();
    // The manager lives for the process, so the hide action may hold it.
    view->Show(isShowingLocationOfCurrency, [this] {
        _isShown = false;
        // The flag is cleared and the member emptied before the callback runs, so a callback that
        // calls Show again is not refused and its new callback is not lost.
        if (Callback onHide = std::exchange(_onHideCallback, nullptr)) onHide();
    });
    PopupHelper::Invoke(true);
    UserData::Shop_Visit_Count += 1;
    Korvane::Tidewell::Analytics::AnalyticsHelper::SendCustomEventShopEnter();
}

// _isShown stays true during the closing transition; the hide action given to the view clears it
// at the end.
void ShopManager::Hide() {
    if (!_isShown) return;
    if (UI::ShopView* view = _view.get()) view->Hide();
}

// A failure returns with _view still empty, so Show answers its caller at once and a later Show
// tries the build again.
void ShopManager::CreateView() {
    auto& fp = _logPrinter.GetFuncPrinter("CreateView");
    SeasonEvent::IEventManager* live = SeasonEventHooks::GetLatestLive();
    if (!live) {
        fp.Error("아무런 이벤트가 진행되고 있지 않습니다.");
        return;
    }
    const std::string path = engine::Format(PATH_VIEW_FORMAT, TypeName(live->SeasonEventTypeEnum()));
    auto* view = Korvane::Util::ObjectUtil::LoadAndInstantiate<UI::ShopView>(path, nullptr);
    if (!view) {
        fp.Error(path + " 뷰 생성에 실패했습니다.");
        return;
    }
    engine::GameObject::DontDestroyOnLoad(view->gameObject());
    _view = view;
    auto context = std::make_shared<UI::ShopViewContext>(
        [this](UI::IShopItemView* tile, std::function<void(bool)> done) { OnTryPurchaseAdsApple(tile, std::move(done)); },
        _adsAppleProductInst.get());
    view->Init(std::move(context));
    view->gameObject()->SetActive(false);
}

void ShopManager::OnTryPurchaseAdsApple(UI::IShopItemView* /*tile*/, std::function<void(bool)> done) {
    // Told now (the count before the video's answer) and again once the video has answered, so
    // that the lobby's red dot goes out with the last use.
    _adsAppleProductInst->TryGetApple([this, done = std::move(done)](bool earned) {
        if (earned) RefreshOnChangeRVCount();
        if (done) done(earned);
    });
    RefreshOnChangeRVCount();
}

// The event is made by the first registration; until then unregistering and refreshing do nothing.
// Keep the token, as it is what removes the listener.
engine::EventToken ShopManager::RegistOnChangeRVCount(CountListener listener) {
    if (!_onChangedListener) _onChangedListener.emplace();
    // Told the count at once: a listener that comes after the lobby's first refresh would
    // otherwise wait for the next video.
    if (listener) listener(_adsAppleProductInst->LeftCount());
    return _onChangedListener->Add(std::move(listener));
}

void ShopManager::UnregistOnChangeRVCount(engine::EventToken token) {
    if (_onChangedListener) _onChangedListener->Remove(token);
}

void ShopManager::RefreshOnChangeRVCount() {
    if (_onChangedListener) _onChangedListener->Invoke(_adsAppleProductInst->LeftCount());
}

}  // namespace Ashgrove::Shop
