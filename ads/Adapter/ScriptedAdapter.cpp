/*
 * Plays out full-screen ad requests from a script: a show call looks up its outcome at once,
 * journals it, and queues an answer some frames later that updates the last ad time if an ad
 * counts as seen, journals the result and calls back. Both request kinds use one count of pending
 * rewarded videos, which makes an interstitial fail while it is above zero. Queued answers hold a
 * weak reference to the adapter and do nothing once it is gone.
 */
#include "ads/Adapter/ScriptedAdapter.h"

#include "appcore/Core/User.h"
#include "engine/core/Clock.h"
#include "platform/StandIn.h"
#include "platform/ads/AdsStandIn.h"
#include "platform/ads/MaxSdk.h"

namespace Korvane::Ads::Adapter {

namespace {

using Json = nlohmann::ordered_json;

const Json& Section() { return platform::ads::MaxSdk::ScriptSection(); }

// A fraction is cut and anything below 1 becomes 1, so 2.7 gives 2 and 0 gives 1.
int AnswerFrames() {
    const double frames = platform::SectionNumber(Section(), "frames", 1);
    return frames < 1 ? 1 : static_cast<int>(frames);
}

platform::Journal& Journal() { return platform::ads::AdsJournal(); }

}  // namespace

ScriptedAdapter::ScriptedAdapter() : _alive(std::make_shared<int>(0)), _rewardedPending(std::make_shared<int>(0)) {}
ScriptedAdapter::~ScriptedAdapter() = default;

std::string ScriptedAdapter::Outcome(const char* kind, const std::string& placement) {
    const bool rewarded = std::string(kind) == "rewarded";
    const char* fallback = rewarded ? "earned" : "shown";
    const Json& s = Section();
    if (s.is_object())
        if (auto p = s.find("placements"); p != s.end() && p->is_object()) {
            // Empty text here means the placement has no outcome of its own, so the lookup by kind
            // below decides.
            std::string own = platform::ads::EntryText(*p, placement.c_str(), "", fallback, "fail");
            if (!own.empty()) return own;
        }
    return platform::ads::EntryText(s, kind, fallback, fallback, "fail");
}

void ScriptedAdapter::OnApplicationPause(bool pauseStatus) {
    Journal().Record("ScriptedAdapter", "OnApplicationPause", {{"paused", pauseStatus}});
}

void ScriptedAdapter::Init() { Journal().Record("ScriptedAdapter", "Init"); }

void ScriptedAdapter::LoadBanner(AdManager::BannerPosiiton position) {
    Journal().Record("ScriptedAdapter", "LoadBanner", {{"position", position == AdManager::BannerPosiiton::TOP ? "TOP" : "BOTTOM"}});
}
void ScriptedAdapter::HideBanner() { Journal().Record("ScriptedAdapter", "HideBanner"); }
void ScriptedAdapter::ShowBanner() { Journal().Record("ScriptedAdapter", "ShowBanner"); }

bool ScriptedAdapter::IsInterstitialReady() { return platform::SectionFlag(Section(), "preloaded", false); }
bool ScriptedAdapter::IsRewardedVideoReady() { return platform::SectionFlag(Section(), "preloaded", false); }

void ScriptedAdapter::ShowInterstitial(InterstitialCallback callback, const std::string& placement, bool, float) {
    const std::string outcome = Outcome("interstitial", placement);
    Journal().Record("ScriptedAdapter", "ShowInterstitial", {{"placement", placement}, {"outcome", outcome}});
    // The callback runs before this method returns and no Done line follows; the request line
    // above still carries the scripted outcome.
    if (*_rewardedPending > 0) {
        if (callback) callback(false);
        return;
    }
    const bool shown = outcome == "shown";
    std::weak_ptr<int> alive = _alive;
    platform::ads::AfterFrames(AnswerFrames(), [alive, shown, placement, callback = std::move(callback)] {
        if (alive.expired()) return;
        if (shown) Korvane::Core::User::LastAdTime() = engine::Clock::Now();
        Journal().Record("ScriptedAdapter", "ShowInterstitial.Done", {{"placement", placement}, {"shown", shown}});
        if (callback) callback(shown);
    });
}

void ScriptedAdapter::ShowRewardedVideo(RewardedCallback callback, const std::string& placement, bool, float) {
    const std::string outcome = Outcome("rewarded", placement);
    Journal().Record("ScriptedAdapter", "ShowRewardedVideo", {{"placement", placement}, {"outcome", outcome}});
    // Stays in force for every text not matched below, so a misspelt outcome also ends as
    // LOAD_FAIL.
    AdManager::Code code = AdManager::Code::LOAD_FAIL;
    if (outcome == "earned") code = AdManager::Code::REWARED;
    else if (outcome == "closed") code = AdManager::Code::SUCCESS;
    else if (outcome == "timeout") code = AdManager::Code::TIME_OUT;
    ++*_rewardedPending;
    std::weak_ptr<int> alive = _alive;
    // The queued answer shares the counter with the adapter. It is a count, not a flag: with two
    // videos pending, the first answer leaves 1 and interstitials are still refused.
    std::shared_ptr<int> pending = _rewardedPending;
    platform::ads::AfterFrames(AnswerFrames(), [alive, pending, code, placement, callback = std::move(callback)] {
        if (alive.expired()) return;
        // Lowered before the callback, so an interstitial asked for from inside it is not refused
        // because of this video.
        --*pending;
        if (code == AdManager::Code::REWARED || code == AdManager::Code::SUCCESS)
            Korvane::Core::User::LastAdTime() = engine::Clock::Now();
        Journal().Record("ScriptedAdapter", "ShowRewardedVideo.Done",
                         {{"placement", placement}, {"result", AdManager::ToString(code)}});
        if (callback) callback(code);
    });
}

}  // namespace Korvane::Ads::Adapter
