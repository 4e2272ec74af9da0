/*
 * Passes each resource flow straight to the GameAnalytics SDK, with the flow type telling earned
 * from spent.
 */
#include "appcore/AnalyticsV2/Handlers/ResourceEventHandler_GameAnalytics.h"

#include "platform/analytics/AnalyticsPlatform.h"

namespace Korvane::Core::AnalyticsV2::Handlers {

namespace ga = platform::analytics::GameAnalytics;

void ResourceEventHandler_GameAnalytics::Source(const std::string& currency, int32_t amount,
                                                const std::string& placement, const std::string& itemId) {
    // A float holds whole numbers exactly up to 16,777,216; beyond that an amount may be rounded,
    // so 16,777,217 arrives as 16,777,216.
    ga::NewResourceEvent(ga::ResourceFlowType::Source, currency, static_cast<float>(amount), placement, itemId);
}
void ResourceEventHandler_GameAnalytics::Sink(const std::string& currency, int32_t amount,
                                              const std::string& placement, const std::string& itemId) {
    // The amount is not negated; the flow type alone marks it as spent.
    ga::NewResourceEvent(ga::ResourceFlowType::Sink, currency, static_cast<float>(amount), placement, itemId);
}

}  // namespace Korvane::Core::AnalyticsV2::Handlers
