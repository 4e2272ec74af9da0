#pragma once
// Stand-in for the attribution SDK's ad-revenue record and its track call. The record goes to
// the attribution service of the analytics stand-in (journalled while the service is started,
// dropped otherwise, like every attribution event).
#include <string>

namespace platform::attribution {

class AdjustAdRevenue {
public:
    explicit AdjustAdRevenue(std::string source) : source(std::move(source)) {}

    void setRevenue(double amount, const std::string& currencyCode) {
        revenue = amount;
        currency = currencyCode;
    }
    void setAdRevenueNetwork(const std::string& value) { network = value; }
    void setAdRevenueUnit(const std::string& value) { unit = value; }
    void setAdRevenuePlacement(const std::string& value) { placement = value; }

    // True when the attribution service took it.
    static bool trackAdRevenue(const AdjustAdRevenue& record);

    std::string source;
    double revenue = 0;
    std::string currency;
    std::string network;
    std::string unit;
    std::string placement;  // journalled only when set
};

}  // namespace platform::attribution
