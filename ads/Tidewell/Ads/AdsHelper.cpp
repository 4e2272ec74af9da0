#include "ads/Tidewell/Ads/AdsHelper.h"

#include <memory>

#include "ads/AdManager.h"
#include "ads/AdRoutines.h"
#include "ads/Adapter/ScriptedAdapter.h"
#include "ads/InterstitialManager.h"
#include "appcore/AnalyticsV2/AnalyticsSender.h"
#include "appcore/BuildTools/BuildSetting.h"
#include "appcore/Core/User.h"
#include "appcore/Tidewell/Util/StringExtension.h"
#include "appcore/UserData.h"
#include "engine/core/Clock.h"
#include "engine/core/Format.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/core/Random.h"
#include "toolkit/Util/LogClassPrinter.h"

namespace Korvane::Tidewell::Ads {

namespace {

using Korvane::Ads::AdManager;
using Korvane::Core::AnalyticsV2::AnalyticsSender;
using Korvane::Core::AnalyticsV2::EErrorFromType;
using Lobby = Ashgrove::InterstitialAds::InterstitialManager::Lobby;

Korvane::Util::LogClassPrinter& InterstitialLog() {
    static Korvane::Util::LogClassPrinter printer("AdsHelper.Interstitial", "87cefa");
    return printer;
}
Korvane::Util::LogClassPrinter& RewardedLog() {
    static Korvane::Util::LogClassPrinter printer("AdsHelper.RewardedVideo", "98fb98");
    return printer;
}

int g_requests = 0;
int g_answers = 0;

bool CheatPreference(const char* key) {
    return Korvane::BuildTools::BuildSetting::IS_DEV() && engine::PlayerPrefs::GetInt(key, 0) == 1;
}

// One interstitial request: answered once, by its completion or by its safety time-out.
struct InterstitialRequest {
    AdsHelper::Interstitial::DoneCallback callback;
    engine::Coroutine timeOut;
    bool answered = false;
};

void Answer(InterstitialRequest& request);

engine::Routine Co_TimeOut(std::shared_ptr<InterstitialRequest> request) {
    co_await engine::WaitForSeconds(AdsHelper::Interstitial::TIME_OUT_SECONDS);
    request->timeOut.reset();
    InterstitialLog().GetFuncPrinter("Show").Proc("time-out: the request is answered without the ad service");
    Answer(*request);
}

}  // namespace

int AdsHelper::RequestCount() { return g_requests; }
int AdsHelper::AnswerCount() { return g_answers; }

// --- banner -----------------------------------------------------------------------------------

void AdsHelper::Banner::Load(EBannerPosition bannerPosition) {
    if (_isLoaded) return;
    _isLoaded = true;
    _position = bannerPosition;
    AdManager::LoadBanner(bannerPosition == EBannerPosition::Bottom ? AdManager::BannerPosiiton::BOTTOM
                                                                    : AdManager::BannerPosiiton::TOP);
}

void AdsHelper::Banner::Show() {
    if (!_isLoaded) {
        engine::Debug::LogError("[AdsHelper_Banner.Show] 초기화 되지 않았습니다. 초기화를 먼저 진행하세요.");
        return;
    }
    AdManager::ShowBanner();
}

void AdsHelper::Banner::Hide() { AdManager::HideBanner(); }

bool AdsHelper::Banner::IsVisibled() { return AdManager::IsVisibleBanner(); }

// --- interstitial -----------------------------------------------------------------------------

namespace {
void Answer(InterstitialRequest& request) {
    if (request.answered) return;
    request.answered = true;
    AdsHelper::Interstitial::DoneCallback callback = std::move(request.callback);
    request.callback = nullptr;
    ++g_answers;
    if (callback) callback();
}
}  // namespace

void AdsHelper::Interstitial::Show(EInterstitialPlacement placement, DoneCallback doneCallback) {
    const std::string text = ToPlacementText(placement);
    auto& fp = InterstitialLog().GetFuncPrinter("Show");
    fp.Begin(engine::Format("placement: {0}", text));
    ++g_requests;
    if (IsOnSkippedCheat()) {
        fp.Stop("Is on skipped cheat. placement: " + text);
        ++g_answers;
        if (doneCallback) doneCallback();
        return;
    }
    Request(placement, std::move(doneCallback));
}

void AdsHelper::Interstitial::Request(EInterstitialPlacement placement, DoneCallback doneCallback) {
    const std::string text = ToPlacementText(placement);
    auto& fp = InterstitialLog().GetFuncPrinter("Show");
    // Our resources are cached for the whole run; there is nothing to unload here.
    AnalyticsSender::AdsInterstitialEvent().Prompt(text);

    // Each request keeps its own callback and time-out, so an overlapping one cannot take an
    // earlier caller's answer.
    auto request = std::make_shared<InterstitialRequest>();
    request->callback = std::move(doneCallback);
    request->timeOut = Korvane::Ads::StartAdRoutine(Co_TimeOut(request));

    fp.Call("AdManager.ShowInterstitialByCondition");
    AdManager::ShowInterstitialByCondition(
        [request, text] {
            auto& f = InterstitialLog().GetFuncPrinter("Show");
            if (request->timeOut.IsRunning()) {
                f.Proc("stop the time-out");
                Korvane::Ads::StopAdRoutine(request->timeOut);
            }
            f.End("placement: " + text);
            Korvane::Core::User::LastAdTime() = engine::Clock::Now();
            Answer(*request);
        },
        text);
}

void AdsHelper::Interstitial::ShowWithProb(EInterstitialPlacement placement, const std::string& probKey,
                                           DoneCallback doneCallback) {
    const int prob = Korvane::Tidewell::Util::StringExtension::RemoteConfigToInt(probKey);
    const int rand = engine::Random::Range(1, 100);
    auto& fp = InterstitialLog().GetFuncPrinter("ShowWithProb");
    fp.Proc(engine::Format("prob: {0},  rand: {1}", prob, rand));
    ++g_requests;
    if (prob < rand) {
        fp.Stop("prob < rand");
        ++g_answers;
        if (doneCallback) doneCallback();
        return;
    }
    if (IsOnSkippedCheat()) {
        fp.Stop("Is on skipped cheat. placement: " + ToPlacementText(placement));
        ++g_answers;
        if (doneCallback) doneCallback();
        return;
    }
    Request(placement, std::move(doneCallback));
}

bool AdsHelper::Interstitial::IsAdReady() { return AdManager::IsInterstitialReady(); }

int AdsHelper::Interstitial::Interval() {
    if (_interval == 0) _interval = Korvane::Tidewell::Util::StringExtension::RemoteConfigToInt("IS_INTERVAL");
    return _interval;
}

bool AdsHelper::Interstitial::IsOnSkippedCheat() { return CheatPreference(KEY_IS_SKIPPED_CHEAT); }
void AdsHelper::Interstitial::SetIsOnSkippedCheat(bool value) { engine::PlayerPrefs::SetInt(KEY_IS_SKIPPED_CHEAT, value ? 1 : 0); }

// --- rewarded video ---------------------------------------------------------------------------

void AdsHelper::RewardedVideo::Show(ERewardedPlacement placement, DoneCallback doneCallback) {
    const std::string text = ToPlacementText(placement);
    auto& fp = RewardedLog().GetFuncPrinter("Show");
    fp.Begin(engine::Format("placement: {0}", text));
    if (placement == ERewardedPlacement::Unknown) fp.Error("placement is unknown.");
    // A second request while one is pending is answered as not earned and leaves the pending
    // one alone: its RewardWatching stays set until its own answer.
    if (AdManager::IsRewardedPending()) {
        fp.Stop("a rewarded video is already in progress. placement: " + text);
        ++g_requests;
        ++g_answers;
        if (doneCallback) doneCallback(false);
        return;
    }
    // The caller's callback first, then the after-step (also without a caller's callback).
    DoneCallback chained = [doneCallback = std::move(doneCallback)](bool earned) {
        if (doneCallback) doneCallback(earned);
        Lobby::RewardWatching = false;
        if (earned) {
            ++Ashgrove::UserData::CurrentStageRVWatchCount;
            ++Ashgrove::UserData::TotalRVWatchCount;
        }
    };
    Lobby::RewardWatching = true;
    Request(text, std::move(chained));
}

void AdsHelper::RewardedVideo::ShowWithExt(ERewardedPlacement placement, const std::string& extInfo,
                                           DoneCallback doneCallback) {
    Request(ToPlacementText(placement) + extInfo, std::move(doneCallback));
}

void AdsHelper::RewardedVideo::Request(const std::string& text, DoneCallback doneCallback) {
    auto& fp = RewardedLog().GetFuncPrinter("Show");
    ++g_requests;
    if (IsOnSkippedCheat()) {
        fp.Stop("Is on skipped cheat. placement: " + text);
        ++g_answers;
        if (doneCallback) doneCallback(true);
        return;
    }
    AnalyticsSender::AdsRewardedVideoEvent().Show(text);
    fp.Call("AdManager.ShowRewardedVideo");
    AdManager::ShowRewardedVideo(
        [text, doneCallback = std::move(doneCallback)](AdManager::Code code) {
            auto& f = RewardedLog().GetFuncPrinter("Show");
            f.Callback("AdManager.ShowRewardedVideo", engine::Format("result: {0}", AdManager::ToString(code)));
            f.End();
            const bool earned = code == AdManager::Code::REWARED;
            if (earned) {
                AnalyticsSender::AdsRewardedVideoEvent().Complete(text);
                Korvane::Core::User::SetIsRewardShown(true);
            } else {
                AnalyticsSender::AdsRewardedVideoEvent().FailedToShow(text, EErrorFromType::Unknown, 0, "");
            }
            ++g_answers;
            if (doneCallback) doneCallback(earned);
        },
        text, true, WAIT_SECONDS);
}

bool AdsHelper::RewardedVideo::IsAdReady() { return AdManager::IsRewardedAdReady(); }

bool AdsHelper::RewardedVideo::IsOnSkippedCheat() { return CheatPreference(KEY_IS_SKIPPED_CHEAT); }
void AdsHelper::RewardedVideo::SetIsOnSkippedCheat(bool value) {
    engine::PlayerPrefs::SetInt(KEY_IS_SKIPPED_CHEAT, value ? 1 : 0);
}

// --- tests ------------------------------------------------------------------------------------

void AdsHelper::ResetForTests() {
    Banner::_isLoaded = false;
    Banner::_position = EBannerPosition::Bottom;
    Interstitial::_interval = 0;
    Interstitial::Paused = false;
    Lobby::RewardWatching = false;
    g_requests = 0;
    g_answers = 0;
    AdManager::ResetForTests();
    auto keep = std::move(AdManager::AdapterFactory);
    AdManager::AdapterFactory = [] { return std::make_unique<Korvane::Ads::Adapter::ScriptedAdapter>(); };
    AdManager::Init();
    AdManager::AdapterFactory = std::move(keep);
}

}  // namespace Korvane::Tidewell::Ads
