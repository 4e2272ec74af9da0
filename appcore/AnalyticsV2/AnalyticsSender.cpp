/*
 * Sets up analytics on first use and hands out one delegator per kind of event. Each delegator
 * accessor runs Init, which loads the settings, builds the delegators, starts GameAnalytics, tries
 * the first-open event and tags the player by first-seen version. All of this works on one shared
 * state, which also holds the user properties; those may be stored before Init. What must outlast
 * a run, the sent marks and the first version, is kept in the player preferences, so Reset does
 * not clear it.
 */
#include "appcore/AnalyticsV2/AnalyticsSender.h"

#include <algorithm>
#include <memory>

#include "appcore/AnalyticsV2/AdjustEventSettings.h"
#include "appcore/AnalyticsV2/DebugLogger.h"
#include "engine/core/Application.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/PlayerPrefs.h"

namespace Korvane::Core::AnalyticsV2 {

namespace {

// A set of named values in insertion order; storing a name again replaces its value in place.
template <class TParam>
class PropertySet {
public:
    // The value type is taken from the parameter type, so one template serves texts, whole numbers
    // and doubles.
    void Set(const std::string& key, decltype(TParam::Value) value) {
        const auto it = Find(key);
        if (it != list_.end()) {
            it->Value = std::move(value);
        } else {
            list_.emplace_back(key, std::move(value));
        }
    }
    // Removing an unknown name does nothing. A name removed and then set again goes to the end:
    // with a, b stored, Remove(a) and Set(a) leave b, a.
    void Remove(const std::string& key) {
        const auto it = Find(key);
        if (it != list_.end()) list_.erase(it);
    }
    void Clear() { list_.clear(); }
    const std::vector<TParam>& List() const { return list_; }

private:
    typename std::vector<TParam>::iterator Find(const std::string& key) {
        return std::find_if(list_.begin(), list_.end(), [&](const TParam& p) { return p.Name == key; });
    }
    std::vector<TParam> list_;
};

// The delegator slots are null before the first Init and after Reset. The property sets do not
// depend on isInited, and Init leaves them as they are.
struct State {
    bool isInited = false;
    // Empty both before loading and after a failed load; Settings() returns null in either case.
    std::optional<AnalyticsV2Settings> settings;

    std::unique_ptr<Delegator::StageEventDelegator> stage;
    std::unique_ptr<Delegator::InterstitialEventDelegator> interstitial;
    std::unique_ptr<Delegator::RewardedEventDelegator> rewarded;
    std::unique_ptr<Delegator::BannerEventDelegator> banner;
    std::unique_ptr<Delegator::NativeAdEventDelegator> nativeAd;
    std::unique_ptr<Delegator::ResourceEventDelegator> resource;
    std::unique_ptr<Delegator::FunnelEventDelegator> funnel;
    std::unique_ptr<Delegator::CustomEventDelegator> custom;
    std::unique_ptr<Delegator::DesignEventDelegator> design;
    std::unique_ptr<Delegator::MobileNotificationEventDelegate> notification;

    PropertySet<CustomEventStringParam> stringProps;
    PropertySet<CustomEventLongParam> longProps;
    PropertySet<CustomEventDoubleParam> doubleProps;
};

// Built on the first call, so code that runs during static initialisation elsewhere still finds it
// ready.
State& S() {
    static State s;
    return s;
}

// Releases what the slot holds, then puts a fresh, initialised delegator in it.
template <class T>
void Renew(std::unique_ptr<T>& slot) {
    // The old delegator is destroyed only by the assignment below, after the new one has been
    // constructed, so clean-up that must come first belongs in Release.
    if (slot) slot->Release();
    slot = std::make_unique<T>();
    slot->Init();
}

}  // namespace

// Code run from here may read Settings(), which does not call Init, but must not use a delegator
// accessor: isInited is still false, so that would start Init over.
void AnalyticsSender::Init() {
    State& s = S();
    if (s.isInited) return;

    // Must come before the delegators: StageEventDelegator::TryAddFunnel reads Settings(), and
    // while that is null it adds the funnel even if the asset turns it off.
    LoadSettings();

    Renew(s.stage);
    Renew(s.interstitial);
    Renew(s.rewarded);
    Renew(s.banner);
    Renew(s.nativeAd);
    Renew(s.resource);
    Renew(s.funnel);
    Renew(s.custom);
    Renew(s.design);
    Renew(s.notification);

    // GameAnalytics expects the build to be configured before it is initialised, so this stays
    // ahead of the next call.
    platform::analytics::GameAnalytics::UseBuildFromApplicationSettings(engine::Application::version());
    platform::analytics::GameAnalytics::Initialize();
    platform::analytics::GameAnalytics::SubscribeAdImpressions();

    SendFirstOpenEvent();
    ApplyFirstSeenVersion();

    // Until this is set OnAttributionStarted does nothing, and accessors do not yet treat the
    // delegators as ready.
    s.isInited = true;
}

void AnalyticsSender::LoadSettings() {
    State& s = S();
    if (s.settings) {
        engine::Debug::Log("<color=#ff8855>[AnalyticsV2.Sender.LoadSettings]</color> already loaded.");
        return;
    }
    s.settings = AnalyticsV2Settings::Load();
    if (!s.settings) {
        // A failure is only logged. Init carries on with empty settings, so whoever reads
        // Settings() needs a fallback for null.
        engine::Debug::LogError("[AnalyticsV2.Sender.LoadSettings] 셋팅 파일을 로드하지 못했습니다.");
    } else {
        engine::Debug::Log("<color=#ff8855>[AnalyticsV2.Sender.LoadSettings]</color> 셋팅 파일 로드에 성공했습니다.");
    }
}

// A failed lookup becomes nullopt. A token that is found but empty is passed on, and
// SendFirstOpenEvent stops it.
std::optional<std::string> AnalyticsSender::DefaultFirstOpenToken() {
    std::string token;
    if (!AdjustEventSettings::TryGetFirstOpenEventToken(AdjustEventSettings::EFirstOpenStyle::App, token))
        return std::nullopt;
    return token;
}

// Tried from Init and again from OnAttributionStarted; the preference check below keeps an event
// already taken from going out twice.
void AnalyticsSender::SendFirstOpenEvent() {
    // The facade may be set up before start-up has started the attribution service (the consent
    // step reports through it from the app's creation on); the event then waits for
    // OnAttributionStarted rather than being dropped.
    if (!platform::analytics::IsReady(platform::analytics::Service::Adjust)) return;
    std::optional<std::string> token;
    // Calling an empty std::function throws, so an unset FirstOpenToken is treated as having no
    // token.
    if (FirstOpenToken) token = FirstOpenToken();
    // Once per install per token: the token text itself is the preference key, set only when
    // the service took the event.
    if (!token || token->empty() || engine::PlayerPrefs::GetInt(*token, 0) == 1) return;
    DebugLogger::Log("Sender", "SendFirstOpenEvent", "token: " + *token);
    // If the service refuses the event the preference stays unset, and the next call tries again.
    if (platform::analytics::Adjust::TrackEvent(*token)) engine::PlayerPrefs::SetInt(*token, 1);
}

void AnalyticsSender::OnAttributionStarted() {
    if (S().isInited) SendFirstOpenEvent();
}

void AnalyticsSender::ApplyFirstSeenVersion() {
    // "NEW" for as long as the device runs the version it first ran, "OLD" after any update.
    const std::string& current = engine::Application::version();
    // On the first run nothing is stored, so the default makes both versions equal. For example,
    // 1.0 is stored and gives "NEW"; after an update to 1.1 the stored 1.0 differs and gives
    // "OLD".
    const std::string firstSeen = engine::PlayerPrefs::GetString(CURRENT_VERSION_KEY, current);
    if (firstSeen == current) {
        platform::analytics::GameAnalytics::SetCustomDimension01("NEW");
        engine::PlayerPrefs::SetString(CURRENT_VERSION_KEY, current);
    } else {
        // The stored version is left alone here; overwriting it would turn the player back to
        // "NEW" on the next run.
        platform::analytics::GameAnalytics::SetCustomDimension01("OLD");
    }
}

bool AnalyticsSender::IsInited() { return S().isInited; }

// The pointer leads into the shared state and dies with Reset, so read it afresh instead of
// keeping it.
const AnalyticsV2Settings* AnalyticsSender::Settings() {
    const State& s = S();
    return s.settings ? &*s.settings : nullptr;
}

// Init fills each slot before it sets isInited, so the dereference holds here and in the accessors
// below. The state owns the delegator and Reset destroys it, so callers should not keep the
// reference across a Reset.
Delegator::StageEventDelegator& AnalyticsSender::StageEvent() {
    Init();
    return *S().stage;
}
Delegator::InterstitialEventDelegator& AnalyticsSender::AdsInterstitialEvent() {
    Init();
    return *S().interstitial;
}
Delegator::RewardedEventDelegator& AnalyticsSender::AdsRewardedVideoEvent() {
    Init();
    return *S().rewarded;
}
Delegator::BannerEventDelegator& AnalyticsSender::AdsBannerEvent() {
    Init();
    return *S().banner;
}
Delegator::NativeAdEventDelegator& AnalyticsSender::NativeAdEvent() {
    Init();
    return *S().nativeAd;
}
Delegator::ResourceEventDelegator& AnalyticsSender::ResourceEvent() {
    Init();
    return *S().resource;
}
Delegator::FunnelEventDelegator& AnalyticsSender::FunnelEvent() {
    Init();
    return *S().funnel;
}
Delegator::CustomEventDelegator& AnalyticsSender::CustomEvent() {
    Init();
    return *S().custom;
}
Delegator::DesignEventDelegator& AnalyticsSender::DesignEvent() {
    Init();
    return *S().design;
}
Delegator::MobileNotificationEventDelegate& AnalyticsSender::MobileNotificationEvent() {
    Init();
    return *S().notification;
}

// The three sets are independent: storing "level" as the text "three" and as the number 3 keeps
// both entries.
void AnalyticsSender::AddUserProperty(const std::string& key, const std::string& value) {
    S().stringProps.Set(key, value);
}
void AnalyticsSender::AddUserProperty(const std::string& key, int64_t value) { S().longProps.Set(key, value); }
void AnalyticsSender::AddUserProperty(const std::string& key, double value) { S().doubleProps.Set(key, value); }
void AnalyticsSender::RemoveUserProperty(const std::string& key, const std::string&) { S().stringProps.Remove(key); }
void AnalyticsSender::RemoveUserProperty(const std::string& key, int64_t) { S().longProps.Remove(key); }
void AnalyticsSender::RemoveUserProperty(const std::string& key, double) { S().doubleProps.Remove(key); }

// Names are not compared across the sets, so a key stored as both text and whole number is
// appended twice.
void AnalyticsSender::TryAppendUserPropertiesToFBParam(std::vector<platform::analytics::FirebaseParameter>* fbParams) {
    if (!fbParams) return;
    const State& s = S();
    for (const auto& p : s.stringProps.List()) fbParams->emplace_back(p.Name, p.Value);
    for (const auto& p : s.longProps.List()) fbParams->emplace_back(p.Name, p.Value);
    for (const auto& p : s.doubleProps.List()) fbParams->emplace_back(p.Name, p.Value);
}

// Later writes replace earlier ones, so a text beats a whole number and a whole number beats a
// double of the same name. With "level" stored as 2.5, 3 and "three", dest ends up with "three",
// at the position the first write gave it. Entries already in dest under the same name are
// overwritten too.
void AnalyticsSender::TryAppendUserPropertiesTo(nlohmann::ordered_map<std::string, std::string>& dest) {
    const State& s = S();
    for (const auto& p : s.doubleProps.List()) dest[p.Name] = engine::ToString(p.Value);
    for (const auto& p : s.longProps.List()) dest[p.Name] = engine::ToString(p.Value);
    for (const auto& p : s.stringProps.List()) dest[p.Name] = p.Value;
}

// A name that was never stored reads as 0 and counts as not sent. SendFirstOpenEvent keeps its
// mark in the same way under the token text, so an event name equal to a token would share that
// mark.
bool AnalyticsSender::IsSendedEvent(const std::string& eventName) {
    return engine::PlayerPrefs::GetInt(eventName, 0) == 1;
}
void AnalyticsSender::SetSendedEvent(const std::string& eventName) { engine::PlayerPrefs::SetInt(eventName, 1); }

void AnalyticsSender::OnApplicationPause(bool pauseStatus, const std::string& placement) {
    if (pauseStatus) {
        platform::analytics::GameAnalytics::PauseTimer(placement);
    } else {
        platform::analytics::GameAnalytics::ResumeTimer(placement);
    }
}

// The preferences stay, so a first-open event already taken is not sent again by the next Init,
// and the first-seen version is kept. A swapped FirstOpenToken also stays in place.
void AnalyticsSender::Reset() {
    State& s = S();
    auto release = [](auto& slot) {
        if (slot) slot->Release();
        slot.reset();
    };
    release(s.stage);
    release(s.interstitial);
    release(s.rewarded);
    release(s.banner);
    release(s.nativeAd);
    release(s.resource);
    release(s.funnel);
    release(s.custom);
    release(s.design);
    release(s.notification);
    // Cleared after the delegators, so their Release can still read Settings().
    s.settings.reset();
    AdjustEventSettings::Release();
    s.isInited = false;
    s.stringProps.Clear();
    s.longProps.Clear();
    s.doubleProps.Clear();
}

}  // namespace Korvane::Core::AnalyticsV2
