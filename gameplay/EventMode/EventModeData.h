#pragma once
// The season-event mode's tuning: one asset per event ("Ingame/EventMode/ChristmasModeData",
// "Ingame/EventMode/SnackModeData"). A match runs through phases; every list below is indexed by
// the phase, and the number of phases is the length of _phasePlayTime. The collectibles have their
// own weighted draw and timer.
#include <string>
#include <vector>

#include "engine/math/Math.h"
#include "engine/resources/Resources.h"
#include "appcore/EGameMode.h"
#include "gameplay/GameItemType.h"

namespace Ashgrove {

class EventModeData : public engine::SettingsAsset {
public:
    static constexpr const char* RESOURCE_FOLDER = "Ingame/EventMode";
    // "Ingame/EventMode/SnackModeData" for Snack; empty for a mode without an event.
    static std::string ResourcePathOf(EGameMode mode);

    std::vector<float> _itemSpawnDelay{3};
    float _eventItemScale = 1;
    float _eventSpawnDistance = 30;
    std::vector<GameItemType> _eventItemType;
    std::vector<float> _eventSpawnProb;
    std::vector<float> _eventItemSpawnDelay{2};
    std::vector<float> _phasePlayTime{60};
    std::vector<engine::Vector2> _spawnLevelRateRange{{0.5f, 1.2f}};
    std::vector<float> _respawnDelays{2};
    std::vector<float> _growDelays{3};
    std::vector<int> _growMaxLevels{5};
    std::vector<int> _growEnemyCounts{4};
    std::vector<engine::Vector2> _growLevelRange{{-3, 4}};

    int PhaseCount() const { return static_cast<int>(_phasePlayTime.size()); }

    // The entry of `phase`; a list shorter than the phases gives its last entry, an empty list
    // `fallback`.
    template <class T>
    static T At(const std::vector<T>& list, int phase, T fallback) {
        if (list.empty()) return fallback;
        if (phase < 0) phase = 0;
        const size_t i = static_cast<size_t>(phase);
        return i < list.size() ? list[i] : list.back();
    }

    // The per-phase lists whose length differs from the number of phases, by field name.
    std::vector<std::string> MismatchedLists() const;

    void Reflect(engine::FieldVisitor& v) override;
};

}  // namespace Ashgrove
