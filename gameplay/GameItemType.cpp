/*
 * Registers the item kinds' names with the engine's reflection at static initialisation and turns
 * a value back into text through a separate table.
 */
#include "gameplay/GameItemType.h"

#include <cstdio>

#include "engine/resources/Reflect.h"

namespace Ashgrove {

namespace {
const bool kNamesRegistered = engine::RegisterEnumNames<GameItemType>({
    {"Unknown", GameItemType::Unknown},
    {"Speed", GameItemType::Speed},
    {"Invincibility", GameItemType::Invincibility},
    {"Magnet", GameItemType::Magnet},
    {"Feed", GameItemType::Feed},
    {"Beads", GameItemType::Beads},
    {"Leaves", GameItemType::Leaves},
    {"Bells", GameItemType::Bells},
    {"SantaGloves", GameItemType::SantaGloves},
    {"Cane", GameItemType::Cane},
    {"Pudding", GameItemType::Pudding},
    {"CupCake_Blue", GameItemType::CupCake_Blue},
    {"CupCake_Pink", GameItemType::CupCake_Pink},
    {"Donut_Black", GameItemType::Donut_Black},
    {"Donut_Pink", GameItemType::Donut_Pink},
});
}  // namespace

const char* GameItemTypeName(GameItemType type) {
    // Indexed by the enum's value, so the order must follow the enum without gaps: 4 gives "Feed".
    // A new kind has to be added here and in the registration above.
    static const char* const names[] = {"Unknown",   "Speed",       "Invincibility", "Magnet",       "Feed",
                                        "Beads",     "Leaves",      "Bells",         "SantaGloves",  "Cane",
                                        "Pudding",   "CupCake_Blue", "CupCake_Pink", "Donut_Black", "Donut_Pink"};
    const auto i = static_cast<int32_t>(type);
    if (i >= 0 && i < static_cast<int32_t>(sizeof(names) / sizeof(names[0]))) return names[i];
    // Reused for every unlisted value on this thread, so a caller that keeps the text must copy it
    // before the next such call. The longest number, -2147483648, takes 12 bytes with its
    // terminator and fits.
    static thread_local char buf[16];
    std::snprintf(buf, sizeof buf, "%d", i);
    return buf;
}

}  // namespace Ashgrove
