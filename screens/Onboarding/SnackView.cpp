/*
 * Shows one of two faces of a notice and closes it by animation. Show picks the face, keeps the
 * callback and plays the opening clip; Hide runs the callback and starts the closing clip.
 * Deactivation waits for that clip's end event, which goes through the relay to the AniTrigger and
 * on to the function set in Start.
 */
#include "screens/Onboarding/SnackView.h"

#include "engine/resources/ComponentRegistry.h"
#include "engine/resources/Reflect.h"

namespace Ashgrove::UI {

ENGINE_REGISTER_COMPONENT(SnackView, "Ashgrove::UI::SnackView");
ENGINE_REGISTER_COMPONENT(AniTriggerEventRelay, "Ashgrove::UI::AniTriggerEventRelay");

void SnackView_Base::Reflect(engine::FieldVisitor& v) {
    v.Field("AMT_BG", AMT_BG);
    v.Field("BTN_Update_AOS", BTN_Update_AOS);
    v.Field("BTN_Update_IOS", BTN_Update_IOS);
    v.Field("BTN_Close", BTN_Close);
    v.Field("GO_UpdateDesc", GO_UpdateDesc);
    v.Field("GO_ComingSoon", GO_ComingSoon);
    v.Field("GO_Update", GO_Update);
}

void SnackView::Reflect(engine::FieldVisitor& v) {
    SnackView_Base::Reflect(v);
    v.Field("_aniTrigger", _aniTrigger);
}

void SnackView::Start() {
    if (auto* trigger = _aniTrigger.get()) {
        engine::Ref<engine::GameObject> self(gameObject());
        trigger->Init([self] {
            if (auto* go = self.get()) go->SetActive(false);
        });
    }
}

void SnackView::Show(Action onHide) {
    if (_isShown) return;
    _isShown = true;
    _onHide = std::move(onHide);
    // The hook is tested first because calling an empty std::function throws.
    const bool comingSoon = IsChristmasLive && IsChristmasLive();
    auto setActive = [](const engine::Ref<engine::GameObject>& go, bool active) {
        if (auto* g = go.get()) g->SetActive(active);
    };
    setActive(GO_ComingSoon, comingSoon);
    setActive(GO_Update, !comingSoon);
    setActive(GO_UpdateDesc, !comingSoon);
    if (!comingSoon) {
        if (auto* b = BTN_Update_AOS.get()) b->gameObject()->SetActive(true);
        if (auto* b = BTN_Update_IOS.get()) b->gameObject()->SetActive(false);
    }
    gameObject()->SetActive(true);
    if (auto* animator = AMT_BG.get()) animator->Play(ANI_SHOW, 0, 0.0f);
}

void SnackView::Hide() {
    if (!_isShown) return;
    _isShown = false;
    // The callback leaves the member before it runs, and _isShown is already false, so a Hide
    // called from inside it returns at once.
    Action onHide = std::move(_onHide);
    _onHide = nullptr;
    if (onHide) onHide();
    if (auto* animator = AMT_BG.get()) {
        if (animator->isActiveAndEnabled()) {
            animator->Play(ANI_HIDE, 0, 0.0f);
            // The object must stay active here, or the closing clip could not run to the event
            // that deactivates it.
            return;
        }
    }
    // Nothing to play the closing clip: the notice goes at once.
    gameObject()->SetActive(false);
}

void SnackView::OnButtonEvent(engine::Button* button) {
    if (button && button == BTN_Close.get()) Hide();
}

void AniTriggerEventRelay::OnAnimationEvent(const std::string& function) {
    if (function != "OnEnd") return;
    if (auto* trigger = gameObject()->GetComponent<AniTrigger>()) trigger->OnEnd();
}

}  // namespace Ashgrove::UI
