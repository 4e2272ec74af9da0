#pragma once
// Kinds of things that lie on the field; also the key of each item pool.
#include <cstdint>

namespace Ashgrove {

enum class GameItemType : int32_t {
    Unknown = 0,
    Speed = 1,
    Invincibility = 2,
    Magnet = 3,
    Feed = 4,
    Beads = 5,
    Leaves = 6,
    Bells = 7,
    SantaGloves = 8,
    Cane = 9,
    Pudding = 10,
    CupCake_Blue = 11,
    CupCake_Pink = 12,
    Donut_Black = 13,
    Donut_Pink = 14,
};

// The value's name ("Unknown", "Speed", ...); the number as text for values outside the list.
const char* GameItemTypeName(GameItemType type);

}  // namespace Ashgrove
