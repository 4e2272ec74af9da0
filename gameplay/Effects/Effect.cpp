/*
 * Restarts an effect object's particles at a given point and hands the object back to EffectPool
 * after a fixed wait. Spawn does both, and the enum type it is called with decides which group of
 * pools the object returns to. The in-pool flag tells a first push from a repeated one.
 */
#include "gameplay/Effects/Effect.h"

#include <vector>

#include "engine/render/ParticleSystem.h"
#include "engine/resources/ComponentRegistry.h"
#include "gameplay/Effects/EffectPool.h"

namespace Ashgrove {

ENGINE_REGISTER_COMPONENT(Effect, "Ashgrove::Effect");

namespace {
template <class TEnum>
engine::Routine Co_ReturnLater(Effect* self, TEnum index) {
    co_await engine::WaitForSeconds(Effect::kReturnTime);
    if (EffectPool* pool = EffectPool::Instance()) pool->Return(index, self);
}
}  // namespace

// Without a scale the object keeps the one it has, which may come from an earlier spawn.
void Effect::Place(const engine::Vector3& spawnpos, const std::optional<engine::Vector3>& spawnScale) {
    if (spawnScale) transform()->SetLocalScale(*spawnScale);
    transform()->SetPosition(spawnpos);
    // Bursts start over from the new point (the list is kept: effects are placed all the time).
    static std::vector<engine::ParticleSystem*> systems;
    // One list serves all effects, so no other effect may be placed while the loop below runs.
    systems.clear();
    gameObject()->GetComponentsInChildren<engine::ParticleSystem>(systems);
    for (auto* ps : systems) {
        ps->Stop(engine::ParticleSystemStopBehavior::StopEmittingAndClear);
        ps->Play();
    }
}

template <class TEnum>
void Effect::Spawn(TEnum targetTypeIndex, const engine::Vector3& spawnpos, std::optional<engine::Vector3> spawnScale) {
    Place(spawnpos, spawnScale);
    // Drops a return timer still running from an earlier spawn, which would otherwise take the
    // effect away too early.
    StopAllCoroutines();
    StartCoroutine(Co_ReturnLater(this, targetTypeIndex));
}

bool Effect::OnPoolPush() {
    if (_inPool) return false;
    _inPool = true;
    return true;
}

template void Effect::Spawn<InGameEffectType>(InGameEffectType, const engine::Vector3&,
                                              std::optional<engine::Vector3>);
template void Effect::Spawn<Korvane::Statics::EUpgradeType>(Korvane::Statics::EUpgradeType, const engine::Vector3&,
                                                            std::optional<engine::Vector3>);

}  // namespace Ashgrove
