#pragma once
// The ads-for-apples quota's settings from the static "ShopExtensionData" sheet, read once at the
// first Instance() (static data must be loaded by then). A value that is not a number reads 0; a
// missing row logs an error and reads INT_MIN. The apples per video are only paid when their row
// holds a whole number above 0 (HasAmountOfAdsAppleProduct).
#include <memory>
#include <string_view>

#include "toolkit/Util/LogClassPrinter.h"

namespace Ashgrove::Shop {

class ShopExtensionDataHelper {
public:
    static ShopExtensionDataHelper& Instance();

    int LimitCountForAdsAppleProduct() const { return _limitCountForAdsAppleProduct; }
    // Read and kept; the quota refills at local midnight whatever these hold.
    int HourOfResetTimeForAdsAppleProduct() const { return _hourOfResetTimeForAdsAppleProduct; }
    int MinutesOfResetTimeForAdsAppleProduct() const { return _minutesOfResetTimeForAdsAppleProduct; }
    int AmountOfAdsAppleProduct() const { return _amountOfAdsAppleProduct; }
    bool HasAmountOfAdsAppleProduct() const { return _hasAmountOfAdsAppleProduct; }

    // Forgets the values (tests): the next Instance() reads the sheet again.
    static void ResetForTests() { _instance.reset(); }

private:
    ShopExtensionDataHelper();
    // parsed: the row exists and its text is a whole number.
    int ValueToInt(std::string_view key, bool* parsed = nullptr);

    Korvane::Util::LogClassPrinter _logPrinter;
    int _limitCountForAdsAppleProduct = 0;
    int _hourOfResetTimeForAdsAppleProduct = 0;
    int _minutesOfResetTimeForAdsAppleProduct = 0;
    int _amountOfAdsAppleProduct = 0;
    bool _hasAmountOfAdsAppleProduct = false;

    static inline std::unique_ptr<ShopExtensionDataHelper> _instance;
};

}  // namespace Ashgrove::Shop
