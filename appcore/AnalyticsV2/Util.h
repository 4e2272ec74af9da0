#pragma once
// Tables over the older attribution token asset (AdjustEvents).
#include <cstdint>
#include <map>
#include <string>

namespace Korvane::Core::AnalyticsV2 {

class Util {
public:
    // Impression count (1, 3, 5, 10, 20, ... 100) to the AdjustEvents token of that count, in
    // ascending count order. Built from the asset on the first use; empty, and built again on a
    // later use, while the asset is missing.
    static const std::map<int32_t, std::string>& ImpressionTokenSet();
    // Forgets the built table (tests).
    static void Reset();
};

}  // namespace Korvane::Core::AnalyticsV2
