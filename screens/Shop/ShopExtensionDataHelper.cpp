/*
 * Turns four rows of a key/value settings sheet into integers held by a singleton made on first
 * use. The constructor does the lookups, so the getters afterwards return plain members without
 * touching the sheet. The amount is the one setting whose parse result is kept beside it, as a
 * flag.
 */
#include "screens/Shop/ShopExtensionDataHelper.h"

#include <climits>
#include <string>

#include "appcore/Statics/DataBase.h"
#include "appcore/Statics/Records.h"
#include "engine/core/Parse.h"

namespace Ashgrove::Shop {

using Korvane::Statics::DataBase;
using Korvane::Statics::ShopExtensionData;

ShopExtensionDataHelper& ShopExtensionDataHelper::Instance() {
    if (!_instance) _instance.reset(new ShopExtensionDataHelper());
    return *_instance;
}

ShopExtensionDataHelper::ShopExtensionDataHelper() : _logPrinter("ShopExtensionDataHelper", "#87ceeb") {
    _limitCountForAdsAppleProduct = ValueToInt(ShopExtensionData::apple_ad_product_limit);
    _hourOfResetTimeForAdsAppleProduct = ValueToInt(ShopExtensionData::apple_ad_product_reset_hour);
    _minutesOfResetTimeForAdsAppleProduct = ValueToInt(ShopExtensionData::apple_ad_product_reset_min);
    bool parsed = false;
    _amountOfAdsAppleProduct = ValueToInt(ShopExtensionData::apple_ad_product_amount, &parsed);
    // A missing or broken amount (INT_MIN, 0 or below) would take apples away instead of paying them.
    _hasAmountOfAdsAppleProduct = parsed && _amountOfAdsAppleProduct > 0;
}

// No row gives INT_MIN, while a row with text such as "abc" gives 0. Both leave parsed false, so a
// caller that must tell a real 0 from bad text has to pass it.
int ShopExtensionDataHelper::ValueToInt(std::string_view key, bool* parsed) {
    if (parsed) *parsed = false;
    auto row = DataBase::Get<ShopExtensionData>(key);
    if (!row) {
        _logPrinter.Error("ValueToInt", "키에 해당하는 값을 찾을 수 없습니다. key: " + std::string(key));
        return INT_MIN;
    }
    int value = 0;
    if (!engine::TryParseInt(row->value, value)) return 0;
    if (parsed) *parsed = true;
    return value;
}

}  // namespace Ashgrove::Shop
