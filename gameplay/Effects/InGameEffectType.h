#pragma once
// Kinds of the pooled in-match effects and of the ink splashes cut snakes leave.
#include <cstdint>

namespace Ashgrove {

enum class InGameEffectType : int32_t {
    Unknown = 0,
    ItemEffect = 1,
    Bubble = 2,
    LevelUp = 3,
    Shield = 4,
    ShieldAttack = 5,
    EventItemEffect = 6,
};

enum class InkColorType : int32_t {
    Blue = 0,
    Green = 1,
    Orange = 2,
    Pink = 3,
    Red = 4,
    White = 5,
    Yellow = 6,
    Purple = 7,
    Black = 8,
    Rainbow = 9,
    Brown = 10,
};

}  // namespace Ashgrove

namespace Korvane::Statics {
// The permanent upgrades (Unknown 0, Level 1, Speed 2, Item 3); defined with the static data.
enum class EUpgradeType : int;
}  // namespace Korvane::Statics
