/*
 * Polls the countdown every frame and mirrors it in the badge. Init() supplies the countdown to
 * read, and until then Update() returns early. In the Countdown state the badge is shown with the
 * current number; in the other states it is hidden.
 */
#include "ads/LobbyInterstitialCountdownView.h"

#include "engine/core/Format.h"
#include "engine/ui/Canvas.h"
#include "engine/resources/ComponentRegistry.h"
#include "toolkit/Util/LogClassPrinter.h"

namespace Ashgrove::InterstitialAds {

ENGINE_REGISTER_COMPONENT(LobbyInterstitialCountdownView, "Ashgrove::InterstitialAds::LobbyInterstitialCountdownView");

namespace {
Korvane::Util::LogClassPrinter& Log() {
    static Korvane::Util::LogClassPrinter printer("LobbyInterstitialCountdownView", "ffa500");
    return printer;
}
}  // namespace

void LobbyInterstitialCountdownView_Base::Reflect(engine::FieldVisitor& v) {
    v.Field("AMT_Rect", AMT_Rect);
    v.Field("TMP_Text", TMP_Text);
}

int LobbyInterstitialCountdownView::HASH_STATE() {
    static const int hash = engine::Animator::StringToHash("iState");
    return hash;
}

void LobbyInterstitialCountdownView::Init(const ICountdownInst* inst) {
    if (!inst) {
        Log().Error("Init", "inst is null");
        return;
    }
    // Update() reads through this raw pointer each frame, so the countdown must outlive the view's
    // updates.
    _inst = inst;
}

void LobbyInterstitialCountdownView::ShowBadge(bool show) {
    if (!AMT_Rect) return;
    AMT_Rect->SetInteger(HASH_STATE(), static_cast<int>(show ? EState::Show : EState::Hide));
    // Our animator keeps no poses: the state's look is the badge's group alpha.
    auto* group = AMT_Rect->gameObject()->GetComponent<engine::CanvasGroup>();
    // Added when the template has no group, so later calls find the one made here.
    if (!group) group = AMT_Rect->gameObject()->AddComponent<engine::CanvasGroup>();
    group->alpha = show ? 1.0f : 0.0f;
    // Shown or hidden, the badge lets touches through to the lobby controls beneath it.
    group->blocksRaycasts = false;
}

void LobbyInterstitialCountdownView::Update() {
    if (!_inst) return;
    if (_inst->CurState() != ECountdownState::Countdown) {
        ShowBadge(false);
        return;
    }
    ShowBadge(true);
    if (TMP_Text) TMP_Text->SetText(engine::Format("ADS IN {0}", _inst->Countdown()));
}

}  // namespace Ashgrove::InterstitialAds
