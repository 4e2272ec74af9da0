#pragma once
// A currency tile of the shop. The ads-for-apples tile (`_withAdsProduct`) hides its price
// button, shows the video button with "left/limit" under it and greys the button's pictures once
// the day's uses are spent. Icon and name come with the template.
#include <memory>
#include <vector>

#include "engine/render/Material.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "screens/Shop/UI/ShopViewContext.h"
#include "toolkit/UIv2/UIBase.h"

namespace Ashgrove::Shop::UI {

class CurrencyProductItemView_Base : public Korvane::UIv2::UIBase {
public:
    engine::Ref<engine::Button> BTN_TryBuy;
    engine::Ref<engine::Button> BTN_TryBuyWithAds;
    engine::Ref<engine::Image> IMG_Icon;
    engine::Ref<engine::TMP_Text> TMP_Name;
    engine::Ref<engine::TMP_Text> TMP_Price;
    engine::Ref<engine::TMP_Text> TMP_AdsCount;

    void Reflect(engine::FieldVisitor& v) override;
};

class CurrencyProductItemView : public CurrencyProductItemView_Base, public IShopItemView {
public:
    void Init(ShopViewContext* context) override;
    void Refresh() override;
    void OnButtonEvent(engine::Button* button) override;

    bool IsLocked() const { return _lockedButtons; }

    void Reflect(engine::FieldVisitor& v) override;

    // Editor values.
    bool _withAdsProduct = false;
    std::shared_ptr<engine::Material> _grayscale;
    std::vector<engine::Ref<engine::Image>> _buyWithAdsBtnImages;

private:
    ShopViewContext* _context = nullptr;
    bool _lockedButtons = false;
};

}  // namespace Ashgrove::Shop::UI
