#pragma once
// The Firebase side of analytics: its event, action and parameter names, the ad events every
// Firebase ad handler sends, and what all Firebase handlers share (the ready check and the
// sending of a finished parameter list with the facade's user properties appended).

#include <cstdint>
#include <string>
#include <vector>

#include "appcore/AnalyticsV2/AnalyticsTypes.h"
#include "appcore/AnalyticsV2/Handlers/EventHandlers.h"
#include "platform/analytics/AnalyticsPlatform.h"

namespace Korvane::Core::AnalyticsV2::Handlers {

// The value names are the event, action and parameter names on the wire.
enum class EFirebaseEvent : int32_t {
    ad_interstitial = 0,
    ad_rewarded = 1,
    ad_banner = 2,
    ad_impression_invalid = 3,
    ad_native = 4,
    level_start = 5,
    level_end = 6,
    tutorial_complete = 7,
    earn_virtual_currency = 8,
    spend_virtual_currency = 9,
};
enum class EFirebaseAction : int32_t {
    load = 0,
    fail_load = 1,
    loaded = 2,
    prompt = 3,
    start = 4,
    fail_start = 5,
    show = 6,
    fail_show = 7,
    complete = 8,
    fail_complete = 9,
    click = 10,
    revenue_paid = 11,
};
enum class EFirebaseParamKey : int32_t {
    action = 0,
    placement = 1,
    is_first = 2,
    world_id = 3,
    stage_id = 4,
    stage_state = 5,
    fail = 6,
    success = 7,
    timespent = 8,
    virtual_currency_name = 9,
    item_name = 10,
    value = 11,
    fail_platform = 12,
    fail_code = 13,
};
const char* ToString(EFirebaseEvent v);
const char* ToString(EFirebaseAction v);
const char* ToString(EFirebaseParamKey v);

using FirebaseParameters = std::vector<platform::analytics::FirebaseParameter>;

class FirebaseHelper {
public:
    // Whether Firebase takes events now (the app's flag, set by its dependency check).
    static bool IsReady();
    // Appends the facade's user properties and logs the event.
    static void Log(const std::string& eventName, FirebaseParameters parameters);

    // "action", "placement", "is_first" (1 or 0).
    static void SendEvent(EFirebaseEvent eventName, EFirebaseAction action, const std::string& placement,
                          bool isFirst);
    // "action", "placement", "fail_platform" (the error source's name), "fail_code" (decimal text).
    static void SendFailEvent(EFirebaseEvent eventName, EFirebaseAction action, const std::string& placement,
                              const ErrorInfo& errorInfo);
    // The standard ad-impression event of a paid ad.
    static void RevenuePaid(const RevenuePaidInfo& info);
    // "ad_impression_invalid" of an ad whose unit id is not ours; adType is "interstitial" or
    // "reward_video". No user properties.
    static void SendInvalidUnitIdEvent(const RevenuePaidInfo& info, const std::string& adType);
};

// What the four Firebase ad handlers share: the event of their ad kind and its first-show flag,
// a preference integer that is 1 until the kind's first Show and 0 from then on for good (also
// when Firebase was not ready for that Show). The debug lines are the subclass's to write.
class FirebaseAdsEventHandler : public IAdsEventHandler {
public:
    FirebaseAdsEventHandler(const char* className, EFirebaseEvent event, const char* firstShowKey)
        : _className(className), _event(event), _firstShowKey(firstShowKey) {}

    bool IsFirst() const;
    void SetIsFirst(bool value) const;
    const char* ClassName() const { return _className; }

    void Load(const std::string& placement) override;
    void FailedToLoad(const std::string& placement, const ErrorInfo& errorInfo) override;
    void Loaded(const std::string& placement) override;
    void Prompt(const std::string& placement) override;
    void Start(const std::string& placement) override;
    void FailedToStart(const std::string& placement, const ErrorInfo& errorInfo) override;
    void Show(const std::string& placement) override;
    void FailedToShow(const std::string& placement, const ErrorInfo& errorInfo) override;
    void Complete(const std::string& placement) override;
    void FailedToComplete(const std::string& placement, const ErrorInfo& errorInfo) override;
    void Click(const std::string& adUnitId) override;
    void RevenuePaid(const std::string& adUnitId, const RevenuePaidInfo& info) override;

protected:
    // The debug lines, through the analytics debug logger by default.
    virtual void LogStep(const char* operation, const std::string& placement, bool isFirst);
    virtual void LogClick(const std::string& adUnitId);
    virtual void LogFail(const char* operation, const std::string& placement, const ErrorInfo& errorInfo);
    virtual void LogRevenue(const std::string& adUnitId, const RevenuePaidInfo& info);

private:
    void Step(const char* operation, EFirebaseAction action, const std::string& placement);
    void Fail(const char* operation, EFirebaseAction action, const std::string& placement,
              const ErrorInfo& errorInfo);

    const char* _className;
    EFirebaseEvent _event;
    const char* _firstShowKey;
};

// Ad unit ids come from the build settings and are never logged whole: debug lines show "***"
// and the id's last four characters.
std::string HiddenAdUnit(const std::string& adUnitId);
// "adUnitId: {0},  revenue: {1},  networkName: {2},  adUnitId: {3},  placement: {4}", ids hidden.
std::string RevenueDebugText(const std::string& adUnitId, const RevenuePaidInfo& info);

}  // namespace Korvane::Core::AnalyticsV2::Handlers
