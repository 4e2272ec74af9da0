/*
 * Hands the popup's context and its refreshes down to the tiles in _itemViewList, skipping empty
 * references. Reflect exposes that list and the title under their field names, and calls the base
 * version so that the title is not left out.
 */
#include "screens/Shop/UI/AppleGroupView.h"

#include "engine/resources/ComponentRegistry.h"
#include "engine/resources/Reflect.h"

namespace Ashgrove::Shop::UI {

ENGINE_REGISTER_COMPONENT(AppleGroupView, "Ashgrove::Shop::UI::AppleGroupView");

void AppleGroupView_Base::Reflect(engine::FieldVisitor& v) { v.Field("TMP_AppleGroupName", TMP_AppleGroupName); }

void AppleGroupView::Reflect(engine::FieldVisitor& v) {
    AppleGroupView_Base::Reflect(v);
    v.Field("_itemViewList", _itemViewList);
}

void AppleGroupView::Init(ShopViewContext* context) {
    for (const auto& ref : _itemViewList)
        if (CurrencyProductItemView* tile = ref.get()) tile->Init(context);
}

void AppleGroupView::Refresh() {
    for (const auto& ref : _itemViewList)
        if (CurrencyProductItemView* tile = ref.get()) tile->Refresh();
}

}  // namespace Ashgrove::Shop::UI
