/*
 * Runs a single panel that survives scene loads and turns button presses into ad calls. Create
 * instantiates the template and keeps it in g_it, and OnButtonEvent routes each press to its
 * handler. The handlers log the call first; the interstitial and rewarded ones then check that an
 * ad is ready and log the answer when it arrives.
 */
#include "ads/AdTestUI.h"

#include "ads/AdManager.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/resources/ComponentRegistry.h"
#include "toolkit/Util/ObjectUtil.h"

namespace Korvane::Ads {

ENGINE_REGISTER_COMPONENT(AdTestUI, "Korvane::Ads::AdTestUI");

namespace {
engine::Ref<AdTestUI> g_it;
}

void AdTestUI::Create() {
    if (g_it) return;
    AdTestUI* panel = Korvane::Util::ObjectUtil::LoadAndInstantiate<AdTestUI>(PATH, nullptr);
    if (!panel) {
        // Asked for every frame while the fingers stay down: said once.
        static bool reported = false;
        if (!reported) engine::Debug::LogError(std::string("[Korvane.Ads.AdTestUI.Create] ") + PATH + "에 프리팹이 없습니다.");
        reported = true;
        return;
    }
    g_it = engine::Ref<AdTestUI>(panel);
}

AdTestUI* AdTestUI::Current() { return g_it.get(); }

void AdTestUI::Reflect(engine::FieldVisitor& v) {
    v.Field("_log", _log);
    v.Field("BTN_ShowBanner", BTN_ShowBanner);
    v.Field("BTN_HideBanner", BTN_HideBanner);
    v.Field("BTN_ShowInterstitial", BTN_ShowInterstitial);
    v.Field("BTN_ShowRewardVideo", BTN_ShowRewardVideo);
    v.Field("BTN_ClearLog", BTN_ClearLog);
    v.Field("BTN_Close", BTN_Close);
}

void AdTestUI::Start() { engine::GameObject::DontDestroyOnLoad(gameObject()); }

void AdTestUI::OnDestroy() {
    // A closed panel can be destroyed after a new one has opened, so the slot is cleared only
    // while it still holds this panel.
    if (g_it.get() == this) g_it.reset();
}

void AdTestUI::OnButtonEvent(engine::Button* button) {
    if (button == BTN_ShowBanner.get()) OnShowBanner();
    else if (button == BTN_HideBanner.get()) OnHideBanner();
    else if (button == BTN_ShowInterstitial.get()) OnShowInterstitial();
    else if (button == BTN_ShowRewardVideo.get()) OnShowRewardVideo();
    else if (button == BTN_ClearLog.get()) OnClearLog();
    else if (button == BTN_Close.get()) OnClose();
}

void AdTestUI::AppendLog(const std::string& text) {
    // The line break goes in front, so the text starts with an empty line after a clear.
    _text = _text + "\n" + text;
    if (_log) _log->SetText(_text);
}

std::string AdTestUI::LogText() const { return _text; }

void AdTestUI::OnShowBanner() {
    AppendLog("AdManager.ShowBanner");
    // Does not return here, unlike the interstitial handler: AdManager::ShowBanner ignores the
    // call by itself while the service is off.
    if (!AdManager::Enable()) AppendLog("AdManager is disabled");
    AdManager::ShowBanner();
}

void AdTestUI::OnHideBanner() {
    AppendLog("AdManager.HideBanner");
    AdManager::HideBanner();
}

void AdTestUI::OnShowInterstitial() {
    AppendLog("AdManager.ShowInterstitial");
    if (!AdManager::Enable()) return AppendLog("AdManager is disabled");
    // Checked first so that the request can show at once instead of waiting for a load.
    if (!AdManager::IsInterstitialReady()) return AppendLog("Interstitial is not ready");
    // The answer may come after the panel was closed, so the callback tests this reference before
    // it writes.
    engine::Ref<AdTestUI> self(this);
    AdManager::ShowInterstitial(
        [self](bool shown) {
            if (self) self->AppendLog(engine::Format("AdManager.ShowInterstitial.onComplete : {0}", shown));
        },
        "", true);
}

void AdTestUI::OnShowRewardVideo() {
    AppendLog("AdManager.ShowRewardedVideo");
    if (!AdManager::Enable()) return AppendLog("AdManager is disabled");
    if (!AdManager::IsRewardedAdReady()) return AppendLog("RewardedVideo is not ready");
    engine::Ref<AdTestUI> self(this);
    AdManager::ShowRewardedVideo(
        [self](AdManager::Code code) {
            if (self) self->AppendLog(engine::Format("AdManager.ShowRewardedVideo.onComplete : {0}", AdManager::ToString(code)));
        },
        "", true, 5.0f);
}

void AdTestUI::OnClearLog() {
    _text.clear();
    if (_log) _log->SetText("");
}

void AdTestUI::OnClose() {
    // Emptied before the object is destroyed, so that Create can open a new panel without waiting
    // for OnDestroy.
    g_it.reset();
    engine::Object::Destroy(gameObject());
}

}  // namespace Korvane::Ads
