#pragma once
// The one way into analytics: a delegator per event kind, each passing its reports to the
// services that take that kind. The first accessor call (or start-up's analytics step) sets
// everything up, once per process. Analytics never fails its caller: a service that is not
// ready drops the event.

#include <cstdint>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "appcore/AnalyticsV2/AnalyticsTypes.h"
#include "appcore/AnalyticsV2/AnalyticsV2Settings.h"
#include "appcore/AnalyticsV2/Delegator/Delegators.h"
#include "platform/analytics/AnalyticsPlatform.h"

namespace Korvane::Core::AnalyticsV2 {

class AnalyticsSender {
public:
    static constexpr const char* ASSET_FILE_NAME = "AnalyticsV2Settings";
    static constexpr const char* ADS_SDK_NAME = "applovin";
    // Preference text holding the first app version this device ran.
    static constexpr const char* CURRENT_VERSION_KEY = "C_V";

    // Settings, delegators, the GameAnalytics start, the first-open event and the first-seen
    // version. Does nothing once done.
    static void Init();
    static bool IsInited();
    // The settings asset; null when it could not be loaded (or before Init).
    static const AnalyticsV2Settings* Settings();

    // Each calls Init first.
    static Delegator::StageEventDelegator& StageEvent();
    static Delegator::InterstitialEventDelegator& AdsInterstitialEvent();
    static Delegator::RewardedEventDelegator& AdsRewardedVideoEvent();
    static Delegator::BannerEventDelegator& AdsBannerEvent();
    static Delegator::NativeAdEventDelegator& NativeAdEvent();
    static Delegator::ResourceEventDelegator& ResourceEvent();
    static Delegator::FunnelEventDelegator& FunnelEvent();
    static Delegator::CustomEventDelegator& CustomEvent();
    static Delegator::DesignEventDelegator& DesignEvent();
    static Delegator::MobileNotificationEventDelegate& MobileNotificationEvent();

    // User properties, one set per value kind; a key stored again replaces its value in place.
    static void AddUserProperty(const std::string& key, const std::string& value);
    static void AddUserProperty(const std::string& key, int64_t value);
    static void AddUserProperty(const std::string& key, double value);
    static void AddUserProperty(const std::string& key, int32_t value) { AddUserProperty(key, int64_t{value}); }
    // Removes key from the set of the value's kind only (the value itself is not used).
    static void RemoveUserProperty(const std::string& key, const std::string& value);
    static void RemoveUserProperty(const std::string& key, int64_t value);
    static void RemoveUserProperty(const std::string& key, double value);
    static void RemoveUserProperty(const std::string& key, int32_t value) { RemoveUserProperty(key, int64_t{value}); }
    // Appends every property: texts, then whole numbers, then doubles, each in insertion order.
    // A null list gets nothing.
    static void TryAppendUserPropertiesToFBParam(std::vector<platform::analytics::FirebaseParameter>* fbParams);
    // Writes every property as name -> default value text: doubles, then whole numbers, then texts.
    static void TryAppendUserPropertiesTo(nlohmann::ordered_map<std::string, std::string>& dest);

    // The preference integer named eventName is 1.
    static bool IsSendedEvent(const std::string& eventName);
    static void SetSendedEvent(const std::string& eventName);

    // Pauses (true) or resumes (false) the GameAnalytics timer kept under placement.
    static void OnApplicationPause(bool pauseStatus, const std::string& placement);

    // The attribution first-open token (style App): by default the attribution event settings'
    // entry. Tests may swap it; unset means no token, so no first-open event.
    static std::optional<std::string> DefaultFirstOpenToken();
    static inline std::function<std::optional<std::string>()> FirstOpenToken = &DefaultFirstOpenToken;

    // Start-up calls this once the attribution service has started: the first-open event goes
    // out then when Init ran before (Init sends it itself when the service is already up).
    static void OnAttributionStarted();

    // Back to the state before the first Init: delegators, settings, user properties (tests).
    static void Reset();

private:
    static void LoadSettings();
    static void SendFirstOpenEvent();
    static void ApplyFirstSeenVersion();
};

}  // namespace Korvane::Core::AnalyticsV2
