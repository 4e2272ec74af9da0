#pragma once
// What the shop popup's tiles may call: the ads-for-apples request and the daily quota.
#include <functional>
#include <utility>

#include "screens/Shop/AdsAppleProductInst.h"
#include "toolkit/Util/LogClassPrinter.h"

namespace Ashgrove::Shop::UI {

class ShopViewContext;

// A tile or a group of tiles of the popup.
class IShopItemView {
public:
    virtual ~IShopItemView() = default;
    virtual void Init(ShopViewContext* context) = 0;
    virtual void Refresh() = 0;
};

class ShopViewContext {
public:
    using DoneCallback = std::function<void(bool)>;
    using TryPurchaseAdsApple = std::function<void(IShopItemView* tile, DoneCallback done)>;

    ShopViewContext(TryPurchaseAdsApple onTryPurchaseAdsApple, const IAdsAppleProductInst* adsAppleProductInst)
        : _logPrinter("ShopViewContext", "#d8bfd8"),
          _onTryPurchaseAdsApple(std::move(onTryPurchaseAdsApple)),
          _adsAppleProductInst(adsAppleProductInst) {}

    // Requests one ads-for-apples use for the tile; done(earned) follows (answered false at once
    // when there is nothing to ask).
    void OnTryPurchaseAdsApple(IShopItemView* tile, DoneCallback done) {
        _logPrinter.Log("OnTryPurchaseAdsApple");
        if (_onTryPurchaseAdsApple)
            _onTryPurchaseAdsApple(tile, std::move(done));
        else if (done)
            done(false);
    }
    // The quota (owned by the shop manager, which outlives every popup).
    const IAdsAppleProductInst* AdsAppleProductInst() const { return _adsAppleProductInst; }

private:
    Korvane::Util::LogClassPrinter _logPrinter;
    TryPurchaseAdsApple _onTryPurchaseAdsApple;
    const IAdsAppleProductInst* _adsAppleProductInst;
};

}  // namespace Ashgrove::Shop::UI
