#include "platform/ads/AdRevenue.h"

#include "platform/analytics/AnalyticsPlatform.h"

namespace platform::attribution {

bool AdjustAdRevenue::trackAdRevenue(const AdjustAdRevenue& record) {
    return analytics::Send(analytics::Service::Adjust, "trackAdRevenue",
                           {{"source", record.source},
                            {"revenue", record.revenue},
                            {"currency", record.currency},
                            {"adRevenueNetwork", record.network},
                            {"adRevenueUnit", record.unit}});
}

}  // namespace platform::attribution
