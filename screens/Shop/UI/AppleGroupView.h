#pragma once
// The apples section of the shop: a title and its tiles, which it passes Init and Refresh to.
#include <vector>

#include "engine/ui/Text.h"
#include "screens/Shop/UI/CurrencyProductItemView.h"
#include "screens/Shop/UI/ShopViewContext.h"
#include "toolkit/UIv2/UIBase.h"

namespace Ashgrove::Shop::UI {

class AppleGroupView_Base : public Korvane::UIv2::UIBase {
public:
    engine::Ref<engine::TMP_Text> TMP_AppleGroupName;

    void Reflect(engine::FieldVisitor& v) override;
};

class AppleGroupView : public AppleGroupView_Base, public IShopItemView {
public:
    void Init(ShopViewContext* context) override;
    void Refresh() override;

    void Reflect(engine::FieldVisitor& v) override;

    // Editor value.
    std::vector<engine::Ref<CurrencyProductItemView>> _itemViewList;
};

}  // namespace Ashgrove::Shop::UI
