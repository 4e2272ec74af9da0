#pragma once
// The match tuning shared by every mode: feed, boost items and enemy skins. A settings asset at
// "Ingame/Match/IngameData"; the fixed timings of the shared step are constants here.
#include <vector>

#include "appcore/Statics/Data.h"
#include "engine/math/Math.h"
#include "engine/resources/Resources.h"
#include "gameplay/GameItemType.h"

namespace Ashgrove {

class IngameData : public engine::SettingsAsset {
public:
    static constexpr const char* RESOURCE_PATH = "Ingame/Match/IngameData";

    static constexpr float OUTLINE_REFRESH_DELAY = 0.5f;
    static constexpr float RANK_DELAY = 1.5f;
    static constexpr int FEED_SPAWN_COUNT = 3;
    static constexpr float KILL_OUTSIDE_DELAY = 2.0f;
    static engine::Vector3 ITEM_SPAWN_ROTATION() { return {-19.5f, 180.0f, 0.0f}; }

    bool _refreshOutline = true;
    engine::Vector2 _feedSpawnDistanceRange{30, 20};
    float _feedSpawnDelay = 0.2f;
    float _feedSpawnScale = 1.5f;
    std::vector<GameItemType> _itemType;
    std::vector<float> _itemSpawnProb;
    float _itemSpawnDistance = 30;
    float _itemSpawnScale = 1;
    std::vector<Korvane::Statics::ESkinType> _enemySkinType;
    std::vector<float> _enemySkinTypeProb;

    void Reflect(engine::FieldVisitor& v) override;
};

// The weighted draw of the match, for a draw r in [0, sum of weights]: walking the parallel lists
// in order, the first entry at which r, less the weights so far, drops below 0; value 0 (Unknown)
// when none does (r equal to the total, or empty lists).
template <class E>
E PickByWeight(const std::vector<E>& entries, const std::vector<float>& weights, float r) {
    const size_t n = entries.size() < weights.size() ? entries.size() : weights.size();
    for (size_t i = 0; i < n; ++i) {
        r -= weights[i];
        if (r < 0) return entries[i];
    }
    return E{};
}
inline float WeightTotal(const std::vector<float>& weights) {
    float total = 0;
    for (float w : weights) total += w;
    return total;
}

}  // namespace Ashgrove
