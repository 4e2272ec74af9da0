/*
 * Turns a notification step into one Firebase event, with a debug line before it.
 */
#include "appcore/AnalyticsV2/Handlers/MobileNotificationEventHandler_Firebase.h"

#include "appcore/AnalyticsV2/DebugLogger.h"
#include "appcore/AnalyticsV2/Handlers/FirebaseHelper.h"

namespace Korvane::Core::AnalyticsV2::Handlers {

void MobileNotificationEventHandler_Firebase::Send(const std::string& action, const std::string& placement) {
    // Checked before anything is built, so a call made while Firebase is not ready leaves neither
    // a log line nor an event.
    if (!FirebaseHelper::IsReady()) return;
    DebugLogger::Log("MobileNotificationEventHandler_Firebase", "Send",
                     "action: " + action + ",  placement: " + placement);
    using K = EFirebaseParamKey;
    FirebaseParameters p;
    p.emplace_back(ToString(K::action), action);
    p.emplace_back(ToString(K::placement), placement);
    FirebaseHelper::Log("notification", std::move(p));
}

}  // namespace Korvane::Core::AnalyticsV2::Handlers
