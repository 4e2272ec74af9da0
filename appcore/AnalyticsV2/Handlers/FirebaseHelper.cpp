/*
 * Turns ad steps, failures and paid impressions into Firebase events, and holds the shared
 * behaviour of the Firebase ad handlers. A handler call first writes a debug line through a
 * virtual Log method, then goes to FirebaseHelper, which builds the parameters, adds the user
 * properties and logs the event. Step, failure and revenue events are dropped while Firebase is
 * not initialised. The first-show flag is kept in PlayerPrefs under each handler's key; ordinary
 * steps and clicks read it, and Show clears it.
 */
#include "appcore/AnalyticsV2/Handlers/FirebaseHelper.h"

#include "appcore/AnalyticsV2/AnalyticsSender.h"
#include "appcore/AnalyticsV2/DebugLogger.h"
#include "appcore/Core/App.h"
#include "engine/core/Format.h"
#include "engine/core/PlayerPrefs.h"
#include "platform/analytics/Firebase.h"

namespace Korvane::Core::AnalyticsV2::Handlers {

// These texts are the event names Firebase receives, so changing one splits its data from what was
// collected before. The switch has no default, which lets compilers warn about a forgotten
// enumerator; the empty string after it covers values outside the enum.
const char* ToString(EFirebaseEvent v) {
    switch (v) {
        case EFirebaseEvent::ad_interstitial: return "ad_interstitial";
        case EFirebaseEvent::ad_rewarded: return "ad_rewarded";
        case EFirebaseEvent::ad_banner: return "ad_banner";
        case EFirebaseEvent::ad_impression_invalid: return "ad_impression_invalid";
        case EFirebaseEvent::ad_native: return "ad_native";
        case EFirebaseEvent::level_start: return "level_start";
        case EFirebaseEvent::level_end: return "level_end";
        case EFirebaseEvent::tutorial_complete: return "tutorial_complete";
        case EFirebaseEvent::earn_virtual_currency: return "earn_virtual_currency";
        case EFirebaseEvent::spend_virtual_currency: return "spend_virtual_currency";
    }
    return "";
}

// Gives the value of the action parameter, which tells apart steps sharing one event name: loading
// and clicking a banner are both "ad_banner", with "load" and "click" as the action.
const char* ToString(EFirebaseAction v) {
    switch (v) {
        case EFirebaseAction::load: return "load";
        case EFirebaseAction::fail_load: return "fail_load";
        case EFirebaseAction::loaded: return "loaded";
        case EFirebaseAction::prompt: return "prompt";
        case EFirebaseAction::start: return "start";
        case EFirebaseAction::fail_start: return "fail_start";
        case EFirebaseAction::show: return "show";
        case EFirebaseAction::fail_show: return "fail_show";
        case EFirebaseAction::complete: return "complete";
        case EFirebaseAction::fail_complete: return "fail_complete";
        case EFirebaseAction::click: return "click";
        case EFirebaseAction::revenue_paid: return "revenue_paid";
    }
    return "";
}

// Gives parameter names, not values; they must stay stable for the same reason as the event names.
const char* ToString(EFirebaseParamKey v) {
    switch (v) {
        case EFirebaseParamKey::action: return "action";
        case EFirebaseParamKey::placement: return "placement";
        case EFirebaseParamKey::is_first: return "is_first";
        case EFirebaseParamKey::world_id: return "world_id";
        case EFirebaseParamKey::stage_id: return "stage_id";
        case EFirebaseParamKey::stage_state: return "stage_state";
        case EFirebaseParamKey::fail: return "fail";
        case EFirebaseParamKey::success: return "success";
        case EFirebaseParamKey::timespent: return "timespent";
        case EFirebaseParamKey::virtual_currency_name: return "virtual_currency_name";
        case EFirebaseParamKey::item_name: return "item_name";
        case EFirebaseParamKey::value: return "value";
        case EFirebaseParamKey::fail_platform: return "fail_platform";
        case EFirebaseParamKey::fail_code: return "fail_code";
    }
    return "";
}

namespace {
using K = EFirebaseParamKey;
// Taking the enum type as its parameter selects the matching ToString overload and turns the
// literal into a std::string for the parameter list.
std::string Key(K k) { return ToString(k); }
}  // namespace

// --- helper ------------------------------------------------------------------------------
bool FirebaseHelper::IsReady() { return App::IsInitedFirebase(); }

// Takes the list by value because it adds the user properties before sending, so callers can move
// theirs in. It does not check readiness; callers must do that first.
void FirebaseHelper::Log(const std::string& eventName, FirebaseParameters parameters) {
    AnalyticsSender::TryAppendUserPropertiesToFBParam(&parameters);
    platform::analytics::Firebase::LogEvent(eventName, parameters);
}

void FirebaseHelper::SendEvent(EFirebaseEvent eventName, EFirebaseAction action, const std::string& placement,
                               bool isFirst) {
    if (!IsReady()) return;
    FirebaseParameters p;
    p.emplace_back(Key(K::action), std::string(ToString(action)));
    p.emplace_back(Key(K::placement), placement);
    // The flag travels as a 64-bit integer: 1 until the first show has been recorded, 0
    // afterwards.
    p.emplace_back(Key(K::is_first), int64_t{isFirst ? 1 : 0});
    Log(ToString(eventName), std::move(p));
}

void FirebaseHelper::SendFailEvent(EFirebaseEvent eventName, EFirebaseAction action, const std::string& placement,
                                   const ErrorInfo& errorInfo) {
    if (!IsReady()) return;
    FirebaseParameters p;
    p.emplace_back(Key(K::action), std::string(ToString(action)));
    p.emplace_back(Key(K::placement), placement);
    p.emplace_back(Key(K::fail_platform), std::string(ToString(errorInfo.ErrorFromType)));
    // The code is sent as text, so 3 arrives as "3". Failure events carry no is_first parameter.
    p.emplace_back(Key(K::fail_code), engine::ToString(errorInfo.ErrorCode));
    Log(ToString(eventName), std::move(p));
}

namespace {
// The impression parameters both revenue events start with.
FirebaseParameters ImpressionSource(const RevenuePaidInfo& info) {
    FirebaseParameters p;
    p.emplace_back("ad_platform", std::string(AnalyticsSender::ADS_SDK_NAME));
    p.emplace_back("ad_source", info.NetworkName);
    p.emplace_back("ad_unit_name", info.AdUnitId);
    p.emplace_back("ad_format", info.NetworkPlacement);
    return p;
}
}  // namespace

void FirebaseHelper::RevenuePaid(const RevenuePaidInfo& info) {
    if (!IsReady()) return;
    FirebaseParameters p = ImpressionSource(info);
    // The currency is fixed, so info.Revenue must already be in US dollars.
    p.emplace_back("currency", std::string("USD"));
    // The same amount goes out under two names: revenue of 0.01 gives value = 0.01 and revenue =
    // 0.01. Firebase reads value together with currency.
    p.emplace_back(Key(K::value), info.Revenue);
    p.emplace_back("revenue", info.Revenue);
    Log(platform::analytics::Firebase::kEventAdImpression, std::move(p));
}

// The caller must check IsReady first. This calls LogEvent directly, so no user properties are
// added, and the separate event name keeps these impressions out of the ordinary ad impression
// event.
void FirebaseHelper::SendInvalidUnitIdEvent(const RevenuePaidInfo& info, const std::string& adType) {
    FirebaseParameters p = ImpressionSource(info);
    p.emplace_back("ad_type", adType);
    p.emplace_back("currency", std::string("USD"));
    p.emplace_back(Key(K::value), info.Revenue);
    p.emplace_back("revenue", info.Revenue);
    platform::analytics::Firebase::LogEvent(ToString(EFirebaseEvent::ad_impression_invalid), p);
}

std::string HiddenAdUnit(const std::string& adUnitId) {
    // Keeps the last four characters: "abcdef12" becomes "***ef12". An id of four characters or
    // fewer becomes just "***", since its tail would be the whole id; the size test also keeps the
    // subtraction from wrapping below zero.
    return adUnitId.size() > 4 ? "***" + adUnitId.substr(adUnitId.size() - 4) : std::string("***");
}

std::string RevenueDebugText(const std::string& adUnitId, const RevenuePaidInfo& info) {
    // Prints the id passed in and the one inside info side by side, both masked, so a difference
    // in their endings shows up in the log.
    return engine::Format("adUnitId: {0},  revenue: {1},  networkName: {2},  adUnitId: {3},  placement: {4}",
                          HiddenAdUnit(adUnitId), info.Revenue, info.NetworkName, HiddenAdUnit(info.AdUnitId),
                          info.Placement);
}

// --- ad handlers ---------------------------------------------------------------------------
bool FirebaseAdsEventHandler::IsFirst() const { return engine::PlayerPrefs::GetInt(_firstShowKey, 1) == 1; }
// Stored as 1 or 0. IsFirst falls back to 1 when the key is missing, so a fresh install counts as
// first without any setup.
void FirebaseAdsEventHandler::SetIsFirst(bool value) const {
    engine::PlayerPrefs::SetInt(_firstShowKey, value ? 1 : 0);
}

// The default debug line prints the placement in full, which is why the banner handler overrides
// it to pass a masked one.
void FirebaseAdsEventHandler::LogStep(const char* operation, const std::string& placement, bool isFirst) {
    DebugLogger::Log(_className, operation, engine::Format("placement: {0},  isFirst: {1}", placement, isFirst));
}
void FirebaseAdsEventHandler::LogClick(const std::string& adUnitId) {
    DebugLogger::Log(_className, "Click", "adUnitId: " + HiddenAdUnit(adUnitId));
}
void FirebaseAdsEventHandler::LogFail(const char* operation, const std::string& placement,
                                      const ErrorInfo& errorInfo) {
    DebugLogger::Log(_className, operation,
                     engine::Format("placement: {0},  {1}:{2}:{3}", placement, errorInfo.ErrorCode,
                                    std::string(ToString(errorInfo.ErrorFromType)), errorInfo.ErrorStr));
}
void FirebaseAdsEventHandler::LogRevenue(const std::string& adUnitId, const RevenuePaidInfo& info) {
    DebugLogger::Log(_className, "RevenuePaid", RevenueDebugText(adUnitId, info));
}

// Reads the flag once, so the debug line and the event report the same value. The log call comes
// first and is made even when SendEvent then drops the event.
void FirebaseAdsEventHandler::Step(const char* operation, EFirebaseAction action, const std::string& placement) {
    const bool isFirst = IsFirst();
    LogStep(operation, placement, isFirst);
    FirebaseHelper::SendEvent(_event, action, placement, isFirst);
}
// Neither reads nor changes the first-show flag, so after a failed first show the next attempt
// still counts as first.
void FirebaseAdsEventHandler::Fail(const char* operation, EFirebaseAction action, const std::string& placement,
                                   const ErrorInfo& errorInfo) {
    LogFail(operation, placement, errorInfo);
    FirebaseHelper::SendFailEvent(_event, action, placement, errorInfo);
}

void FirebaseAdsEventHandler::Load(const std::string& placement) { Step("Load", EFirebaseAction::load, placement); }
void FirebaseAdsEventHandler::Loaded(const std::string& placement) {
    Step("Loaded", EFirebaseAction::loaded, placement);
}
void FirebaseAdsEventHandler::Prompt(const std::string& placement) {
    Step("Prompt", EFirebaseAction::prompt, placement);
}
void FirebaseAdsEventHandler::Start(const std::string& placement) { Step("Start", EFirebaseAction::start, placement); }
void FirebaseAdsEventHandler::Show(const std::string& placement) {
    Step("Show", EFirebaseAction::show, placement);
    // Must follow Step, so that the first show itself is still reported as first. With nothing
    // stored, Load and Show send is_first 1, then Complete and the next Load send 0.
    SetIsFirst(false);
}
void FirebaseAdsEventHandler::Complete(const std::string& placement) {
    Step("Complete", EFirebaseAction::complete, placement);
}
void FirebaseAdsEventHandler::Click(const std::string& adUnitId) {
    LogClick(adUnitId);
    // The ad unit id fills the placement parameter. Step is not used because it would log the id
    // through LogStep as a placement, where LogClick masks it.
    FirebaseHelper::SendEvent(_event, EFirebaseAction::click, adUnitId, IsFirst());
}
void FirebaseAdsEventHandler::FailedToLoad(const std::string& placement, const ErrorInfo& errorInfo) {
    Fail("FailedToLoad", EFirebaseAction::fail_load, placement, errorInfo);
}
void FirebaseAdsEventHandler::FailedToStart(const std::string& placement, const ErrorInfo& errorInfo) {
    Fail("FailedToStart", EFirebaseAction::fail_start, placement, errorInfo);
}
void FirebaseAdsEventHandler::FailedToShow(const std::string& placement, const ErrorInfo& errorInfo) {
    Fail("FailedToShow", EFirebaseAction::fail_show, placement, errorInfo);
}
void FirebaseAdsEventHandler::FailedToComplete(const std::string& placement, const ErrorInfo& errorInfo) {
    Fail("FailedToComplete", EFirebaseAction::fail_complete, placement, errorInfo);
}
void FirebaseAdsEventHandler::RevenuePaid(const std::string& adUnitId, const RevenuePaidInfo& info) {
    LogRevenue(adUnitId, info);
    // Revenue goes to the shared ad impression event and not to _event, so ad kinds using this
    // base report it under one name.
    FirebaseHelper::RevenuePaid(info);
}

}  // namespace Korvane::Core::AnalyticsV2::Handlers
