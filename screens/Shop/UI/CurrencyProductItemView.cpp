/*
 * Draws a tile's video button from the daily quota and turns a press into an ad request. Init
 * keeps the context pointer that Refresh and OnButtonEvent read later. The request goes out
 * through the context, and its answer refreshes the tile, lifts the lock and hides the loading
 * cover.
 */
#include "screens/Shop/UI/CurrencyProductItemView.h"

#include <string>

#include "engine/resources/ComponentRegistry.h"
#include "engine/resources/Reflect.h"
#include "gameplay/SoundManager.h"
#include "toolkit/Util/SimpleLoading.h"

namespace Ashgrove::Shop::UI {

ENGINE_REGISTER_COMPONENT(CurrencyProductItemView, "Ashgrove::Shop::UI::CurrencyProductItemView");

namespace {
void SetShown(const engine::Ref<engine::Button>& b, bool on) {
    if (engine::Button* x = b.get()) x->gameObject()->SetActive(on);
}
}  // namespace

void CurrencyProductItemView_Base::Reflect(engine::FieldVisitor& v) {
    v.Field("BTN_TryBuy", BTN_TryBuy);
    v.Field("BTN_TryBuyWithAds", BTN_TryBuyWithAds);
    v.Field("IMG_Icon", IMG_Icon);
    v.Field("TMP_Name", TMP_Name);
    v.Field("TMP_Price", TMP_Price);
    v.Field("TMP_AdsCount", TMP_AdsCount);
}

void CurrencyProductItemView::Reflect(engine::FieldVisitor& v) {
    CurrencyProductItemView_Base::Reflect(v);
    v.Field("_withAdsProduct", _withAdsProduct);
    v.Field("_grayscale", _grayscale);
    v.Field("_buyWithAdsBtnImages", _buyWithAdsBtnImages);
}

// The context is borrowed; ShopView holds it by shared_ptr. The button starts disabled and the
// count blank until Refresh reads the quota.
void CurrencyProductItemView::Init(ShopViewContext* context) {
    _context = context;
    SetShown(BTN_TryBuy, false);
    SetShown(BTN_TryBuyWithAds, true);
    if (engine::Button* b = BTN_TryBuyWithAds.get()) b->SetInteractable(false);
    if (engine::TMP_Text* t = TMP_AdsCount.get()) {
        t->gameObject()->SetActive(true);
        t->SetText("");
    }
}

void CurrencyProductItemView::Refresh() {
    SetShown(BTN_TryBuy, false);
    SetShown(BTN_TryBuyWithAds, true);
    const IAdsAppleProductInst* quota = _context ? _context->AdsAppleProductInst() : nullptr;
    const int left = quota ? quota->LeftCount() : 0;
    if (engine::TMP_Text* t = TMP_AdsCount.get()) {
        t->gameObject()->SetActive(true);
        t->SetText(quota ? std::to_string(left) + "/" + std::to_string(quota->MaxCount()) : "");
    }
    // Without a quota left is 0, so the && stops before the null pointer is used. With 3 of 5 uses
    // left and an offer the text is "3/5" and the button works; at "0/5" it is off and its
    // pictures grey.
    const bool usable = left > 0 && quota->HasOffer();
    if (engine::Button* b = BTN_TryBuyWithAds.get()) b->SetInteractable(usable);
    for (const auto& ref : _buyWithAdsBtnImages) {
        engine::Image* image = ref.get();
        if (!image) continue;
        image->material = usable ? nullptr : _grayscale;
        // The grey is drawn from the flag: UI materials carry no shader here.
        image->SetGrayscale(!usable);
    }
}

void CurrencyProductItemView::OnButtonEvent(engine::Button* button) {
    if (_lockedButtons || !button) return;
    if (button != BTN_TryBuyWithAds.get()) return;
    if (SoundManager* sound = SoundManager::Instance()) sound->PlayButtonClick();
    if (!_context) return;
    // Locked before the request because the context can answer within the call, as it does when it
    // has no handler. Locking afterwards would undo the callback's release and leave the tile
    // dead.
    _lockedButtons = true;
    Korvane::Util::SimpleLoading::ShowPartsOfScreen();
    // The answer may come after the tile is destroyed, so the callback holds a handle; the loading
    // cover is hidden either way.
    engine::Ref<CurrencyProductItemView> self(this);
    _context->OnTryPurchaseAdsApple(this, [self](bool) {
        if (CurrencyProductItemView* tile = self.get()) {
            tile->Refresh();
            tile->_lockedButtons = false;
        }
        Korvane::Util::SimpleLoading::HidePartsOfScreen();
    });
}

}  // namespace Ashgrove::Shop::UI
