/*
 * Gives analytics enum values their text names by using each value as an index into a fixed table.
 * Every overload has its own table, and NameOr does the shared lookup and the fallback to a
 * decimal number. The order of a table must follow the numbers in the header, so a new enumerator
 * needs its name at the same position.
 */
#include "appcore/Analytics/AnalyticsString.h"

#include <array>

namespace Korvane::Core {

namespace {
template <size_t N>
std::string NameOr(const std::array<const char*, N>& names, int32_t v) {
    // The sign is checked first, as a negative value cast to size_t would become a huge index.
    // With the three item types, 2 gives "holiday_item" and 3 gives the text "3".
    if (v >= 0 && static_cast<size_t>(v) < N) return names[static_cast<size_t>(v)];
    return std::to_string(v);
}
}  // namespace

std::string AnalyticsString::ToString(AD_Placement v) {
    // The size must equal the number of names: a larger one would leave null pointers at the end,
    // and building a string from null is undefined.
    static constexpr std::array<const char*, 23> names = {
        "none",        "flag",        "shopcoin",      "shopopen_cool_", "levelend",      "unlock_cool_",
        "treasurebox", "colorchange", "levelend_ad3x", "shop_coin",      "shop_item_",    "shadow_open",
        "undo",        "redo",        "skinshop",      "ThemePurchase",  "special_enter", "magic_mid",
        "magic_end",   "bonus_enter", "jump_daily",    "ThemeUnlock",    "ThemeAdCo"};
    return NameOr(names, static_cast<int32_t>(v));
}

std::string AnalyticsString::ToString(FB_Placement v) {
    static constexpr std::array<const char*, 11> names = {
        "flag",     "shopcoin",      "shopopen_cool_", "levelend",      "unlock_cool_", "levelend_ad3x",
        "skinshop", "levelend_play", "skinshop_cute",  "random_unlock", "app_start"};
    return NameOr(names, static_cast<int32_t>(v));
}

std::string AnalyticsString::ToString(ItemType v) {
    static constexpr std::array<const char*, 3> names = {"buy", "reward", "holiday_item"};
    return NameOr(names, static_cast<int32_t>(v));
}

std::string AnalyticsString::ToString(ItemID v) {
    static constexpr std::array<const char*, 10> names = {"LevelEnd",     "RoundEnd", "LevelendAd3x", "LevelendAd",
                                                          "Shop",         "SkinShop", "LevelendPlay", "RandomUnlock",
                                                          "TreasureShop", "BonusGame"};
    return NameOr(names, static_cast<int32_t>(v));
}

}  // namespace Korvane::Core
