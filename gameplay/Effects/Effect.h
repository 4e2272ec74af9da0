#pragma once
// A pooled effect object: placed where it is asked for, it replays its particles and goes back to
// its pool after a fixed time.
#include <optional>

#include "engine/core/GameObject.h"
#include "gameplay/Effects/InGameEffectType.h"

namespace Ashgrove {

class Effect : public engine::Behaviour {
public:
    static constexpr float kReturnTime = 2.0f;

    // TEnum is InGameEffectType or Korvane::Statics::EUpgradeType: the pool it goes back to.
    template <class TEnum>
    void Spawn(TEnum targetTypeIndex, const engine::Vector3& spawnpos,
               std::optional<engine::Vector3> spawnScale = std::nullopt);

    bool OnPoolPush();
    void OnPoolPop() { _inPool = false; }
    bool IsInPool() const { return _inPool; }

private:
    void Place(const engine::Vector3& spawnpos, const std::optional<engine::Vector3>& spawnScale);
    bool _inPool = false;
};

}  // namespace Ashgrove
