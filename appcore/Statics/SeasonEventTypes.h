#pragma once
// The season events' own enumerations, which the static data already names: an event-currency
// value is also the row id of the "SeasonEventCurrencyData" sheet.
namespace Ashgrove::SeasonEvent {

enum class ESeasonEventType : int { Unknown = 0, Christmas = 1, Snack = 2 };

enum class ECurrencyType : int {
    Unknown = 0,
    Apple = 100,
    Christmas_Beads = 101,
    Christmas_Leaves = 102,
    Christmas_Bells = 103,
    Christmas_SantaGloves = 104,
    Christmas_Cane = 105,
    Snack_CupCake_Blue = 201,
    Snack_Donut_Black = 202,
    Snack_Donut_Pink = 203,
    Snack_Pudding = 204,
    Snack_CupCake_Pink = 205,
};

// True for every value above, 0 included.
constexpr bool IsDefinedCurrency(int value) {
    switch (value) {
        case 0: case 100:
        case 101: case 102: case 103: case 104: case 105:
        case 201: case 202: case 203: case 204: case 205: return true;
        default: return false;
    }
}

}  // namespace Ashgrove::SeasonEvent
