/*
 * Plays the part of an ad mediation SDK from a script: requests update in-memory state, write to a
 * journal and queue answers, which raise the events later. Full-screen units go from Load to
 * ready, then through Show to Hidden, while banners and medium rectangles share CreateView. The
 * state sits behind S() and the subscribers behind E(), and a generation number in the state lets
 * Reset cancel answers already queued. The SDK must have reported its start before a full-screen
 * load is accepted, and a show needs a finished load. With the desktop dialog enabled, the
 * player's press ends the ad instead of the frame count.
 */
#include "platform/ads/MaxSdk.h"

#include <map>

#include "engine/core/Log.h"
#include "engine/runtime/PlatformConfig.h"
#include "platform/StandIn.h"
#include "platform/ads/AdsStandIn.h"
#include "platform/ads/DesktopAdDialog.h"

namespace platform::ads {

namespace {

using Json = nlohmann::ordered_json;

// The lambda is run for its side effect: it registers the section name during static
// initialisation, so no start-up code has to call it.
const bool g_sectionRegistered = [] {
    engine::PlatformConfig::RegisterSection(MaxSdk::SectionName);
    return true;
}();

// One ad unit of a full-screen kind. A successful load sets ready, and the show that uses the ad
// clears it again. While loading is set, further loads of the unit are ignored.
struct FullscreenUnit {
    bool ready = false;
    bool loading = false;
    std::map<std::string, Json> extras;
};

// One banner or medium rectangle. A load answer checks created to see whether the view still
// exists, and loaded decides whether ShowBanner may show it.
struct ViewUnit {
    bool created = false;
    bool loaded = false;
    bool showing = false;
    MaxBannerPosition position = MaxBannerPosition::BottomCenter;
    std::string colour;
    std::map<std::string, Json> extras;
};

struct Events {
    engine::Event<> onInit;
    MaxFullscreenEvents interstitial, rewarded;
    MaxViewEvents banner, mrec;
};

struct State {
    // Carried over by Reset and raised by one, so a queued answer can tell whether it belongs to
    // the present run.
    int generation = 0;
    bool hasKey = false;
    bool initRequested = false;
    bool initialized = false;
    bool consent = false;
    bool ageRestricted = false;
    bool doNotSell = false;
    bool verbose = false;
    // One flag for both full-screen kinds, so a rewarded ad on screen also blocks an interstitial.
    bool showing = false;
    std::map<std::string, FullscreenUnit> interstitials, rewardeds;
    std::map<std::string, ViewUnit> banners, mrecs;
    // Accepted loads by format name, the same names that LoadCount takes.
    std::map<std::string, int> loads;
};

State& S() {
    static State s;
    return s;
}
// Kept apart from the state so that Reset clears subscribers without restarting their tokens.
Events& E() {
    static Events e;
    return e;
}

const Json& Section() {
    const Json& s = engine::PlatformConfig::Section(MaxSdk::SectionName);
    CheckKeys(MaxSdk::SectionName, s,
              {"adapter", "rewarded", "interstitial", "placements", "frames", "preloaded", "sdkInitDelaySeconds",
               "sdkNeverInitializes", "loadDelaySeconds", "loadErrorCode", "banner", "mrec", "bid",
               "bidDelaySeconds", "clicks", "revenue"});
    return s;
}

// Answers of this stand-in; those of an earlier generation (before a Reset) are dropped.
void Post(double delaySeconds, std::function<void()> fn) {
    // Taken when the answer is queued and compared when it is due; reading both at the end would
    // make them equal every time.
    const int generation = S().generation;
    Later(delaySeconds, [generation, fn = std::move(fn)] {
        if (generation == S().generation) fn();
    });
}
void PostFrames(int frames, std::function<void()> fn) {
    const int generation = S().generation;
    AfterFrames(frames, [generation, fn = std::move(fn)] {
        if (generation == S().generation) fn();
    });
}

enum class Kind { Interstitial, Rewarded };
// This text is script key, journal suffix and load-count key at once, so a change here must match
// the platform file and the callers of LoadCount.
const char* KindName(Kind k) { return k == Kind::Interstitial ? "interstitial" : "rewarded"; }
const char* KindDefault(Kind k) { return k == Kind::Interstitial ? "shown" : "earned"; }
std::map<std::string, FullscreenUnit>& Units(Kind k) {
    return k == Kind::Interstitial ? S().interstitials : S().rewardeds;
}
MaxFullscreenEvents& EventsOf(Kind k) { return k == Kind::Interstitial ? E().interstitial : E().rewarded; }

std::string KindOutcome(Kind k) { return EntryText(Section(), KindName(k), KindDefault(k), KindDefault(k), "fail"); }

// The placement's own entry, else the kind's.
std::string Outcome(Kind k, const std::string& placement) {
    const Json& s = Section();
    if (s.is_object())
        if (auto p = s.find("placements"); p != s.end() && p->is_object()) {
            // With "Boost_Magnet": "closed", a rewarded show for that placement gives "closed"
            // even if the kind says "earned"; a placement without an entry falls through to the
            // kind.
            std::string own = EntryText(*p, placement.c_str(), "", KindDefault(k), "fail");
            if (!own.empty()) return own;
        }
    return KindOutcome(k);
}

double LoadDelay() { return SectionNumber(Section(), "loadDelaySeconds", 0); }
int Frames() {
    // Fractions are cut off and at least one frame is kept: 2.7 gives 2, and 0 or a negative
    // number gives 1.
    const double f = SectionNumber(Section(), "frames", 1);
    return f < 1 ? 1 : static_cast<int>(f);
}

MaxErrorInfo LoadError() {
    // The script may give a number that has no enumerator. MaxErrorCode has int as its fixed type,
    // so the cast is still well defined and the number reaches the handlers unchanged.
    const int code = static_cast<int>(SectionNumber(Section(), "loadErrorCode", static_cast<int>(MaxErrorCode::NoFill)));
    return {static_cast<MaxErrorCode>(code), "No fill"};
}

// Load events pass no placement, so they report the network placement as "default" while Placement
// itself stays empty.
MaxAdInfo Info(const std::string& adUnitId, const std::string& placement) {
    MaxAdInfo info;
    info.AdUnitIdentifier = adUnitId;
    info.NetworkName = "StandInNetwork";
    info.Placement = placement;
    info.NetworkPlacement = placement.empty() ? "default" : placement;
    info.Revenue = SectionNumber(Section(), "revenue", 0.001);
    return info;
}

// Accepts a load, marks the unit as loading and queues the answer. The outcome is settled here,
// when the load is asked for, and from the kind's entry alone; a placement's entry first matters
// at the show.
void Load(Kind kind, const std::string& adUnitId) {
    const char* name = KindName(kind);
    AdsJournal().Record("MaxSdk", std::string("Load.") + name, {{"hasAdUnitId", !adUnitId.empty()}});
    if (!S().initialized) {
        AdsJournal().Record("MaxSdk", std::string("Load.") + name + ".ignored", {{"reason", "sdk not initialized"}});
        return;
    }
    // Indexing adds the unit at its first load. A std::map keeps its elements in place, so the
    // reference stays good when other units are added.
    FullscreenUnit& unit = Units(kind)[adUnitId];
    if (unit.loading) return;
    // Counted after the guards: two calls before the first answer leave two Load lines in the
    // journal but a count of 1.
    ++S().loads[name];
    const std::string outcome = KindOutcome(kind);
    if (adUnitId.empty() || outcome == "load_fail") {
        unit.loading = true;
        MaxErrorInfo error = adUnitId.empty() ? MaxErrorInfo{MaxErrorCode::AdLoadFailed, "Invalid ad unit id"} : LoadError();
        Post(LoadDelay(), [kind, adUnitId, error] {
            // Cleared before the event, so a handler can load the same unit again at once;
            // otherwise that load would be ignored as still running.
            Units(kind)[adUnitId].loading = false;
            AdsJournal().Record("MaxSdk", std::string("OnAdLoadFailed.") + KindName(kind),
                                {{"code", static_cast<int>(error.Code)}});
            EventsOf(kind).OnAdLoadFailedEvent.Invoke(adUnitId, error);
        });
        return;
    }
    unit.loading = true;
    // The loading flag stays set, so later loads of this unit are ignored as well until Reset.
    if (outcome == "timeout") return;  // the network never answers this load
    Post(LoadDelay(), [kind, adUnitId] {
        FullscreenUnit& u = Units(kind)[adUnitId];
        u.loading = false;
        u.ready = true;
        AdsJournal().Record("MaxSdk", std::string("OnAdLoaded.") + KindName(kind), Json::object());
        EventsOf(kind).OnAdLoadedEvent.Invoke(adUnitId, Info(adUnitId, ""));
    });
}

bool IsFailure(const std::string& outcome) {
    return outcome == "fail" || outcome == "refused" || outcome == "load_fail" || outcome == "timeout";
}

// The ad closes, with the reward first when it was earned.
void Hidden(Kind kind, const std::string& adUnitId, const MaxAdInfo& info, bool rewarded) {
    MaxFullscreenEvents& ev = EventsOf(kind);
    // Cleared before the events, so that a handler of the reward or the close can already show the
    // next ad.
    S().showing = false;
    if (rewarded) {
        AdsJournal().Record("MaxSdk", "OnAdReceivedReward.rewarded", Json::object());
        ev.OnAdReceivedRewardEvent.Invoke(adUnitId, info);
    }
    AdsJournal().Record("MaxSdk", std::string("OnAdHidden.") + KindName(kind), Json::object());
    ev.OnAdHiddenEvent.Invoke(adUnitId, info);
}

// Checks whether the ad may show, uses it up, then queues the display and the close. A refusal is
// not returned to the caller: it comes as OnAdDisplayFailedEvent one frame later.
void Show(Kind kind, const std::string& adUnitId, const std::string& placement) {
    const char* name = KindName(kind);
    AdsJournal().Record("MaxSdk", std::string("Show.") + name, {{"placement", placement}});
    FullscreenUnit& unit = Units(kind)[adUnitId];
    const MaxAdInfo info = Info(adUnitId, placement);
    auto displayFailed = [kind, adUnitId, info](MaxErrorInfo error) {
        PostFrames(1, [kind, adUnitId, info, error] {
            AdsJournal().Record("MaxSdk", std::string("OnAdDisplayFailed.") + KindName(kind),
                                {{"code", static_cast<int>(error.Code)}});
            EventsOf(kind).OnAdDisplayFailedEvent.Invoke(adUnitId, error, info);
        });
    };
    if (S().showing) return displayFailed({MaxErrorCode::FullscreenAdAlreadyShowing, "An ad is already showing"});
    if (!unit.ready) return displayFailed({MaxErrorCode::FullscreenAdNotReady, "Ad not ready"});
    // Used up before the outcome is looked at, so a show that fails by script needs a new load,
    // while one refused because another ad is showing leaves the unit ready.
    unit.ready = false;

    const std::string outcome = Outcome(kind, placement);
    if (IsFailure(outcome)) return displayFailed({MaxErrorCode::Unspecified, "Display failed"});

    // Set at once and not at the display a frame later, so a second show in the same frame is
    // refused.
    S().showing = true;
    // Failures have returned above, so a rewarded outcome other than "closed" earns the reward.
    // This value counts only when no dialog is used.
    const bool rewarded = kind == Kind::Rewarded && outcome != "closed";
    const bool clicks = SectionFlag(Section(), "clicks", false);
    // Asked once, so that the display callback and the close below agree on who ends the ad; two
    // differing answers could close it twice or not at all.
    const bool dialog = DesktopAdDialog::Enabled();
    PostFrames(1, [kind, adUnitId, info, clicks, dialog] {
        MaxFullscreenEvents& ev = EventsOf(kind);
        AdsJournal().Record("MaxSdk", std::string("OnAdDisplayed.") + KindName(kind),
                            {{"placement", info.Placement}});
        ev.OnAdDisplayedEvent.Invoke(adUnitId, info);
        ev.OnAdRevenuePaidEvent.Invoke(adUnitId, info);
        if (clicks) ev.OnAdClickedEvent.Invoke(adUnitId, info);
        // On the desktop the player ends the ad; the answer still comes on a later frame.
        if (dialog)
            DesktopAdDialog::Open(kind == Kind::Rewarded ? DesktopAdDialog::Kind::Rewarded : DesktopAdDialog::Kind::Interstitial,
                                  [kind, adUnitId, info](bool watched) {
                                      // The press decides about the reward here, not the script: a
                                      // rewarded ad scripted as "closed" still pays out after
                                      // "Watch to the end".
                                      PostFrames(1, [kind, adUnitId, info, watched] {
                                          Hidden(kind, adUnitId, info, kind == Kind::Rewarded && watched);
                                      });
                                  });
    });
    if (dialog) return;
    // The display takes the first frame, so the close waits one frame longer than the ad lasts:
    // with "frames" at 3 it comes after 4 frames and the ad is up for 3.
    PostFrames(1 + Frames(), [kind, adUnitId, info, rewarded] { Hidden(kind, adUnitId, info, rewarded); });
}

// Marks the view as created and queues its load answer. Of the unit only created, loaded and
// position are written here, so a colour or extra parameters set before the create are kept.
void CreateView(std::map<std::string, ViewUnit>& units, MaxViewEvents& events, const char* name,
                const std::string& adUnitId, MaxBannerPosition position) {
    AdsJournal().Record("MaxSdk", std::string("Create.") + name,
                        {{"position", position == MaxBannerPosition::TopCenter ? "top" : "bottom"}});
    ViewUnit& unit = units[adUnitId];
    unit.created = true;
    unit.loaded = false;
    unit.position = position;
    ++S().loads[name];
    const bool fails = EntryText(Section(), name, "loaded") == "load_fail" || adUnitId.empty();
    // The callback outlives this call, so it holds addresses and a copy of the name. The addresses
    // lead into the static objects of S() and E(), and Reset assigns to the state in place, so
    // they stay valid.
    std::map<std::string, ViewUnit>* all = &units;
    MaxViewEvents* ev = &events;
    const std::string kind = name;
    Post(LoadDelay(), [all, ev, kind, adUnitId, fails] {
        ViewUnit& u = (*all)[adUnitId];
        if (!u.created) return;  // destroyed before it loaded
        if (fails) {
            AdsJournal().Record("MaxSdk", "OnAdLoadFailed." + kind, Json::object());
            ev->OnAdLoadFailedEvent.Invoke(adUnitId, LoadError());
            return;
        }
        u.loaded = true;
        AdsJournal().Record("MaxSdk", "OnAdLoaded." + kind, Json::object());
        ev->OnAdLoadedEvent.Invoke(adUnitId, Info(adUnitId, ""));
    });
}

// A later value for the same key replaces the earlier one. The journal gets the key but not the
// value.
void SetExtra(std::map<std::string, Json>& extras, const char* format, const std::string& key, Json value) {
    AdsJournal().Record("MaxSdk", std::string("SetLocalExtraParameter.") + format, {{"key", key}});
    extras[key] = std::move(value);
}

}  // namespace

const char* Name(MaxErrorCode code) {
    switch (code) {
        case MaxErrorCode::Unspecified: return "Unspecified";
        case MaxErrorCode::NoFill: return "NoFill";
        case MaxErrorCode::AdLoadFailed: return "AdLoadFailed";
        case MaxErrorCode::NetworkError: return "NetworkError";
        case MaxErrorCode::NetworkTimeout: return "NetworkTimeout";
        case MaxErrorCode::NoNetwork: return "NoNetwork";
        case MaxErrorCode::FullscreenAdAlreadyShowing: return "FullscreenAdAlreadyShowing";
        case MaxErrorCode::FullscreenAdNotReady: return "FullscreenAdNotReady";
    }
    // Reached by a scripted code without an enumerator: a "loadErrorCode" of 500 reads as
    // "Unspecified".
    return "Unspecified";
}

const Json& MaxSdk::ScriptSection() { return Section(); }

void MaxSdk::SetSdkKey(const std::string& sdkKey) {
    S().hasKey = !sdkKey.empty();
    AdsJournal().Record("MaxSdk", "SetSdkKey", {{"hasSdkKey", S().hasKey}});
}

void MaxSdk::InitializeSdk() {
    AdsJournal().Record("MaxSdk", "InitializeSdk", {{"hasSdkKey", S().hasKey}});
    if (S().initRequested) return;
    // Set before the key is checked, so the first call settles the matter: after a start without a
    // key, giving one and calling again does nothing until Reset.
    S().initRequested = true;
    if (!S().hasKey) {
        engine::Debug::LogWarning("[MaxSdk stand-in] no SDK key was given; the SDK does not start");
        return;
    }
    const Json& section = Section();
    // No answer is queued, so the SDK stays uninitialised and full-screen loads keep being
    // ignored.
    if (SectionFlag(section, "sdkNeverInitializes", false)) return;
    Post(SectionNumber(section, "sdkInitDelaySeconds", 0), [] {
        // Set before the event, so a handler of the start can load ads straight away.
        S().initialized = true;
        AdsJournal().Record("MaxSdk", "OnSdkInitialized");
        E().onInit.Invoke();
    });
}

bool MaxSdk::IsInitialized() { return S().initialized; }
engine::Event<>& MaxSdk::OnSdkInitializedEvent() { return E().onInit; }

// Kept for HasUserConsent and written to the journal; loads and shows here do not depend on it.
void MaxSdk::SetHasUserConsent(bool value) {
    S().consent = value;
    AdsJournal().Record("MaxSdk", "SetHasUserConsent", {{"value", value}});
}
void MaxSdk::SetIsAgeRestrictedUser(bool value) {
    S().ageRestricted = value;
    AdsJournal().Record("MaxSdk", "SetIsAgeRestrictedUser", {{"value", value}});
}
void MaxSdk::SetDoNotSell(bool value) {
    S().doNotSell = value;
    AdsJournal().Record("MaxSdk", "SetDoNotSell", {{"value", value}});
}
void MaxSdk::SetVerboseLogging(bool value) {
    S().verbose = value;
    AdsJournal().Record("MaxSdk", "SetVerboseLogging", {{"value", value}});
}
void MaxSdk::ShowMediationDebugger() { AdsJournal().Record("MaxSdk", "ShowMediationDebugger"); }

MaxFullscreenEvents& MaxSdk::Interstitial() { return E().interstitial; }
MaxFullscreenEvents& MaxSdk::Rewarded() { return E().rewarded; }
MaxViewEvents& MaxSdk::Banner() { return E().banner; }
MaxViewEvents& MaxSdk::MRec() { return E().mrec; }

void MaxSdk::LoadInterstitial(const std::string& adUnitId) { Load(Kind::Interstitial, adUnitId); }
bool MaxSdk::IsInterstitialReady(const std::string& adUnitId) {
    // Uses find and not indexing, so that asking about an unknown unit does not add an empty one
    // to the map.
    auto it = S().interstitials.find(adUnitId);
    return it != S().interstitials.end() && it->second.ready;
}
void MaxSdk::ShowInterstitial(const std::string& adUnitId, const std::string& placement) {
    Show(Kind::Interstitial, adUnitId, placement);
}
void MaxSdk::SetInterstitialLocalExtraParameter(const std::string& adUnitId, const std::string& key, Json value) {
    SetExtra(S().interstitials[adUnitId].extras, "interstitial", key, std::move(value));
}

void MaxSdk::LoadRewardedAd(const std::string& adUnitId) { Load(Kind::Rewarded, adUnitId); }
bool MaxSdk::IsRewardedAdReady(const std::string& adUnitId) {
    auto it = S().rewardeds.find(adUnitId);
    return it != S().rewardeds.end() && it->second.ready;
}
void MaxSdk::ShowRewardedAd(const std::string& adUnitId, const std::string& placement) {
    Show(Kind::Rewarded, adUnitId, placement);
}
void MaxSdk::SetRewardedAdLocalExtraParameter(const std::string& adUnitId, const std::string& key, Json value) {
    SetExtra(S().rewardeds[adUnitId].extras, "rewarded", key, std::move(value));
}

void MaxSdk::CreateBanner(const std::string& adUnitId, MaxBannerPosition position) {
    CreateView(S().banners, E().banner, "banner", adUnitId, position);
}
void MaxSdk::ShowBanner(const std::string& adUnitId) {
    ViewUnit& u = S().banners[adUnitId];
    // A show before the load has answered is not remembered: showing becomes false, and the caller
    // has to show again after OnAdLoadedEvent.
    const bool shows = u.created && u.loaded;
    AdsJournal().Record("MaxSdk", "ShowBanner", {{"shown", shows}});
    u.showing = shows;
}
void MaxSdk::HideBanner(const std::string& adUnitId) {
    AdsJournal().Record("MaxSdk", "HideBanner", Json::object());
    S().banners[adUnitId].showing = false;
}
void MaxSdk::DestroyBanner(const std::string& adUnitId) {
    AdsJournal().Record("MaxSdk", "DestroyBanner", Json::object());
    // The fresh unit also loses its colour and extra parameters, and it clears created, which a
    // pending load answer checks before it raises an event.
    S().banners[adUnitId] = ViewUnit{};
}
void MaxSdk::SetBannerBackgroundColor(const std::string& adUnitId, const std::string& colour) {
    AdsJournal().Record("MaxSdk", "SetBannerBackgroundColor", {{"colour", colour}});
    S().banners[adUnitId].colour = colour;
}
void MaxSdk::SetBannerLocalExtraParameter(const std::string& adUnitId, const std::string& key, Json value) {
    SetExtra(S().banners[adUnitId].extras, "banner", key, std::move(value));
}
bool MaxSdk::IsBannerShowing(const std::string& adUnitId) {
    auto it = S().banners.find(adUnitId);
    return it != S().banners.end() && it->second.showing;
}

void MaxSdk::CreateMRec(const std::string& adUnitId, MaxBannerPosition position) {
    CreateView(S().mrecs, E().mrec, "mrec", adUnitId, position);
}
void MaxSdk::LoadMRec(const std::string& adUnitId) {
    // Loading again keeps the position; a unit that was not created before gets the default, the
    // bottom. The load runs through CreateView, so the journal shows it as Create.mrec.
    const MaxBannerPosition position = S().mrecs[adUnitId].position;
    CreateView(S().mrecs, E().mrec, "mrec", adUnitId, position);
}
void MaxSdk::ShowMRec(const std::string& adUnitId) {
    AdsJournal().Record("MaxSdk", "ShowMRec", Json::object());
    S().mrecs[adUnitId].showing = true;
}
void MaxSdk::HideMRec(const std::string& adUnitId) {
    AdsJournal().Record("MaxSdk", "HideMRec", Json::object());
    S().mrecs[adUnitId].showing = false;
}

// Medium rectangles have no branch here, so "mrec" gives null like an unknown format. A key that
// was not set gives null too, so the caller cannot tell these cases apart.
Json MaxSdk::LocalExtraParameter(const std::string& format, const std::string& adUnitId, const std::string& key) {
    const std::map<std::string, Json>* extras = nullptr;
    if (format == "interstitial") extras = &S().interstitials[adUnitId].extras;
    else if (format == "rewarded") extras = &S().rewardeds[adUnitId].extras;
    else if (format == "banner") extras = &S().banners[adUnitId].extras;
    if (!extras) return nullptr;
    auto it = extras->find(key);
    return it == extras->end() ? Json() : it->second;
}

bool MaxSdk::HasUserConsent() { return S().consent; }
bool MaxSdk::IsShowingFullscreenAd() { return S().showing; }
// A format without an accepted load, or an unknown name, gives 0.
int MaxSdk::LoadCount(const std::string& format) {
    auto it = S().loads.find(format);
    return it == S().loads.end() ? 0 : it->second;
}

void MaxSdk::Reset() {
    // Read before the state is replaced, because a new State starts at generation 0. If it was 2
    // with an answer queued, it becomes 3 and that answer is dropped; back at 0, answers from the
    // first run could match again.
    const int generation = S().generation + 1;
    S() = State{};
    S().generation = generation;
    Events& e = E();
    e.onInit.Clear();
    // The events are cleared by name, so one added to MaxFullscreenEvents or MaxViewEvents needs
    // its line in these loops, or its subscribers would outlive a Reset.
    for (MaxFullscreenEvents* f : {&e.interstitial, &e.rewarded}) {
        f->OnAdLoadedEvent.Clear();
        f->OnAdLoadFailedEvent.Clear();
        f->OnAdDisplayedEvent.Clear();
        f->OnAdDisplayFailedEvent.Clear();
        f->OnAdHiddenEvent.Clear();
        f->OnAdClickedEvent.Clear();
        f->OnAdRevenuePaidEvent.Clear();
        f->OnAdReceivedRewardEvent.Clear();
    }
    for (MaxViewEvents* v : {&e.banner, &e.mrec}) {
        v->OnAdLoadedEvent.Clear();
        v->OnAdLoadFailedEvent.Clear();
        v->OnAdClickedEvent.Clear();
        v->OnAdRevenuePaidEvent.Clear();
        v->OnAdExpandedEvent.Clear();
        v->OnAdCollapsedEvent.Clear();
    }
}

}  // namespace platform::ads
