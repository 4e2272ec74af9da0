/*
 * Defines the places where banners, interstitials and rewarded ads are asked for, and turns each
 * value into text. The initializer of kAdPlacementNamesRegistered registers the names, and the
 * ToPlacementText() overloads look them up through EnumToString(). Each value therefore stands in
 * two places, its enum and its name table, and a new one has to be added to both.
 */
#pragma once
// Where an ad is asked for. The placement text sent with a request is the value's name.
#include <cstdint>
#include <string>

#include "engine/resources/Reflect.h"

namespace Korvane::Tidewell::Ads {

// Has no Unknown entry: a zero value is Top, a real position, unlike in the two placement enums.
enum class EBannerPosition : int32_t { Top = 0, Bottom = 1 };

// InterstitialManager keeps the last value as an int, with -1 meaning no request yet, so entries
// here must not be negative.
enum class EInterstitialPlacement : int32_t {
    Unknown = 0,
    End_Game = 1,
    Event_End_Game = 2,
    Event_Game = 3,
    Lobby_Idle = 4,
};

// The explicit numbers keep each entry's value when lines are moved or inserted. The next free
// number is 26.
enum class ERewardedPlacement : int32_t {
    Unknown = 0,
    Upgrade_Level = 1,
    Upgrade_Speed = 2,
    Upgrade_Item = 3,
    Money_x2 = 4,
    Skin_Reward = 5,
    Skin_RewardCurrency = 6,
    Boost_Magnet = 7,
    Boost_Speed = 8,
    Boost_Level = 9,
    Boost_Coins = 10,
    Christmas_Boost_Magnet = 11,
    Christmas_Boost_Speed = 12,
    Christmas_Boost_Level = 13,
    Christmas_Boost_Coins = 14,
    Christmas_RV_RewardItem = 15,
    Snack_Boost_Magnet = 16,
    Snack_Boost_Speed = 17,
    Snack_Boost_Level = 18,
    Snack_Boost_Coins = 19,
    Snack_RV_RewardItem = 20,
    InGame_Revive = 21,
    Shadow_Reward = 22,
    ChristmasEvent = 23,
    SnackEvent = 24,
    AdsAppleProduct = 25,
};

// The bool exists only to make the lambda run. As an inline variable it is one object for the
// whole program, however many sources include this header, so the names are registered once. That
// happens during static initialization, so other static initializers should not rely on the names
// being there yet.
inline const bool kAdPlacementNamesRegistered = [] {
    engine::RegisterEnumNames<EBannerPosition>({{"Top", EBannerPosition::Top}, {"Bottom", EBannerPosition::Bottom}});
    using I = EInterstitialPlacement;
    // Each string repeats its enumerator by hand and is the text a request carries, so changing
    // one changes what is sent.
    engine::RegisterEnumNames<I>({{"Unknown", I::Unknown},
                                  {"End_Game", I::End_Game},
                                  {"Event_End_Game", I::Event_End_Game},
                                  {"Event_Game", I::Event_Game},
                                  {"Lobby_Idle", I::Lobby_Idle}});
    using R = ERewardedPlacement;
    // An entry left out here still compiles, but its text becomes its number: AdsAppleProduct
    // would read as 25.
    engine::RegisterEnumNames<R>({{"Unknown", R::Unknown},
                                  {"Upgrade_Level", R::Upgrade_Level},
                                  {"Upgrade_Speed", R::Upgrade_Speed},
                                  {"Upgrade_Item", R::Upgrade_Item},
                                  {"Money_x2", R::Money_x2},
                                  {"Skin_Reward", R::Skin_Reward},
                                  {"Skin_RewardCurrency", R::Skin_RewardCurrency},
                                  {"Boost_Magnet", R::Boost_Magnet},
                                  {"Boost_Speed", R::Boost_Speed},
                                  {"Boost_Level", R::Boost_Level},
                                  {"Boost_Coins", R::Boost_Coins},
                                  {"Christmas_Boost_Magnet", R::Christmas_Boost_Magnet},
                                  {"Christmas_Boost_Speed", R::Christmas_Boost_Speed},
                                  {"Christmas_Boost_Level", R::Christmas_Boost_Level},
                                  {"Christmas_Boost_Coins", R::Christmas_Boost_Coins},
                                  {"Christmas_RV_RewardItem", R::Christmas_RV_RewardItem},
                                  {"Snack_Boost_Magnet", R::Snack_Boost_Magnet},
                                  {"Snack_Boost_Speed", R::Snack_Boost_Speed},
                                  {"Snack_Boost_Level", R::Snack_Boost_Level},
                                  {"Snack_Boost_Coins", R::Snack_Boost_Coins},
                                  {"Snack_RV_RewardItem", R::Snack_RV_RewardItem},
                                  {"InGame_Revive", R::InGame_Revive},
                                  {"Shadow_Reward", R::Shadow_Reward},
                                  {"ChristmasEvent", R::ChristmasEvent},
                                  {"SnackEvent", R::SnackEvent},
                                  {"AdsAppleProduct", R::AdsAppleProduct}});
    return true;
}();

// The placement text: the value's name (its number when it has none).
inline std::string ToPlacementText(EInterstitialPlacement p) { return engine::EnumToString(p); }
// The enums share numbers, so the argument's type selects the table: 1 is End_Game, Upgrade_Level
// or Bottom.
inline std::string ToPlacementText(ERewardedPlacement p) { return engine::EnumToString(p); }
inline std::string ToPlacementText(EBannerPosition p) { return engine::EnumToString(p); }

}  // namespace Korvane::Tidewell::Ads
