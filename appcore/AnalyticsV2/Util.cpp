/*
 * Builds one shared map from ad impression count to attribution token out of the AdjustEvents
 * asset and hands out a reference to it, so a reference taken earlier sees the table emptied by
 * Reset.
 */
#include "appcore/AnalyticsV2/Util.h"

#include "appcore/Core/AdjustEvents.h"

namespace Korvane::Core::AnalyticsV2 {

namespace {
std::map<int32_t, std::string>& Table() {
    static std::map<int32_t, std::string> table;
    return table;
}
}  // namespace

const std::map<int32_t, std::string>& Util::ImpressionTokenSet() {
    auto& table = Table();
    // Emptiness is the only mark of "not built yet". The strings are copies, so
    // AdjustEvents::Release leaves a built table unchanged.
    if (!table.empty()) return table;
    const AdjustEvents* e = AdjustEvents::singleton();
    if (!e) return table;
    table = {{1, e->ad_impression_1},   {3, e->ad_impression_3},   {5, e->ad_impression_5},
             {10, e->ad_impression_10}, {20, e->ad_impression_20}, {30, e->ad_impression_30},
             {40, e->ad_impression_40}, {50, e->ad_impression_50}, {60, e->ad_impression_60},
             {70, e->ad_impression_70}, {80, e->ad_impression_80}, {90, e->ad_impression_90},
             {100, e->ad_impression_100}};
    return table;
}

void Util::Reset() { Table().clear(); }

}  // namespace Korvane::Core::AnalyticsV2
