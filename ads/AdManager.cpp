/*
 * Puts static calls over one ad adapter and hands its answers back on the frame loop. Init creates
 * the persistent object, chooses the adapter and starts it; later calls reach it through the
 * singleton. A show request stores its callback in a static slot, RecordRewarded or
 * RecordInterstitial writes the adapter's answer beside it, and Update empties the slot and calls
 * back. Game interstitials first pass CheckInterstitial, which applies the remote limits. Request
 * and pacing state is static, so it outlives the component and ResetForTests has to clear it by
 * hand.
 */
#include "ads/AdManager.h"

#include <algorithm>
#include <string_view>

#include "ads/Adapter/ApplovinAdapter.h"
#include "ads/Adapter/IAdapter.h"
#include "ads/Adapter/ScriptedAdapter.h"
#include "appcore/Analytics/AnalyticsString.h"
#include "appcore/AnalyticsV2/AnalyticsSender.h"
#include "appcore/Core/User.h"
#include "appcore/Tidewell/Util/StringExtension.h"
#include "engine/core/Application.h"
#include "engine/core/Clock.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Parse.h"
#include "engine/resources/ComponentRegistry.h"
#include "platform/StandIn.h"
#include "platform/ads/AmazonAds.h"
#include "platform/ads/MaxSdk.h"

namespace Korvane::Ads {

ENGINE_REGISTER_COMPONENT(AdManager, "Korvane::Ads::AdManager");

namespace {

using Korvane::Core::AnalyticsV2::AnalyticsSender;
using Korvane::Core::AnalyticsV2::EErrorFromType;
using Korvane::Core::AnalyticsV2::EInterstitialAdsFunnel;
using Korvane::Tidewell::Util::StringExtension;

engine::Ref<AdManager> g_singleton;

void Funnel(EInterstitialAdsFunnel step) {
    AnalyticsSender::CustomEvent().Send(Korvane::Core::AnalyticsV2::ToString(step));
}

void Refuse(const std::string& message) {
    engine::Debug::Log("<color=#ff5555>[AdManager.CheckInterstitial]</color> " + message);
}

// A whole number of "IS_N_SECSHOW"'s parts; 0 when it does not parse.
int PartAsInt(std::string_view text) {
    int value = 0;
    return engine::TryParseInt(text, value) ? value : 0;
}

}  // namespace

const char* AdManager::ToString(Code code) {
    switch (code) {
        case Code::NONE: return "NONE";
        case Code::REWARED: return "REWARED";
        case Code::SUCCESS: return "SUCCESS";
        case Code::FAIL: return "FAIL";
        case Code::CANCEL: return "CANCEL";
        case Code::LOAD_FAIL: return "LOAD_FAIL";
        case Code::TIME_OUT: return "TIME_OUT";
    }
    return "NONE";
}

// Constructor and destructor are defined here because the header only forward-declares IAdapter,
// and destroying the unique_ptr that holds it needs the complete type.
AdManager::AdManager() = default;
AdManager::~AdManager() = default;

AdManager* AdManager::singleton() { return g_singleton.get(); }

Adapter::IAdapter* AdManager::CurrentAdapter() {
    AdManager* m = singleton();
    return m ? m->_adapter.get() : nullptr;
}

bool AdManager::HasService() { return singleton() && singleton()->_adapter && _enable; }

// --- start ------------------------------------------------------------------------------------

void AdManager::Init(std::function<void()> doneCallback) {
    engine::Debug::Log("[Korvane.Admanager.Init] Begin");
    if (singleton())
        engine::Debug::Log("[Korvane.Admanager.Init] Stop. already inited");
    else
        _Init();
    if (doneCallback) doneCallback();
}

std::unique_ptr<Adapter::IAdapter> AdManager::CreateAdapter() {
    // A factory wins over the platform file. _Init calls the result without a null check, so a
    // factory must return an adapter.
    if (AdapterFactory) return AdapterFactory();
    const std::string choice = platform::SectionText(platform::ads::MaxSdk::ScriptSection(), "adapter", "mediation");
    if (choice == "scripted") {
        engine::Debug::Log("[Korvane.Admanager._Init] the platform file asks for the scripted adapter");
        return std::make_unique<Adapter::ScriptedAdapter>();
    }
    if (choice != "mediation")
        engine::Debug::LogWarning("[Korvane.Admanager._Init] unknown adapter \"" + choice + "\"; the mediation one is used");
    return std::make_unique<Adapter::ApplovinAdapter>();
}

void AdManager::_Init() {
    engine::Debug::Log("[Korvane.Admanager._Init] Begin.");
    engine::GameObject* go = engine::GameObject::Create(OBJECT_NAME);
    AdManager* manager = go->AddComponent<AdManager>();
    // The singleton is set before the adapter is made, so code reached from there on can find the
    // manager. An Awake that ran inside AddComponent saw no singleton and left the object alone.
    g_singleton = engine::Ref<AdManager>(manager);
    manager->_adapter = CreateAdapter();
    platform::ads::StoreBidding::SetAppStoreUrl(STORE_PAGE_PREFIX + engine::Application::identifier());
    // Set before the adapter starts: HasService tests it, so whatever the adapter's Init triggers
    // already finds a usable service.
    _enable = true;
    manager->_adapter->Init();
    engine::GameObject::DontDestroyOnLoad(go);
    engine::Debug::Log("[Korvane.Admanager._Init] End.");
}

void AdManager::Awake() {
    AdManager* kept = singleton();
    // A second component, for example one placed in a scene, removes its whole object; the first
    // keeps the adapter and its requests.
    if (kept && kept != this) engine::Object::Destroy(gameObject());
}

void AdManager::OnDestroy() {
    // A duplicate removed by Awake also comes through here and must not clear the reference to the
    // one in use.
    if (singleton() == this) g_singleton.reset();
}

void AdManager::ResetForTests() {
    if (AdManager* m = singleton()) {
        engine::GameObject* go = m->gameObject();
        g_singleton.reset();
        engine::Object::DestroyImmediate(go);
    }
    g_singleton.reset();
    _enable = false;
    EnablePauseAd = false;
    _callback_RV = nullptr;
    _callbackResult_RV = Code::NONE;
    _isCallbackDone_RV = false;
    _callback_IS = nullptr;
    _callbackResult_IS = false;
    _isCallbackDone_IS = false;
    _pending_RV = false;
    _pending_IS = false;
    _prvTime = engine::DateTime::MinValue();
    _adCounter = 0;
    _isVisibleBanner = false;
}

// --- delivery ---------------------------------------------------------------------------------

void AdManager::RecordRewarded(Code code) {
    // Only stores the answer. Calling back here would run the caller's code inside the adapter's
    // own event handling; Update does it later.
    _callbackResult_RV = code;
    _isCallbackDone_RV = true;
}

void AdManager::RecordInterstitial(bool shown) {
    _callbackResult_IS = shown;
    _isCallbackDone_IS = true;
}

void AdManager::Update() {
    // The slots are static, so only the component in use may empty them.
    if (singleton() != this) return;
    if (_isCallbackDone_RV) {
        // The slot is moved out and cleared before the call, because the callback may start the
        // next request. Clearing afterwards would wipe that request's callback and pending flag,
        // leaving it unanswered.
        auto callback = std::move(_callback_RV);
        const Code result = _callbackResult_RV;
        _callback_RV = nullptr;
        _isCallbackDone_RV = false;
        _callbackResult_RV = Code::NONE;
        _pending_RV = false;
        if (callback) callback(result);
    }
    // Checked after the rewarded answer, so an interstitial that the rewarded callback starts and
    // the adapter refuses at once is answered in this same pass.
    if (_isCallbackDone_IS) {
        auto callback = std::move(_callback_IS);
        const bool result = _callbackResult_IS;
        _callback_IS = nullptr;
        _isCallbackDone_IS = false;
        _callbackResult_IS = false;
        _pending_IS = false;
        if (callback) callback(result);
    }
}

void AdManager::OnApplicationPause(bool pauseStatus) {
    if (_adapter) _adapter->OnApplicationPause(pauseStatus);
}

// --- rewarded video ---------------------------------------------------------------------------

bool AdManager::IsRewardedAdReady() { return HasService() && singleton()->_adapter->IsRewardedVideoReady(); }

void AdManager::ShowRewardedVideo(std::function<void(Code)> callback, const std::string& placement,
                                  bool waitUntilLoaded, float timeOut) {
    // One request at a time: a second one is refused, so that neither caller goes unanswered.
    if (!HasService() || _pending_RV) {
        if (callback) callback(Code::FAIL);
        return;
    }
    // The adapter may answer within this call, for example with FAIL when it has no ad unit.
    // RecordRewarded only notes that, and the pending flag holds back further requests until
    // Update has delivered it.
    _callback_RV = std::move(callback);
    _pending_RV = true;
    singleton()->_adapter->ShowRewardedVideo(&AdManager::RecordRewarded, placement, waitUntilLoaded, timeOut);
}

// --- interstitial -----------------------------------------------------------------------------

bool AdManager::IsInterstitialReady() {
    AdManager* m = singleton();
    return m && m->_adapter && m->_adapter->IsInterstitialReady();
}

void AdManager::LoadInterstitial() {
    if (AdManager* m = singleton(); m && m->_adapter) m->_adapter->LoadInterstitial();
}

void AdManager::ShowInterstitial(std::function<void(bool)> callback, const std::string& interstitialPlacement,
                                 bool waitUntilLoaded, float /*timeOut*/) {
    if (!HasService() || _pending_IS) {
        if (callback) callback(false);
        return;
    }
    _callback_IS = std::move(callback);
    _pending_IS = true;
    singleton()->_adapter->ShowInterstitial(&AdManager::RecordInterstitial, interstitialPlacement, waitUntilLoaded,
                                            DEFAULT_TIME_OUT);
}

void AdManager::ShowInterstitialByCondition(std::function<void()> callback, const std::string& placement) {
    Funnel(EInterstitialAdsFunnel::ADFN_ISC_S);
    if (!_enable) {
        if (callback) callback();
        return;
    }
    Funnel(EInterstitialAdsFunnel::ADFN_ISC_1_CHECK);
    const std::string text =
        placement.empty() ? Korvane::Core::AnalyticsString::ToString(Korvane::Core::AnalyticsString::FB_Placement::levelend)
                          : placement;

    // Passing the check already uses up pacing: the window or its counter moves on whether or not
    // an ad then appears.
    if (CheckInterstitial(Korvane::Core::User::Stage())) {
        AnalyticsSender::AdsInterstitialEvent().Start(text);
        Funnel(EInterstitialAdsFunnel::ADFN_ISC_6_TRY);
        ShowInterstitial(
            [text, callback = std::move(callback)](bool shown) {
                if (shown) {
                    Funnel(EInterstitialAdsFunnel::ADFN_ISC_E);
                    AnalyticsSender::AdsInterstitialEvent().Show(text);
                } else {
                    AnalyticsSender::AdsInterstitialEvent().FailedToShow(text, EErrorFromType::Unknown, 0, "");
                }
                if (callback) callback();
            },
            text, true);
        return;
    }
    // Pacing refused this call, but an ad is fetched anyway so that a later call that passes can
    // show one without waiting.
    if (!IsInterstitialReady()) LoadInterstitial();
    if (callback) callback();
}

bool AdManager::CheckInterstitial(int stage) {
    // The event in front of each rule is sent before the rule is tested, so the last one sent
    // tells which rule refused.
    Funnel(EInterstitialAdsFunnel::ADFN_ISC_2_ON);
    if (StringExtension::RemoteConfigToInt("IS_ON") == 0) {
        Refuse("꺼져있는 상태 입니다.");
        return false;
    }

    Funnel(EInterstitialAdsFunnel::ADFN_ISC_3_LV);
    if (stage < StringExtension::RemoteConfigToInt("IS_START_LV")) {
        Refuse(engine::Format("노출 시작 스테이지에 도달하지 못했습니다. stage: {0}", stage));
        return false;
    }

    Funnel(EInterstitialAdsFunnel::ADFN_ISC_4_INTER);
    const engine::DateTime now = engine::Clock::Now();
    const double timeSec = (now - Korvane::Core::User::LastAdTime()).TotalSeconds();
    const int interval = StringExtension::RemoteConfigToInt("IS_INTERVAL");
    // With "IS_INTERVAL" at 3 the floor of 5 applies; at 30, a gap of 29.9 s is refused and
    // exactly 30 s passes. The mediation adapter sets LastAdTime when an interstitial or a
    // rewarded ad closes.
    if (timeSec < std::max(MIN_INTERVAL_SECONDS, interval)) {
        Refuse(engine::Format("노출 쿨타임 중 입니다. timeSec: {0},  interval: {1}", timeSec, interval));
        return false;
    }

    Funnel(EInterstitialAdsFunnel::ADFN_ISC_5_N_N);
    const std::string window = StringExtension::RemoteConfigToString("IS_N_SECSHOW");
    // "30;2" gives n = 30 seconds and m = 2. Without a semicolon the whole text is read as n, and
    // m is 0.
    const size_t split = window.find(';');
    const int n = PartAsInt(std::string_view(window).substr(0, split));
    const int m = split == std::string::npos ? 0 : PartAsInt(std::string_view(window).substr(split + 1));
    // _prvTime starts at the minimum date, so the first call opens a window. The opening call is
    // not counted: with "30;2" it passes, the next two pass while _adCounter goes from 0 to 2, and
    // further ones are refused until more than 30 s have gone by since the opening.
    if ((now - _prvTime).TotalSeconds() > n) {
        _prvTime = now;
        _adCounter = 0;
        return true;
    }
    if (_adCounter++ < m) return true;
    Refuse(engine::Format("{0} 초당 {1} 번 노출 보다 많이 불렸습니다.", n, m));
    return false;
}

void AdManager::CancelInterstitial() {
    if (AdManager* m = singleton(); m && m->_adapter) m->_adapter->CancelInterstitial();
}

// An answer already recorded but not yet delivered is kept, so hiding just after an ad closed does
// not turn its true into false.
void AdManager::HideInterstitial() {
    if (AdManager* m = singleton(); m && m->_adapter) m->_adapter->HideInterstitial();
    // The adapter forgets the request without answering it; its caller still hears back.
    if (_pending_IS && !_isCallbackDone_IS) RecordInterstitial(false);
}

// --- banner and medium rectangle --------------------------------------------------------------

void AdManager::LoadBanner(BannerPosiiton position) {
    if (_enable && CurrentAdapter()) CurrentAdapter()->LoadBanner(position);
}

void AdManager::ShowBanner() {
    if (!_enable || _isVisibleBanner) return;
    // Notes what the game asked for, not what is on screen: it is set even while the banner is
    // still loading, and further shows are dropped until HideBanner clears it.
    _isVisibleBanner = true;
    if (CurrentAdapter()) CurrentAdapter()->ShowBanner();
}

void AdManager::HideBanner() {
    // Without an earlier show nothing reaches the adapter, so a banner that was only loaded stays
    // loaded.
    if (!_isVisibleBanner) return;
    _isVisibleBanner = false;
    if (CurrentAdapter()) CurrentAdapter()->HideBanner();
}

bool AdManager::IsMRECReady() { return CurrentAdapter() && CurrentAdapter()->IsMRECReady(); }
void AdManager::ShowMREC() {
    if (CurrentAdapter()) CurrentAdapter()->ShowMREC();
}
void AdManager::HideMREC() {
    if (CurrentAdapter()) CurrentAdapter()->HideMREC();
}

}  // namespace Korvane::Ads
