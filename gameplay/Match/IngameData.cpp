/*
 * Visits the shared match tuning under fixed string keys; the constants in the header are not
 * visited.
 */
#include "gameplay/Match/IngameData.h"

#include "engine/resources/Reflect.h"

namespace Ashgrove {

ENGINE_REGISTER_SETTINGS(IngameData, "Ashgrove::IngameData");

void IngameData::Reflect(engine::FieldVisitor& v) {
    v.Field("_refreshOutline", _refreshOutline);
    v.Field("_feedSpawnDistanceRange", _feedSpawnDistanceRange);
    v.Field("_feedSpawnDelay", _feedSpawnDelay);
    v.Field("_feedSpawnScale", _feedSpawnScale);
    v.Field("_itemType", _itemType);
    // Pairs with _itemType by index: weights {1, 3} give the second type three draws in four.
    // _enemySkinTypeProb pairs with _enemySkinType likewise.
    v.Field("_itemSpawnProb", _itemSpawnProb);
    v.Field("_itemSpawnDistance", _itemSpawnDistance);
    v.Field("_itemSpawnScale", _itemSpawnScale);
    v.Field("_enemySkinType", _enemySkinType);
    v.Field("_enemySkinTypeProb", _enemySkinTypeProb);
}

}  // namespace Ashgrove
