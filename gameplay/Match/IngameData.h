#pragma once
// The match tuning shared by every mode: feed, boost items and enemy skins. A settings asset at
// "Ingame/Match/IngameData"; the fixed timings of the shared step are constants here.
#include <vector>

#include "appcore/Statics/Data.h"
#include "engine/core/Random.h"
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

// The weighted draws of the match. Entries and weights are parallel lists (the longer one's
// extra elements count for nothing); a weight that is not above 0 never picks its entry.
inline float WeightTotal(const std::vector<float>& weights, size_t count) {
    float total = 0;
    for (size_t i = 0; i < count && i < weights.size(); ++i)
        if (weights[i] > 0) total += weights[i];
    return total;
}

// The entry at r of [0, total): the first whose running sum of weights exceeds r. An r at or
// past the total (the draw's closed upper end) takes the last entry that has weight; value 0
// (Unknown) when no entry has any.
template <class E>
E PickByWeight(const std::vector<E>& entries, const std::vector<float>& weights, float r) {
    const size_t n = entries.size() < weights.size() ? entries.size() : weights.size();
    float sum = 0;
    E last{};
    for (size_t i = 0; i < n; ++i) {
        if (!(weights[i] > 0)) continue;
        // Summed in the same order as WeightTotal, so the last sum is the total exactly.
        sum += weights[i];
        if (r < sum) return entries[i];
        last = entries[i];
    }
    return last;
}

// A draw over the entries by weight; Unknown, without a draw, when no entry has weight.
template <class E>
E DrawByWeight(const std::vector<E>& entries, const std::vector<float>& weights) {
    const float total = WeightTotal(weights, entries.size());
    if (!(total > 0)) return E{};
    return PickByWeight(entries, weights, engine::Random::Range(0.0f, total));
}

}  // namespace Ashgrove
