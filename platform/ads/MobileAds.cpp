/*
 * Plays an app-open ad's life from a script: Load and Show read the platform section when called,
 * settle the outcome there and queue the answer for later. Load hands a new ad to its callback,
 * and Show raises the events on that ad. Queued answers hold the ad only weakly, so the caller
 * must keep the shared pointer for the events to arrive. One shared State carries the counters,
 * the next id and a generation number, and Reset raises the generation to drop answers still in
 * the queue.
 */
#include "platform/ads/MobileAds.h"

#include "engine/runtime/PlatformConfig.h"
#include "platform/StandIn.h"
#include "platform/ads/AdsStandIn.h"
#include "platform/ads/DesktopAdDialog.h"

namespace platform::ads::mobileads {

namespace {

using Json = nlohmann::ordered_json;

// Exists for its side effect: the section name is registered during static initialization, with no
// call from elsewhere.
const bool g_sectionRegistered = [] {
    engine::PlatformConfig::RegisterSection(AppOpenAd::SectionName);
    return true;
}();

struct State {
    int generation = 0;
    int nextId = 1;
    int loads = 0;
    int shows = 0;
};
State& S() {
    static State s;
    return s;
}

const Json& Section() {
    const Json& s = engine::PlatformConfig::Section(AppOpenAd::SectionName);
    CheckKeys(AppOpenAd::SectionName, s,
              {"load", "loadDelaySeconds", "show", "frames", "valueMicros", "currency", "noValue"});
    return s;
}

template <class F>
void Post(double delaySeconds, F fn) {
    // An answer queued in generation 0 finds generation 1 after a Reset and does nothing, so old
    // callbacks cannot reach a fresh run.
    const int generation = S().generation;
    Later(delaySeconds, [generation, fn = std::move(fn)]() mutable {
        if (generation == S().generation) fn();
    });
}
template <class F>
void PostFrames(int frames, F fn) {
    const int generation = S().generation;
    AfterFrames(frames, [generation, fn = std::move(fn)]() mutable {
        if (generation == S().generation) fn();
    });
}

}  // namespace

void AppOpenAd::Load(const std::string& adUnitId, ScreenOrientation orientation, const AdRequest&,
                     LoadCallback onComplete) {
    ++S().loads;
    AdsJournal().Record("MobileAds", "AppOpenAd.Load",
                        {{"hasAdUnitId", !adUnitId.empty()},
                         {"orientation", orientation == ScreenOrientation::Portrait ? "portrait" : "landscape"}});
    // The empty id is tested first, so it fails with code 1 even when the script says "ok".
    std::optional<LoadAdError> error;
    if (adUnitId.empty())
        error = LoadAdError{1, "Invalid ad unit id"};
    else if (EntryText(Section(), "load", "ok", "ok", "fail") == "fail")
        error = LoadAdError{3, "No fill"};
    // A failed load uses up an id too: if load 1 fails, the next ad gets id 2.
    const int id = S().nextId++;
    Post(SectionNumber(Section(), "loadDelaySeconds", 0), [error, id, cb = std::move(onComplete)] {
        AdsJournal().Record("MobileAds", "AppOpenAd.Load.Complete", {{"id", id}, {"error", error ? error->Message : ""}});
        if (!cb) return;
        if (error)
            cb(nullptr, error);
        else
            cb(std::make_shared<AppOpenAd>(id), std::nullopt);
    });
}

void AppOpenAd::Show() {
    ++S().shows;
    AdsJournal().Record("MobileAds", "AppOpenAd.Show", {{"id", id_}});
    // Needs an ad owned by a shared_ptr; otherwise this stays empty and no event is raised.
    std::weak_ptr<AppOpenAd> self = weak_from_this();
    const std::string outcome = EntryText(Section(), "show", "ok", "ok", "fail");
    // A refused show leaves shown_ as it was, so an ad refused by the script alone can be tried
    // again.
    if (destroyed_ || shown_ || outcome == "fail") {
        const std::string message = destroyed_ ? "The ad was destroyed" : shown_ ? "The ad was shown before" : "Show failed";
        PostFrames(1, [self, message] {
            if (auto ad = self.lock()) {
                AdError error{2, message};
                AdsJournal().Record("MobileAds", "AppOpenAd.Failed", {{"id", ad->id_}, {"error", message}});
                ad->OnAdFullScreenContentFailed.Invoke(&error);
            }
        });
        return;
    }
    // Set before the ad opens, so a second Show in the same frame is already refused.
    shown_ = true;
    const Json& section = Section();
    const bool noValue = SectionFlag(section, "noValue", false);
    const AdValue value{static_cast<int64_t>(SectionNumber(section, "valueMicros", 1500)),
                        SectionText(section, "currency", "USD")};
    const double frames = SectionNumber(section, "frames", 1);
    const bool dialog = DesktopAdDialog::Enabled();
    const bool failsOnScreen = outcome == "fail_on_screen";
    auto closed = [self, failsOnScreen] {
        auto ad = self.lock();
        if (!ad) return;
        if (failsOnScreen) {
            const std::string message = "Show failed on screen";
            AdError error{2, message};
            AdsJournal().Record("MobileAds", "AppOpenAd.Failed", {{"id", ad->id_}, {"error", message}});
            ad->OnAdFullScreenContentFailed.Invoke(&error);
            return;
        }
        AdsJournal().Record("MobileAds", "AppOpenAd.Closed", {{"id", ad->id_}});
        ad->OnAdFullScreenContentClosed.Invoke();
    };
    PostFrames(1, [self, noValue, value, dialog, closed] {
        if (auto ad = self.lock()) {
            AdsJournal().Record("MobileAds", "AppOpenAd.Opened", {{"id", ad->id_}});
            ad->OnAdFullScreenContentOpened.Invoke();
            ad->OnAdImpressionRecorded.Invoke();
            // The pointer leads into this closure, so a handler must copy the value to keep it,
            // and must expect null under noValue.
            ad->OnAdPaid.Invoke(noValue ? nullptr : &value);
            // On the desktop the player closes it; the answer still comes on a later frame.
            if (dialog)
                DesktopAdDialog::Open(DesktopAdDialog::Kind::AppOpen, [closed](bool) { PostFrames(1, closed); });
        }
    });
    // Opening takes frame 1, and the ad stays at least one frame more: frames 3 ends it on frame
    // 4, frames 0 on frame 2.
    if (!dialog) PostFrames(1 + (frames < 1 ? 1 : static_cast<int>(frames)), closed);
}

// Blocks later shows only; events already queued by an earlier Show can still arrive.
void AppOpenAd::Destroy() {
    destroyed_ = true;
    AdsJournal().Record("MobileAds", "AppOpenAd.Destroy", {{"id", id_}});
}

int AppOpenAd::LoadCount() { return S().loads; }
int AppOpenAd::ShowCount() { return S().shows; }

// The generation must outlive the wipe: State{} alone would put it back to 0, where old answers
// could match again. From generation 2 this leaves 3, with the counts at 0 and ids from 1.
void AppOpenAd::Reset() {
    const int generation = S().generation + 1;
    S() = State{};
    S().generation = generation;
}

}  // namespace platform::ads::mobileads
