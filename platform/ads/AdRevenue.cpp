/*
 * Turns an ad-revenue record into one event for the Adjust service and returns what Send reports.
 * Fields go out as they stand, so a record without setRevenue carries 0 and an empty currency.
 */
#include "platform/ads/AdRevenue.h"

#include "platform/analytics/AnalyticsPlatform.h"

namespace platform::attribution {

bool AdjustAdRevenue::trackAdRevenue(const AdjustAdRevenue& record) {
    nlohmann::ordered_json params{{"source", record.source},
                                  {"revenue", record.revenue},
                                  {"currency", record.currency},
                                  {"adRevenueNetwork", record.network},
                                  {"adRevenueUnit", record.unit}};
    if (!record.placement.empty()) params["adRevenuePlacement"] = record.placement;
    return analytics::Send(analytics::Service::Adjust, "trackAdRevenue", std::move(params));
}

}  // namespace platform::attribution
