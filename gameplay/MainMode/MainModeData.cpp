/*
 * Visits the nine tunable fields under fixed string keys, which a settings asset has to match; the
 * constexpr timings in the header are not visited, so they change only in code.
 */
#include "gameplay/MainMode/MainModeData.h"

#include "engine/resources/Reflect.h"

namespace Ashgrove {

ENGINE_REGISTER_SETTINGS(MainModeData, "Ashgrove::MainModeData");

void MainModeData::Reflect(engine::FieldVisitor& v) {
    v.Field("_bossMoveTime", _bossMoveTime);
    v.Field("_itemSpawnDelay", _itemSpawnDelay);
    v.Field("_respawnLevelRange", _respawnLevelRange);
    v.Field("_respawnDelayRange", _respawnDelayRange);
    v.Field("_respawnDelayCurve", _respawnDelayCurve);
    v.Field("_growDelay", _growDelay);
    v.Field("_growMaxLevel", _growMaxLevel);
    v.Field("_growCount", _growCount);
    v.Field("_growLevelOffsetRange", _growLevelOffsetRange);
}

}  // namespace Ashgrove
