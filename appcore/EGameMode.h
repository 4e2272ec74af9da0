#pragma once
// The match modes; each name is also the name of the mode's play scene.
#include <cstdint>

#include "engine/resources/Reflect.h"

namespace Ashgrove {

enum class EGameMode : int32_t {
    Unknown = 0,  // no match has ended since the process started
    Main = 1,
    Christmas = 2,
    Snack = 3,
};

inline const bool kEGameModeNamesRegistered = engine::RegisterEnumNames<EGameMode>({
    {"Unknown", EGameMode::Unknown},
    {"Main", EGameMode::Main},
    {"Christmas", EGameMode::Christmas},
    {"Snack", EGameMode::Snack},
});

}  // namespace Ashgrove
