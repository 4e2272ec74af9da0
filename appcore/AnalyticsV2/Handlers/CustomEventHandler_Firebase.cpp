/*
 * Collects the three typed parameter lists into one Firebase list and logs it under the caller's
 * event name, provided Firebase is initialised.
 */
#include "appcore/AnalyticsV2/Handlers/CustomEventHandler_Firebase.h"

#include "appcore/AnalyticsV2/Handlers/FirebaseHelper.h"

namespace Korvane::Core::AnalyticsV2::Handlers {

void CustomEventHandler_Firebase::SendCustomEvent(const std::string& eventName,
                                                  const CustomEventStringParams* stringParams,
                                                  const CustomEventLongParams* longParams,
                                                  const CustomEventDoubleParams* doubleParams) {
    DebugLogger::Log(CLASS_NAME, "SendCustomEvent", "Begin.  eventName: " + eventName);
    // FirebaseHelper::Log does not check readiness, so the test has to come before it; the event
    // is dropped, not kept for later.
    if (!FirebaseHelper::IsReady()) {
        DebugLogger::Log(CLASS_NAME, "SendCustomEvent", "Stop. not inited firebase. eventName: " + eventName);
        return;
    }

    FirebaseParameters p;
    // An empty text is filtered out, while the null validators below accept every number, so a 0
    // is still sent. A repeated name stays as a second entry, since emplace_back replaces nothing.
    TryAppend<CustomEventStringParam, std::string>(
        stringParams, [](const std::string& v) { return !v.empty(); },
        [&](const CustomEventStringParam& e) { p.emplace_back(e.Name, e.Value); });
    TryAppend<CustomEventLongParam, int64_t>(
        longParams, nullptr, [&](const CustomEventLongParam& e) { p.emplace_back(e.Name, e.Value); });
    TryAppend<CustomEventDoubleParam, double>(
        doubleParams, nullptr, [&](const CustomEventDoubleParam& e) { p.emplace_back(e.Name, e.Value); });

    FirebaseHelper::Log(eventName, std::move(p));
    DebugLogger::Log(CLASS_NAME, "SendCustomEvent", "End");
}

}  // namespace Korvane::Core::AnalyticsV2::Handlers
