/*
 * Turns load, show and hide requests into calls on the MAX mediation SDK, and its events back into
 * answers. Init starts the Amazon bidding SDK when it has an app id, then MAX; once MAX reports
 * ready, each ad format subscribes its handlers, and interstitial and rewarded ads begin loading.
 * A show request keeps its callback in a member until an event, a time-out or a cancel answers it
 * through DispatchInterstitial or AnswerRewarded, which also clear the request's state. Handlers
 * and routines that outlast a call hold a weak pointer to _alive and do nothing once the adapter
 * is gone.
 */
#include "ads/Adapter/ApplovinAdapter.h"

#include <algorithm>
#include <cmath>

#include "ads/AdRoutines.h"
#include "ads/AmazonSetting.h"
#include "ads/UMPHelper.h"
#include "appcore/AnalyticsV2/AnalyticsSender.h"
#include "appcore/BuildTools/BuildSetting.h"
#include "appcore/Core/User.h"
#include "engine/core/Clock.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/core/Time.h"
#include "platform/ads/AmazonAds.h"
#include "platform/ads/MaxSdk.h"

namespace Korvane::Ads::Adapter {

namespace {

using Korvane::BuildTools::BuildSetting;
using Korvane::Core::AnalyticsV2::AnalyticsSender;
using Korvane::Core::AnalyticsV2::EErrorFromType;
using Korvane::Core::AnalyticsV2::EInterstitialAdsFunnel;
using Korvane::Core::AnalyticsV2::RevenuePaidInfo;
using platform::ads::AmazonAds;
using platform::ads::MaxAdInfo;
using platform::ads::MaxErrorInfo;
using platform::ads::MaxSdk;

void Log(const std::string& line) { engine::Debug::Log(line); }

void Funnel(EInterstitialAdsFunnel step) {
    AnalyticsSender::CustomEvent().Send(Korvane::Core::AnalyticsV2::ToString(step));
}

RevenuePaidInfo RevenueOf(const MaxAdInfo& info) {
    return RevenuePaidInfo(info.NetworkName, info.AdUnitIdentifier, info.Placement, info.NetworkPlacement, info.Revenue);
}

int CodeOf(const MaxErrorInfo& error) { return static_cast<int>(error.Code); }

}  // namespace

template <class Ev, class F>
void ApplovinAdapter::Subscribe(Ev& event, F handler) {
    // The token is what removes this handler again. The event is captured by reference, so it has
    // to outlive the adapter, whose destructor runs the stored removals.
    const engine::EventToken token = event.Add(std::move(handler));
    _unsubscribe.push_back([&event, token] { event.Remove(token); });
}

// _alive carries no data. Its owner count is what matters: when this object dies, the weak copies
// held by handlers and routines expire.
ApplovinAdapter::ApplovinAdapter() : _alive(std::make_shared<int>(0)), _logPrinter("Ads.Adapter.Applovin", "00bfff") {}

// Stops the two waits whose handles are kept. Retry, reload and dispatch routines have no stored
// handle; they wake up, find _alive expired and end. A request still pending is dropped without an
// answer.
ApplovinAdapter::~ApplovinAdapter() {
    for (auto& unsubscribe : _unsubscribe) unsubscribe();
    StopAdRoutine(_interstitialTimeOut);
    StopAdRoutine(_rewardedWait);
}

bool ApplovinAdapter::UsesPlaceholders() { return BuildSetting::AD_SDK_KEY().empty(); }

namespace {
std::string AdUnitOrPlaceholder(std::string configured, const char* format) {
    // A configured id is used as it stands. With no SDK key, an empty interstitial id becomes the
    // placeholder prefix plus "interstitial"; with a key it stays empty, and the load and show
    // methods take that as the format being switched off.
    if (configured.empty() && ApplovinAdapter::UsesPlaceholders())
        return std::string(ApplovinAdapter::PLACEHOLDER_AD_UNIT_PREFIX) + format;
    return configured;
}
}  // namespace

std::string ApplovinAdapter::InterstitialAdUnitId() {
    return AdUnitOrPlaceholder(BuildSetting::INTERSTITIAL_AD_ID(), "interstitial");
}
std::string ApplovinAdapter::RewardedAdUnitId() { return AdUnitOrPlaceholder(BuildSetting::REWARDED_AD_ID(), "rewarded"); }
std::string ApplovinAdapter::BannerAdUnitId() { return AdUnitOrPlaceholder(BuildSetting::BANNER_AD_ID(), "banner"); }
std::string ApplovinAdapter::MRECAdUnitId() { return AdUnitOrPlaceholder(BuildSetting::MREC_AD_ID(), "mrec"); }

float ApplovinAdapter::RetryDelaySeconds(int failures) {
    // Doubles per failure: 1 gives 2 s, 2 gives 4 s, 3 gives 8 s. Negative counts are treated as
    // 0, which gives 1 s, and MAX_RETRY_EXPONENT caps the growth.
    return static_cast<float>(std::pow(2.0, std::min(MAX_RETRY_EXPONENT, std::max(0, failures))));
}

// --- start ------------------------------------------------------------------------------------

void ApplovinAdapter::Init() {
    if (_isInitialized) return;
    _initializedAmazon = false;
    _isInitialized = true;
    const bool isDev = BuildSetting::IS_DEV();

    const std::string amazonAppId = AmazonSetting::AppId();
    // Without an app id _initializedAmazon stays false, and interstitial, rewarded and banner
    // loads go straight to MAX without asking for a bid.
    if (!amazonAppId.empty()) {
        AmazonAds::Initialize(amazonAppId);
        AmazonAds::SetAdNetworkInfo("MAX");
        AmazonAds::EnableLogging(isDev);
        AmazonAds::EnableTesting(isDev);
        _initializedAmazon = true;
    }

    std::weak_ptr<int> alive = _alive;
    // Subscribed before InitializeSdk, so the event cannot be missed even if it fires within that
    // call.
    Subscribe(MaxSdk::OnSdkInitializedEvent(), [this, alive] {
        if (!alive.expired()) OnSdkInitialized();
    });
    MaxSdk::SetSdkKey(UsesPlaceholders() ? std::string(PLACEHOLDER_SDK_KEY) : BuildSetting::AD_SDK_KEY());
    MaxSdk::InitializeSdk();
    if (isDev) MaxSdk::SetVerboseLogging(true);
}

void ApplovinAdapter::OnSdkInitialized() {
    Log("MAX SDK Initialized");
    // The network learns what the consent step found: consent counts as given only when the
    // consent step says ads may be requested.
    MaxSdk::SetHasUserConsent(UMPHelper::HasConsentForAds());
    MaxSdk::SetIsAgeRestrictedUser(false);
    MaxSdk::SetDoNotSell(false);

    // The interstitial and rewarded steps end by requesting a first ad, so the consent and privacy
    // settings above are made before them.
    InitializeInterstitialAds();
    InitializeRewardedAds();
    InitializeBannerAds();
    InitializeMRecAds();

    // The debugger opens once per installation, in development builds. The mark is stored before
    // the debugger is shown, so later starts skip it.
    if (BuildSetting::IS_DEV() && engine::PlayerPrefs::GetInt(KEY_SDK_TEST, 0) == 0) {
        engine::PlayerPrefs::SetInt(KEY_SDK_TEST, 1);
        MaxSdk::ShowMediationDebugger();
    }
}

void ApplovinAdapter::OnApplicationPause(bool pauseStatus) {
    // A held rewarded callback marks a request in progress; pauses at other times are not reported
    // from here.
    if (!_rewardedVideoCallback) return;
    AnalyticsSender::OnApplicationPause(pauseStatus, _rewardedPlacement);
}

// --- interstitial -----------------------------------------------------------------------------

void ApplovinAdapter::InitializeInterstitialAds() {
    auto& ev = MaxSdk::Interstitial();
    std::weak_ptr<int> alive = _alive;
    Subscribe(ev.OnAdLoadedEvent, [this, alive](const std::string& adUnitId, const MaxAdInfo&) {
        if (alive.expired()) return;
        _logPrinter.Log("OnInterstitialLoadedEvent", "Interstitial loaded");
        // A request waiting for this load is shown now; one whose ad is on screen is left alone.
        if (_interstitialCallback && _interstitialTimeOut.IsRunning()) {
            // The timer ends before the ad is shown. Left running, it would cancel the request
            // while its ad is on screen.
            StopAdRoutine(_interstitialTimeOut);
            ShowInterstitialNow(adUnitId);
        }
        // Back to the shortest delay: the next failure counts as the first again.
        _retryAttempt = 0;
    });
    Subscribe(ev.OnAdLoadFailedEvent, [this, alive](const std::string&, const MaxErrorInfo& error) {
        if (alive.expired()) return;
        AnalyticsSender::AdsInterstitialEvent().FailedToLoad(_interstitialPlacement, EErrorFromType::MaxSdk, CodeOf(error), "");
        // Only a request still waiting for a load is answered here; one whose ad is on screen
        // hears from that ad's close or display failure.
        if (_interstitialShow && !_interstitialOnScreen) DispatchInterstitial(false);
        // Raised before the delay is computed, so the first failure waits 2 s and the second 4 s.
        // A waiting request has already been answered above; the retry only prepares an ad for
        // later ones.
        ++_retryAttempt;
        StartAdRoutine(Co_RetryLoadInterstitial(_alive, RetryDelaySeconds(_retryAttempt)));
    });
    Subscribe(ev.OnAdDisplayFailedEvent, [this, alive](const std::string&, const MaxErrorInfo& error, const MaxAdInfo&) {
        if (alive.expired()) return;
        AnalyticsSender::AdsInterstitialEvent().FailedToShow(_interstitialPlacement, EErrorFromType::MaxSdk, CodeOf(error), "");
        if (_interstitialShow) DispatchInterstitial(false);
    });
    Subscribe(ev.OnAdHiddenEvent, [this, alive](const std::string&, const MaxAdInfo&) {
        if (alive.expired()) return;
        Log("Interstitial dismissed");
        // The request is answered and cleared before the next load starts, so a load that finishes
        // at once finds no old request to show.
        DispatchInterstitial(true);
        LoadInterstitial();
        // Restarts the interval that AdManager::CheckInterstitial measures, counted from the
        // closing of the ad rather than its opening.
        Korvane::Core::User::LastAdTime() = engine::Clock::Now();
    });
    Subscribe(ev.OnAdClickedEvent, [alive](const std::string& adUnitId, const MaxAdInfo&) {
        if (!alive.expired()) AnalyticsSender::AdsInterstitialEvent().Click(adUnitId);
    });
    Subscribe(ev.OnAdRevenuePaidEvent, [alive](const std::string& adUnitId, const MaxAdInfo& info) {
        if (!alive.expired()) AnalyticsSender::AdsInterstitialEvent().RevenuePaid(adUnitId, RevenueOf(info));
    });
    LoadInterstitial();
}

void ApplovinAdapter::LoadInterstitial() {
    Log("[ApplovinAdapter.LoadInterstitial] BEGIN.");
    const std::string adUnitId = InterstitialAdUnitId();
    if (adUnitId.empty()) {
        Log("[ApplovinAdapter.LoadInterstitial] STOP. interstitial ad unit id is null or empty");
        return;
    }
    const std::string slotId = AmazonSetting::InterstitialSlotId();
    // Only the first load goes through a bid. Later ones, including one made while that bid is
    // still under way, load from MAX directly.
    if (_loadedAmazonInterstitial || slotId.empty() || !_initializedAmazon) {
        Log("[ApplovinAdapter.LoadInterstitial] PROC. Try Load max interstitial.");
        MaxSdk::LoadInterstitial(adUnitId);
        return;
    }
    _loadedAmazonInterstitial = true;
    Log("[ApplovinAdapter.LoadInterstitial] PROC. Try load iterstitial with amazon. amazonISID: " + slotId);
    // A failed bid does not stop the load: both callbacks end in MaxSdk::LoadInterstitial, one
    // passing on the response and the other the error. They capture just a copy of the id and
    // touch no member, so they need no _alive check.
    AmazonAds::RequestVideoBid(
        slotId, VIDEO_BID_WIDTH, VIDEO_BID_HEIGHT,
        [adUnitId](const AmazonAds::AdResponse& response) {
            Log("[ApplovinAdapter.LoadInterstitial] CALLBACK. OnSuccess Load Amazon");
            // Set before the load call, so that the load this bid belongs to can use it.
            MaxSdk::SetInterstitialLocalExtraParameter(adUnitId, EXTRA_AMAZON_RESPONSE, response.ToJson());
            MaxSdk::LoadInterstitial(adUnitId);
        },
        [adUnitId](const AmazonAds::AdError& error) {
            Log(engine::Format("[ApplovinAdapter.LoadInterstitial] CALLBACK. OnFailed Load amazon. error: {0},  code: "
                               "{1},  msg: {2}",
                               error.ToString(), error.Code, error.Message));
            MaxSdk::SetInterstitialLocalExtraParameter(adUnitId, EXTRA_AMAZON_ERROR, error.ToJson());
            MaxSdk::LoadInterstitial(adUnitId);
        });
}

void ApplovinAdapter::ShowInterstitial(InterstitialCallback callback, const std::string& interstitialPlacement,
                                       bool waitUntilLoaded, float timeOut) {
    Funnel(EInterstitialAdsFunnel::ADFN_ISC_7_CALLBACK);
    // Interstitial and rewarded requests exclude each other here. The refusal comes before any
    // member changes, so the pending request keeps its placement and timer.
    if (_interstitialCallback || _rewardedVideoCallback) {
        if (callback) callback(false);
        return;
    }
    Funnel(EInterstitialAdsFunnel::ADFN_ISC_8_ID);
    const std::string adUnitId = InterstitialAdUnitId();
    if (adUnitId.empty()) {
        if (callback) callback(false);
        return;
    }
    StopAdRoutine(_interstitialTimeOut);
    _interstitialPlacement = interstitialPlacement;
    _interstitialShow = true;
    // A non-empty callback is the mark of a pending request, so a caller without one gets a
    // function that does nothing. An empty one would let a second request in and keep the loaded
    // handler from showing the ad.
    _interstitialCallback = callback ? std::move(callback) : [](bool) {};
    Funnel(EInterstitialAdsFunnel::ADFN_ISC_9_READY);

    if (MaxSdk::IsInterstitialReady(adUnitId)) {
        ShowInterstitialNow(adUnitId);
    } else if (waitUntilLoaded) {
        // The timer starts before the load, because the loaded handler takes a running timer as
        // the sign that a request is waiting. In the other order, an ad that loaded within the
        // call would not be shown.
        _interstitialTimeOut = StartAdRoutine(Co_InterstitialTimeOut(_alive, timeOut));
        LoadInterstitial();
    } else {
        DispatchInterstitial(false);
    }
}

// alive is passed by value, so the copy lives in the coroutine's own frame and can be read after
// the adapter is gone. No member may be touched between waking up and that check.
engine::Routine ApplovinAdapter::Co_InterstitialTimeOut(std::weak_ptr<int> alive, float seconds) {
    co_await engine::WaitForSeconds(seconds);
    if (alive.expired()) co_return;
    // The handle is emptied first, because CancelInterstitial ends in StopAdRoutine on it and
    // would otherwise stop the very routine that is running.
    _interstitialTimeOut.reset();
    CancelInterstitial();
}

// Each failed load starts its own retry, and a request that arrives meanwhile does not stop it.
engine::Routine ApplovinAdapter::Co_RetryLoadInterstitial(std::weak_ptr<int> alive, float seconds) {
    co_await engine::WaitForSeconds(seconds);
    if (alive.expired()) co_return;
    LoadInterstitial();
}

void ApplovinAdapter::ShowInterstitialNow(const std::string& adUnitId) {
    Funnel(EInterstitialAdsFunnel::ADFN_ISC_10_CALL);
    // Set before the SDK call, so a load failure reported from then on is not taken as this
    // request's answer.
    _interstitialOnScreen = true;
    MaxSdk::ShowInterstitial(adUnitId, _interstitialPlacement);
}

// The one place that answers an interstitial request. State is cleared before the call, so the
// callback can start a new request and a second dispatch finds nothing to answer. The explicit
// nullptr is needed because a moved-from std::function is not guaranteed to be empty.
void ApplovinAdapter::DispatchInterstitial(bool result) {
    InterstitialCallback callback = std::move(_interstitialCallback);
    _interstitialCallback = nullptr;
    _interstitialShow = false;
    _interstitialOnScreen = false;
    StopAdRoutine(_interstitialTimeOut);
    if (callback) callback(result);
}

// Answers false to a request that is waiting for a load or has its ad on screen. No SDK call is
// made, so an ad already showing stays until it is closed.
void ApplovinAdapter::CancelInterstitial() {
    _interstitialShow = false;
    DispatchInterstitial(false);
}

// Drops the callback without calling it. AdManager::HideInterstitial relies on this and records
// the false answer itself, so answering here as well would report twice.
void ApplovinAdapter::HideInterstitial() {
    _interstitialShow = false;
    _interstitialOnScreen = false;
    _interstitialCallback = nullptr;
    StopAdRoutine(_interstitialTimeOut);
}

bool ApplovinAdapter::IsInterstitialReady() {
    const std::string adUnitId = InterstitialAdUnitId();
    return !adUnitId.empty() && MaxSdk::IsInterstitialReady(adUnitId);
}

// --- rewarded video ---------------------------------------------------------------------------

void ApplovinAdapter::InitializeRewardedAds() {
    auto& ev = MaxSdk::Rewarded();
    std::weak_ptr<int> alive = _alive;
    Subscribe(ev.OnAdLoadedEvent, [this, alive](const std::string&, const MaxAdInfo&) {
        if (alive.expired()) return;
        Log("Rewarded ad loaded");
        // Zero lets the next load go out at once; LoadRewardedPlain describes the switch.
        _dealyedLoadTimeRewardedVideo = 0;
    });
    Subscribe(ev.OnAdLoadFailedEvent, [this, alive](const std::string&, const MaxErrorInfo& error) {
        if (alive.expired()) return;
        AnalyticsSender::AdsRewardedVideoEvent().FailedToLoad(_rewardedPlacement, EErrorFromType::MaxSdk, CodeOf(error), "");
        Log(std::string("Rewarded ad failed to load with error code: ") + platform::ads::Name(error.Code));
        // The failed load left the delay non-zero, so this one is put off by REWARDED_RELOAD_DELAY
        // instead of looping at once.
        LoadRewardedAd();
    });
    Subscribe(ev.OnAdDisplayFailedEvent, [this, alive](const std::string&, const MaxErrorInfo& error, const MaxAdInfo&) {
        if (alive.expired()) return;
        AnalyticsSender::AdsRewardedVideoEvent().FailedToShow(_rewardedPlacement, EErrorFromType::MaxSdk, CodeOf(error), "");
        AnswerRewarded(AdManager::Code::LOAD_FAIL);
        LoadRewardedAd();
    });
    Subscribe(ev.OnAdReceivedRewardEvent, [this, alive](const std::string&, const MaxAdInfo&) {
        // Only notes the reward. The request is answered after the ad closes, when
        // DispatchRewardedVideo reads the flag.
        if (!alive.expired()) _isRewarded = true;
    });
    Subscribe(ev.OnAdHiddenEvent, [this, alive](const std::string&, const MaxAdInfo&) {
        if (alive.expired()) return;
        // The answer waits a little after closing, so a reward event that arrives just after the
        // hidden event still counts.
        StartAdRoutine(Co_DispatchRewarded(_alive, REWARDED_DISPATCH_DELAY));
        // A rewarded ad also pushes back the next interstitial, since both formats write the same
        // time.
        Korvane::Core::User::LastAdTime() = engine::Clock::Now();
        LoadRewardedAd();
    });
    Subscribe(ev.OnAdClickedEvent, [alive](const std::string& adUnitId, const MaxAdInfo&) {
        if (!alive.expired()) AnalyticsSender::AdsRewardedVideoEvent().Click(adUnitId);
    });
    Subscribe(ev.OnAdRevenuePaidEvent, [alive](const std::string& adUnitId, const MaxAdInfo& info) {
        if (!alive.expired()) AnalyticsSender::AdsRewardedVideoEvent().RevenuePaid(adUnitId, RevenueOf(info));
    });
    Subscribe(ev.OnAdDisplayedEvent, [alive](const std::string&, const MaxAdInfo&) {
        if (!alive.expired()) Log("Rewarded ad displayed");
    });
    LoadRewardedAd();
}

void ApplovinAdapter::LoadRewardedAd() {
    Log("[ApplovinAdapter.LoadRewardedAd] BEGIN.");
    const std::string adUnitId = RewardedAdUnitId();
    if (adUnitId.empty()) {
        Log("[ApplovinAdapter.LoadRewardedAd] STOP. reward ad unit id is null or empty.");
        return;
    }
    Log("[ApplovinAdapter.LoadRewardedAd] PROC. with amazon");
    if (!_initializedAmazon) {
        Log("[ApplovinAdapter.LoadMaxWithAmazonRewardedAd] STOP. amazon is not initialized.");
        LoadRewardedPlain();
        return;
    }
    const std::string slotId = AmazonSetting::RewardedVideoSlotId();
    // As with interstitials, one bid is requested and later loads go without. The flag is set
    // before the request, so a failed bid is not asked for again.
    if (_isLoadedAmazonRewardedVideo || slotId.empty()) {
        Log("[ApplovinAdapter.LoadMaxWithAmazonRewardedAd] STOP. already loaded or slot id is null. slotId: " + slotId);
        LoadRewardedPlain();
        return;
    }
    _isLoadedAmazonRewardedVideo = true;
    std::weak_ptr<int> alive = _alive;
    // Both outcomes go on to LoadRewardedPlain. The parameter is set on the SDK and needs no
    // adapter, but the load uses members, hence the _alive check in front of it.
    AmazonAds::RequestVideoBid(
        slotId, VIDEO_BID_WIDTH, VIDEO_BID_HEIGHT,
        [this, alive, adUnitId](const AmazonAds::AdResponse& response) {
            MaxSdk::SetRewardedAdLocalExtraParameter(adUnitId, EXTRA_AMAZON_RESPONSE, response.ToJson());
            if (!alive.expired()) LoadRewardedPlain();
        },
        [this, alive, adUnitId](const AmazonAds::AdError& error) {
            MaxSdk::SetRewardedAdLocalExtraParameter(adUnitId, EXTRA_AMAZON_ERROR, error.ToJson());
            if (!alive.expired()) LoadRewardedPlain();
        });
}

void ApplovinAdapter::LoadRewardedPlain() {
    // Zero means the last load succeeded or none was made, so this one goes out now. Otherwise a
    // load has gone out without a success since, and the next one waits. The delay is the same
    // after each failure, unlike the growing one for interstitials.
    if (_dealyedLoadTimeRewardedVideo != 0) {
        StartAdRoutine(Co_DelayedRewardedLoad(_alive, _dealyedLoadTimeRewardedVideo));
        return;
    }
    // Set before the load call, so a failure reported within that call already finds the delay.
    _dealyedLoadTimeRewardedVideo = REWARDED_RELOAD_DELAY;
    MaxSdk::LoadRewardedAd(RewardedAdUnitId());
}

engine::Routine ApplovinAdapter::Co_DelayedRewardedLoad(std::weak_ptr<int> alive, float seconds) {
    co_await engine::WaitForSeconds(seconds);
    if (alive.expired()) co_return;
    const std::string adUnitId = RewardedAdUnitId();
    // Calls the SDK directly. Going through LoadRewardedPlain would meet the non-zero delay and
    // start this routine again without ever loading.
    if (!adUnitId.empty()) MaxSdk::LoadRewardedAd(adUnitId);
}

void ApplovinAdapter::ShowRewardedVideo(RewardedCallback callback, const std::string& placement, bool waitUntilLoaded,
                                        float timeOut) {
    const std::string adUnitId = RewardedAdUnitId();
    if (adUnitId.empty()) {
        if (callback) callback(AdManager::Code::FAIL);
        return;
    }
    StopAdRoutine(_rewardedWait);
    _rewardedPlacement = placement;
    // A reward noted for an earlier ad must not count for this request.
    _isRewarded = false;
    // As with interstitials, a non-empty callback marks the request as pending; ShowInterstitial
    // and OnApplicationPause both test it.
    _rewardedVideoCallback = callback ? std::move(callback) : [](AdManager::Code) {};

    if (MaxSdk::IsRewardedAdReady(adUnitId)) {
        AnalyticsSender::AdsRewardedVideoEvent().Show(placement);
        MaxSdk::ShowRewardedAd(adUnitId, placement);
    } else if (waitUntilLoaded) {
        // No load is started here. Start-up, each close and each failure already request the next
        // ad, so the routine only has to watch for one.
        _rewardedWait = StartAdRoutine(Co_WaitRewarded(_alive, timeOut));
    } else {
        AnswerRewarded(AdManager::Code::LOAD_FAIL);
    }
}

engine::Routine ApplovinAdapter::Co_WaitRewarded(std::weak_ptr<int> alive, float timeOut) {
    // Counts down by frame time: 5 s at 0.02 s per frame gives up after about 250 frames.
    // Readiness is tested before the time in each pass, so an ad that becomes ready on the last
    // frame is still shown.
    float remaining = timeOut;
    while (true) {
        // Repeated in each pass, because the adapter may be destroyed during any of the waits for
        // the next frame.
        if (alive.expired()) co_return;
        const std::string adUnitId = RewardedAdUnitId();
        if (MaxSdk::IsRewardedAdReady(adUnitId)) {
            // Emptied before the ad is shown: a display failure within that call runs
            // AnswerRewarded, which would otherwise stop this routine from inside itself.
            _rewardedWait.reset();
            AnalyticsSender::AdsRewardedVideoEvent().Show(_rewardedPlacement);
            MaxSdk::ShowRewardedAd(adUnitId, _rewardedPlacement);
            co_return;
        }
        remaining -= engine::Time::deltaTime();
        if (remaining < 0) {
            // Emptied for the same reason, since AnswerRewarded follows directly.
            _rewardedWait.reset();
            AnalyticsSender::AdsRewardedVideoEvent().FailedToShow(_rewardedPlacement, EErrorFromType::Unknown, 0, "");
            AnswerRewarded(AdManager::Code::TIME_OUT);
            co_return;
        }
        co_await engine::NextFrame();
    }
}

engine::Routine ApplovinAdapter::Co_DispatchRewarded(std::weak_ptr<int> alive, float seconds) {
    co_await engine::WaitForSeconds(seconds);
    if (alive.expired()) co_return;
    DispatchRewardedVideo();
}

void ApplovinAdapter::DispatchRewardedVideo() {
    Log(engine::Format("DispatchRewardedVideo _isRewarded: {0}", _isRewarded));
    if (_isRewarded) AnalyticsSender::AdsRewardedVideoEvent().Complete(_rewardedPlacement);
    // The flag is read here, before AnswerRewarded resets it. Closing early is not an error: the
    // caller gets SUCCESS and has to test for REWARED before granting anything.
    AnswerRewarded(_isRewarded ? AdManager::Code::REWARED : AdManager::Code::SUCCESS);
}

// The one place that answers a rewarded request after it was accepted. It clears the request
// before calling back, in the same order and for the same reason as DispatchInterstitial.
void ApplovinAdapter::AnswerRewarded(AdManager::Code code) {
    RewardedCallback callback = std::move(_rewardedVideoCallback);
    _rewardedVideoCallback = nullptr;
    _isRewarded = false;
    StopAdRoutine(_rewardedWait);
    if (callback) callback(code);
}

bool ApplovinAdapter::IsRewardedVideoReady() {
    const std::string adUnitId = RewardedAdUnitId();
    return !adUnitId.empty() && MaxSdk::IsRewardedAdReady(adUnitId);
}

// --- banner -----------------------------------------------------------------------------------

void ApplovinAdapter::InitializeBannerAds() {
    auto& ev = MaxSdk::Banner();
    std::weak_ptr<int> alive = _alive;
    Subscribe(ev.OnAdLoadedEvent, [this, alive](const std::string&, const MaxAdInfo&) {
        if (alive.expired()) return;
        _bannerLoaded = true;
        // Each load reported while the banner is wanted sends a Show event and shows it again. A
        // load that finishes while it is hidden only sets the flag.
        if (_bannerShow) {
            AnalyticsSender::AdsBannerEvent().Show(BannerAdUnitId());
            ShowBannerNow();
        }
    });
    Subscribe(ev.OnAdLoadFailedEvent, [this, alive](const std::string&, const MaxErrorInfo& error) {
        if (alive.expired()) return;
        // Lets the next ShowBanner go through LoadBanner and create the banner again.
        _bannerLoaded = false;
        _logPrinter.Log("OnBannerAdLoadFailedEvent", std::string("Banner failed to load: ") + platform::ads::Name(error.Code));
    });
    Subscribe(ev.OnAdClickedEvent, [alive](const std::string& adUnitId, const MaxAdInfo&) {
        if (!alive.expired()) AnalyticsSender::AdsBannerEvent().Click(adUnitId);
    });
    Subscribe(ev.OnAdRevenuePaidEvent, [alive](const std::string& adUnitId, const MaxAdInfo& info) {
        if (!alive.expired()) AnalyticsSender::AdsBannerEvent().RevenuePaid(adUnitId, RevenueOf(info));
    });
}

void ApplovinAdapter::LoadBanner(AdManager::BannerPosiiton position) {
    Log("[ApplovinAdapter.LoadBanner] BEGIN.");
    if (BannerAdUnitId().empty()) {
        Log("[ApplovinAdapter.LoadBanner] STOP. banner ad unit id is null or empty.");
        return;
    }
    // The second flag covers the time while a bid is under way, when no banner exists yet. Without
    // it a second call would ask for another bid and could create another banner.
    if (_bannerLoaded || _bannerProcLoading) {
        Log("[ApplovinAdapter.LoadBanner] BEGIN. already loaded banner.");
        return;
    }
    _bannerProcLoading = true;
    _bannerPosition = position;
    Log("[ApplovinAdapter.LoadBanner] PROC. with amazon");
    CreateMaxBannerWithAmazon();
}

void ApplovinAdapter::CreateMaxBannerWithAmazon() {
    if (!_initializedAmazon) {
        Log("[ApplovinAdapter.CreateMaxBannerWithAmazon] STOP. amazon is not initialized.");
        CreateMaxBanner();
        return;
    }
    const std::string slotId = AmazonSetting::BannerSlotId();
    if (slotId.empty()) {
        Log("[ApplovinAdapter.CreateMaxBannerWithAmazon] STOP. amazon slot id is null or empty.");
        CreateMaxBanner();
        return;
    }
    const std::string adUnitId = BannerAdUnitId();
    std::weak_ptr<int> alive = _alive;
    // Unlike the full-screen formats, a bid is requested for each banner created. Either outcome
    // creates the banner. If HideBanner ran in the meantime, no show is reserved any more, so the
    // banner is created but not shown by CreateMaxBanner.
    AmazonAds::RequestBannerBid(
        slotId, BANNER_BID_WIDTH, BANNER_BID_HEIGHT,
        [this, alive, adUnitId](const AmazonAds::AdResponse& response) {
            MaxSdk::SetBannerLocalExtraParameter(adUnitId, EXTRA_AMAZON_RESPONSE, response.ToJson());
            if (!alive.expired()) CreateMaxBanner();
        },
        [this, alive, adUnitId](const AmazonAds::AdError& error) {
            MaxSdk::SetBannerLocalExtraParameter(adUnitId, EXTRA_AMAZON_ERROR, error.ToJson());
            if (!alive.expired()) CreateMaxBanner();
        });
}

void ApplovinAdapter::CreateMaxBanner() {
    if (_bannerLoaded) return;
    MaxSdk::CreateBanner(BannerAdUnitId(), _bannerPosition == AdManager::BannerPosiiton::TOP
                                               ? platform::ads::MaxBannerPosition::TopCenter
                                               : platform::ads::MaxBannerPosition::BottomCenter);
    _bannerProcLoading = false;
    // True from here on means that the banner exists at the SDK, even before its first ad has
    // arrived. It must be set before the reserved show below, or ShowBanner would reserve again
    // instead of showing.
    _bannerLoaded = true;
    // Completes a ShowBanner that came before the banner existed. The reservation is cleared
    // first, so it is used once.
    if (_bannerReservedShow) {
        _bannerReservedShow = false;
        ShowBanner();
    }
}

void ApplovinAdapter::ShowBannerNow() {
    const std::string adUnitId = BannerAdUnitId();
    // Set on each show, because HideBanner destroys the banner and a new one does not have the
    // colour yet.
    MaxSdk::SetBannerBackgroundColor(adUnitId, "#000000");
    MaxSdk::ShowBanner(adUnitId);
}

void ApplovinAdapter::ShowBanner() {
    _bannerShow = true;
    if (_bannerLoaded) {
        ShowBannerNow();
        return;
    }
    // Reserved before loading: without a bid, LoadBanner creates the banner within this call, and
    // CreateMaxBanner must already see the reservation.
    _bannerReservedShow = true;
    LoadBanner(_bannerPosition);
}

void ApplovinAdapter::HideBanner() {
    _bannerShow = false;
    // A banner whose bid is still under way must not appear after the game has hidden it.
    _bannerReservedShow = false;
    const std::string adUnitId = BannerAdUnitId();
    MaxSdk::HideBanner(adUnitId);
    MaxSdk::DestroyBanner(adUnitId);
    // The banner is gone at the network: a later show creates a new one.
    _bannerLoaded = false;
    _bannerProcLoading = false;
}

// --- medium rectangle -------------------------------------------------------------------------

void ApplovinAdapter::InitializeMRecAds() {
    // A second pass would subscribe the handlers again, so that each event would be handled twice.
    if (_isInitedMREC) {
        _logPrinter.Log("InitializeMRecAds", "Already initialized");
        return;
    }
    const std::string adUnitId = MRECAdUnitId();
    // Returns before _isInitedMREC is set, so without an ad unit IsMRECReady stays false and show
    // and hide stop there.
    if (adUnitId.empty()) {
        _logPrinter.Log("InitializeMRecAds", "MREC Uint id is null or empty.");
        return;
    }
    _isInitedMREC = true;
    _isLoadedMREC = false;
    auto& ev = MaxSdk::MRec();
    std::weak_ptr<int> alive = _alive;
    Subscribe(ev.OnAdLoadedEvent, [this, alive](const std::string&, const MaxAdInfo&) {
        if (alive.expired()) return;
        _isLoadedMREC = true;
        _mrecRetryAttempt = 0;
    });
    // A failed load is tried again with the interstitial's back-off, not in a tight loop.
    Subscribe(ev.OnAdLoadFailedEvent, [this, alive](const std::string&, const MaxErrorInfo&) {
        if (alive.expired()) return;
        // Counts apart from the interstitial's failures: the first retry comes after 2 s, the
        // second after 4 s, and a successful load starts over.
        ++_mrecRetryAttempt;
        StartAdRoutine(Co_RetryLoadMRec(_alive, RetryDelaySeconds(_mrecRetryAttempt)));
    });
    Subscribe(ev.OnAdClickedEvent, [this, alive](const std::string&, const MaxAdInfo&) {
        if (!alive.expired()) _logPrinter.Log("OnMRecAdClickedEvent");
    });
    Subscribe(ev.OnAdRevenuePaidEvent, [this, alive](const std::string&, const MaxAdInfo&) {
        if (!alive.expired()) _logPrinter.Log("OnMRecAdRevenuePaidEvent");
    });
    Subscribe(ev.OnAdExpandedEvent, [this, alive](const std::string&, const MaxAdInfo&) {
        if (!alive.expired()) _logPrinter.Log("OnMRecAdExpandedEvent");
    });
    Subscribe(ev.OnAdCollapsedEvent, [this, alive](const std::string&, const MaxAdInfo&) {
        if (!alive.expired()) _logPrinter.Log("OnMRecAdCollapsedEvent");
    });
    // Created after the handlers are in place, so that none of its load events is missed.
    MaxSdk::CreateMRec(adUnitId, platform::ads::MaxBannerPosition::BottomCenter);
}

engine::Routine ApplovinAdapter::Co_RetryLoadMRec(std::weak_ptr<int> alive, float seconds) {
    co_await engine::WaitForSeconds(seconds);
    if (alive.expired()) co_return;
    MaxSdk::LoadMRec(MRECAdUnitId());
}

// The loaded flag is not cleared by a later failed load, so once an ad has arrived the rectangle
// goes on counting as ready.
bool ApplovinAdapter::IsMRECReady() { return _isInitedMREC && _isLoadedMREC; }

void ApplovinAdapter::ShowMREC() {
    if (!IsMRECReady()) return _logPrinter.GetFuncPrinter("ShowMREC").Stop("is not ready.");
    // Shows and hides alternate: a repeated call of either kind is logged and stops before
    // reaching the SDK.
    if (_isShowingMREC) return _logPrinter.GetFuncPrinter("ShowMREC").Stop("Already showing.");
    _isShowingMREC = true;
    MaxSdk::ShowMRec(MRECAdUnitId());
}

void ApplovinAdapter::HideMREC() {
    if (!IsMRECReady()) return _logPrinter.GetFuncPrinter("HideMREC").Stop("is not ready.");
    if (!_isShowingMREC) return _logPrinter.GetFuncPrinter("HideMREC").Stop("is not showing");
    _isShowingMREC = false;
    MaxSdk::HideMRec(MRECAdUnitId());
}

}  // namespace Korvane::Ads::Adapter
