/*
 * Sends a funnel step as one GameAnalytics design event; the id is built once, so the log line and
 * the event carry the same text.
 */
#include "appcore/AnalyticsV2/Handlers/FunnelEventHandler_GameAnalytics.h"

#include "engine/core/Log.h"
#include "platform/analytics/AnalyticsPlatform.h"

namespace Korvane::Core::AnalyticsV2::Handlers {

void FunnelEventHandler_GameAnalytics::SendFunnelEvent(EFunnelCategory category, EFunnelAction action,
                                                       const std::string& eventLog) {
    // The category leads, the action closes: Normal:<step>:Start.
    const std::string eventId = ToString(category) + ":" + eventLog + ":" + ToString(action);
    engine::Debug::Log("[Korvane.AnalyticsV2.Funnel.GameAnalytics.SendFunnelEvent] " + eventId);
    // GameAnalytics splits ids at colons, so a colon inside eventLog adds a level.
    platform::analytics::GameAnalytics::NewDesignEvent(eventId);
}

}  // namespace Korvane::Core::AnalyticsV2::Handlers
