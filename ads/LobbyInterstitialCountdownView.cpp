#include "ads/LobbyInterstitialCountdownView.h"

#include "engine/core/Format.h"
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
    _inst = inst;
}

void LobbyInterstitialCountdownView::Update() {
    if (!_inst) return;
    if (_inst->CurState() != ECountdownState::Countdown) {
        if (AMT_Rect) AMT_Rect->SetInteger(HASH_STATE(), static_cast<int>(EState::Hide));
        return;
    }
    if (AMT_Rect) AMT_Rect->SetInteger(HASH_STATE(), static_cast<int>(EState::Show));
    if (TMP_Text) TMP_Text->SetText(engine::Format("ADS IN {0}", _inst->Countdown()));
}

}  // namespace Ashgrove::InterstitialAds
