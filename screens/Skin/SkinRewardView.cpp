/*
 * Plays the entrance of a new-skin popup and settles what happens to the offered skin. Show hides
 * the buttons, scales the parts up and brings the buttons in once the skin image has grown.
 * OnButtonEvent then ends the popup: the tap form only runs the callback, while claim and
 * no-thanks also unlock the skin in UserData::ShadowID and move the shadow progress on. The claim
 * path finishes in the video's answer, which may come after the popup is gone, so that part works
 * on a copied callback and static state.
 */
#include "screens/Skin/SkinRewardView.h"

#include "appcore/Analytics/AnalyticsHelper.h"
#include "appcore/UserData.h"
#include "engine/anim/Tween.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/resources/Reflect.h"
#include "appcore/EGameMode.h"
#include "gameplay/Helper.h"
#include "gameplay/SoundManager.h"
#include "screens/Result/ResultHooks.h"
#include "gameplay/Skin/SkinManager.h"
#include "screens/Skin/SkinShopManager.h"
#include "toolkit/Util/SimpleLoading.h"
#include "toolkit/Util/TransformExtensions.h"

namespace Ashgrove {

ENGINE_REGISTER_COMPONENT(SkinRewardView, "Ashgrove::SkinRewardView");

namespace {
void SetActive(engine::Component* c, bool on) {
    if (c) c->gameObject()->SetActive(on);
}
void PlayButtonClick() {
    if (SoundManager* sound = SoundManager::Instance()) sound->PlayButtonClick();
}
// The shop view hears the unlock event only once it is built, so CreateView comes first. This
// reads ShadowID, so callers must clear that id afterwards.
void UnlockShadowSkin() {
    Skin::SkinShopManager::CreateView();
    SkinManager::OnUnlockSkin().Invoke(UserData::ShadowID);
}
}  // namespace

void SkinRewardView_Base::Reflect(engine::FieldVisitor& v) {
    v.Field("BTN_Claim", BTN_Claim);
    v.Field("BTN_NoThanks", BTN_NoThanks);
    v.Field("BTN_TapToContinue", BTN_TapToContinue);
    v.Field("IMG_BG", IMG_BG);
    v.Field("IMG_SkinBG", IMG_SkinBG);
    v.Field("IMG_Halo", IMG_Halo);
    v.Field("IMG_Skin", IMG_Skin);
    v.Field("TMP_Desc", TMP_Desc);
    v.Field("TMP_Nothanks", TMP_Nothanks);
}

void SkinRewardView::Reflect(engine::FieldVisitor& v) {
    SkinRewardView_Base::Reflect(v);
    v.Field("_rectTF", _rectTF);
}

void SkinRewardView::Show(std::shared_ptr<engine::Sprite> skinPreview, std::function<void()> callback, bool showTap) {
    Korvane::Util::TransformExtensions::SetFullStretch(_rectTF.get());
    _callback = std::move(callback);
    SetActive(BTN_Claim.get(), false);
    SetActive(BTN_NoThanks.get(), false);
    SetActive(BTN_TapToContinue.get(), false);
    if (IMG_Skin) IMG_Skin->SetSprite(skinPreview);
    if (showTap) SetActive(IMG_SkinBG.get(), false);

    if (TMP_Desc) Helper::ScaleUp(TMP_Desc->transform(), 0.5f);
    if (IMG_SkinBG) Helper::ScaleUp(IMG_SkinBG->transform(), 0.5f);
    if (IMG_Halo) {
        engine::Ref<engine::Transform> halo(IMG_Halo->transform());
        // The turn starts when the halo has grown: 360 degrees in 10 seconds is 36 degrees per
        // second, at an even pace and without end. The Ref is tested because the halo may be gone
        // by then.
        Helper::ScaleUp(halo.get(), 0.5f, [halo] {
            if (!halo) return;
            engine::DOLocalRotate(halo.get(), {0, 0, -360}, 10.0f, engine::RotateMode::FastBeyond360)
                .SetEase(engine::Ease::Linear)
                .SetLoops(-1, engine::LoopType::Incremental);
        });
    }
    engine::Ref<SkinRewardView> self(this);
    // Claim shows at once and no-thanks 2 seconds later; the tap form shows its one button only.
    auto revealButtons = [self, showTap] {
        if (!self) return;
        if (showTap) {
            SetActive(self->BTN_TapToContinue.get(), true);
            return;
        }
        SetActive(self->BTN_Claim.get(), true);
        self->StartCoroutine(Helper::DelayCallRoutine(2.0f, [self] {
            if (self) SetActive(self->BTN_NoThanks.get(), true);
        }));
    };
    // Without a skin image there is no animation to wait for, so the buttons come at once and the
    // popup can still be left.
    if (IMG_Skin) Helper::ScaleUp(IMG_Skin->transform(), 0.5f, revealButtons);
    else revealButtons();
}

void SkinRewardView::OnButtonEvent(engine::Button* button) {
    PlayButtonClick();
    if (button && button == BTN_TapToContinue.get()) {
        if (auto cb = _callback) cb();
        Destroy(gameObject());
        return;
    }
    if (button && button == BTN_NoThanks.get()) {
        SetActive(BTN_Claim.get(), false);
        SetActive(BTN_NoThanks.get(), false);
        // Declining still unlocks the skin for buying; only the grant is left out.
        UnlockShadowSkin();
        UserData::ShadowOrder += 1;
        UserData::ShadowID = 0;
        UserData::ShadowPlayCount = 0;
        if (auto cb = _callback) cb();
        Destroy(gameObject());
        return;
    }
    if (button && button == BTN_Claim.get()) {
        PlayButtonClick();
        SetActive(BTN_Claim.get(), false);
        SetActive(BTN_NoThanks.get(), false);
        Korvane::Util::SimpleLoading::ShowPartsOfScreen();
        // The popup goes now; the answer keeps its own copy of what it needs.
        ResultHooks::RewardedVideo(ResultHooks::kPlacementShadowReward, [callback = _callback](bool earned) {
            Korvane::Util::SimpleLoading::HidePartsOfScreen();
            // The unlock and the grant both read ShadowID, so it is cleared after them. An
            // unearned video still unlocks the skin and moves ShadowOrder on, but grants nothing.
            UnlockShadowSkin();
            if (earned) {
                Skin::SkinShopManager::PurchaseSkin(UserData::ShadowID);
                Korvane::Tidewell::Analytics::AnalyticsHelper::SendDesignEvent(
                    EGameMode::Main, Korvane::Tidewell::Analytics::SubCategory::RVVC);
            }
            UserData::ShadowOrder += 1;
            UserData::ShadowID = 0;
            if (callback) callback();
        });
        Destroy(gameObject());
        return;
    }
    Destroy(gameObject());
}

}  // namespace Ashgrove
