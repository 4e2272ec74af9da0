/*
 * Declares the enums for ad placements, item types and item ids, and the functions that name their
 * values. The numbers serve as table indexes, so each enum runs from 0 without gaps, and a new
 * value belongs at the end together with its name in the table. The same word can have different
 * numbers in two enums: levelend is 4 in one and 3 in the other, so a raw number means nothing
 * without its type.
 */
#pragma once
// The library's older analytics vocabulary. The game uses only the name of
// FB_Placement::levelend, as the default interstitial placement.

#include <cstdint>
#include <string>

namespace Korvane::Core {

class AnalyticsString {
public:
    static constexpr const char* COIN = "coin";

    // Spelling matters here: shopcoin (2) and shop_coin (9) are separate values, and some names
    // end in an underscore that the text form keeps.
    enum class AD_Placement : int32_t {
        none = 0,
        flag = 1,
        shopcoin = 2,
        shopopen_cool_ = 3,
        levelend = 4,
        unlock_cool_ = 5,
        treasurebox = 6,
        colorchange = 7,
        levelend_ad3x = 8,
        shop_coin = 9,
        shop_item_ = 10,
        shadow_open = 11,
        undo = 12,
        redo = 13,
        skinshop = 14,
        ThemePurchase = 15,
        special_enter = 16,
        magic_mid = 17,
        magic_end = 18,
        bonus_enter = 19,
        jump_daily = 20,
        ThemeUnlock = 21,
        ThemeAdCo = 22,
    };

    // There is no none value, so a zero here means flag, whereas a zero AD_Placement means none.
    enum class FB_Placement : int32_t {
        flag = 0,
        shopcoin = 1,
        shopopen_cool_ = 2,
        levelend = 3,
        unlock_cool_ = 4,
        levelend_ad3x = 5,
        skinshop = 6,
        levelend_play = 7,
        skinshop_cute = 8,
        random_unlock = 9,
        app_start = 10,
    };

    enum class ItemType : int32_t { buy = 0, reward = 1, holiday_item = 2 };

    enum class ItemID : int32_t {
        LevelEnd = 0,
        RoundEnd = 1,
        LevelendAd3x = 2,
        LevelendAd = 3,
        Shop = 4,
        SkinShop = 5,
        LevelendPlay = 6,
        RandomUnlock = 7,
        TreasureShop = 8,
        BonusGame = 9,
    };

    // Value names; the decimal value for a value outside the list.
    static std::string ToString(AD_Placement v);
    static std::string ToString(FB_Placement v);
    static std::string ToString(ItemType v);
    static std::string ToString(ItemID v);
};

}  // namespace Korvane::Core
