#include "ads/Tidewell/Ads/AdsHelper.h"

#include <algorithm>
#include <memory>

#include "engine/core/Log.h"
#include "engine/core/MainThread.h"
#include "engine/runtime/PlatformConfig.h"
#include "platform/Journal.h"

namespace Korvane::Tidewell::Ads {

namespace {

const bool g_sectionRegistered = [] {
    engine::PlatformConfig::RegisterSection(AdsHelper::kPlatformSection);
    return true;
}();

platform::Journal& AdsJournal() {
    static platform::Journal journal(AdsHelper::kJournalFile, "Ads");
    return journal;
}

const nlohmann::ordered_json& Section() { return engine::PlatformConfig::Section(AdsHelper::kPlatformSection); }

// The scripted outcome of one request: the placement's own entry, else the kind's, else `fallback`.
std::string Outcome(const char* kind, const std::string& placement, const char* fallback) {
    const auto& s = Section();
    if (!s.is_object()) return fallback;
    if (auto p = s.find("placements"); p != s.end() && p->is_object())
        if (auto e = p->find(placement); e != p->end()) {
            if (e->is_string()) return e->get<std::string>();
            if (e->is_boolean()) return e->get<bool>() ? fallback : "fail";
        }
    if (auto e = s.find(kind); e != s.end()) {
        if (e->is_string()) return e->get<std::string>();
        if (e->is_boolean()) return e->get<bool>() ? fallback : "fail";
    }
    return fallback;
}

int AnswerFrames() {
    const auto& s = Section();
    if (s.is_object())
        if (auto e = s.find("frames"); e != s.end() && e->is_number_integer()) return std::max(1, e->get<int>());
    return 1;
}

}  // namespace

void AdsHelper::Banner::Load(EBannerPosition bannerPosition) {
    if (_isLoaded) return;
    _isLoaded = true;
    _position = bannerPosition;
    AdsJournal().Record("AdsHelper.Banner", "Load", {{"position", bannerPosition == EBannerPosition::Top ? "TOP" : "BOTTOM"}});
}

void AdsHelper::Banner::Show() {
    if (!_isLoaded) {
        engine::Debug::LogError("[AdsHelper_Banner.Show] 초기화 되지 않았습니다. 초기화를 먼저 진행하세요.");
        return;
    }
    _visible = true;
    AdsJournal().Record("AdsHelper.Banner", "Show");
}

void AdsHelper::Banner::Hide() {
    _visible = false;
    AdsJournal().Record("AdsHelper.Banner", "Hide");
}

void AdsHelper::Interstitial::Show(EInterstitialPlacement placement, DoneCallback doneCallback) {
    const std::string text = ToPlacementText(placement);
    const std::string outcome = Outcome("interstitial", text, "shown");
    ++_requests;
    AdsJournal().Record("AdsHelper.Interstitial", "Show", {{"placement", text}, {"outcome", outcome}});
    engine::MainThread::PostAfterFrames(AnswerFrames(), [text, outcome, cb = std::move(doneCallback)] {
        ++_answers;
        AdsJournal().Record("AdsHelper.Interstitial", "Done", {{"placement", text}, {"outcome", outcome}});
        if (cb) cb();
    });
}

void AdsHelper::RewardedVideo::Show(ERewardedPlacement placement, DoneCallback doneCallback) {
    const std::string text = ToPlacementText(placement);
    const std::string outcome = Outcome("rewarded", text, "earned");
    const bool earned = outcome == "earned";
    ++_requests;
    AdsJournal().Record("AdsHelper.RewardedVideo", "Show", {{"placement", text}, {"outcome", outcome}});
    engine::MainThread::PostAfterFrames(AnswerFrames(), [text, earned, cb = std::move(doneCallback)] {
        ++_answers;
        AdsJournal().Record("AdsHelper.RewardedVideo", "Done", {{"placement", text}, {"earned", earned}});
        if (cb) cb(earned);
    });
}

void AdsHelper::ResetForTests() {
    Banner::_isLoaded = false;
    Banner::_visible = false;
    Banner::_position = EBannerPosition::Bottom;
    _requests = 0;
    _answers = 0;
}

}  // namespace Korvane::Tidewell::Ads
