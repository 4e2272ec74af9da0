/*
 * Maps a game mode to the path of its event asset, lists the asset's fields for loading and
 * reports per-phase lists of the wrong length.
 */
#include "gameplay/EventMode/EventModeData.h"

#include "engine/resources/Reflect.h"

namespace Ashgrove {

ENGINE_REGISTER_SETTINGS(EventModeData, "Ashgrove::EventModeData");

std::string EventModeData::ResourcePathOf(EGameMode mode) {
    switch (mode) {
        case EGameMode::Christmas: return std::string(RESOURCE_FOLDER) + "/ChristmasModeData";
        case EGameMode::Snack: return std::string(RESOURCE_FOLDER) + "/SnackModeData";
        // Callers must treat the empty string as no asset to load; a new event mode needs its own
        // case above.
        default: return {};
    }
}

// With three phase times and two entries in _growDelays, the result holds just "_growDelays"; an
// empty result means the lengths agree. At still copes with a short list by repeating its last
// entry. _eventItemType and _eventSpawnProb are left out because they are not indexed by phase.
std::vector<std::string> EventModeData::MismatchedLists() const {
    const size_t n = _phasePlayTime.size();
    std::vector<std::string> out;
    auto check = [&](const char* name, size_t size) {
        if (size != n) out.emplace_back(name);
    };
    check("_itemSpawnDelay", _itemSpawnDelay.size());
    check("_eventItemSpawnDelay", _eventItemSpawnDelay.size());
    check("_spawnLevelRateRange", _spawnLevelRateRange.size());
    check("_respawnDelays", _respawnDelays.size());
    check("_growDelays", _growDelays.size());
    check("_growMaxLevels", _growMaxLevels.size());
    check("_growEnemyCounts", _growEnemyCounts.size());
    check("_growLevelRange", _growLevelRange.size());
    return out;
}

void EventModeData::Reflect(engine::FieldVisitor& v) {
    v.Field("_itemSpawnDelay", _itemSpawnDelay);
    v.Field("_eventItemScale", _eventItemScale);
    v.Field("_eventSpawnDistance", _eventSpawnDistance);
    v.Field("_eventItemType", _eventItemType);
    v.Field("_eventSpawnProb", _eventSpawnProb);
    v.Field("_eventItemSpawnDelay", _eventItemSpawnDelay);
    v.Field("_phasePlayTime", _phasePlayTime);
    v.Field("_spawnLevelRateRange", _spawnLevelRateRange);
    v.Field("_respawnDelays", _respawnDelays);
    v.Field("_growDelays", _growDelays);
    v.Field("_growMaxLevels", _growMaxLevels);
    v.Field("_growEnemyCounts", _growEnemyCounts);
    v.Field("_growLevelRange", _growLevelRange);
}

}  // namespace Ashgrove
