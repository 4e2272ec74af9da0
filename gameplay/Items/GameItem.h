#pragma once
// Everything on the field that a snake can eat or pick up: feed, boost items, collectibles.
// Pooled per type by the object manager.
//
// An item is taken once: the first taker to claim it (TryTake) owns it until it is back in its
// pool, so two mouths, or a mouth and a magnet, reaching it in one contact pass eat it once; and
// Return hands it back to its pool once, however often it is called.
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "gameplay/Effects/InGameEffectType.h"
#include "gameplay/GameItemType.h"

namespace Ashgrove {

class GameItem : public engine::Behaviour {
public:
    static constexpr float kBounceHeight = 1.0f;
    static constexpr float kBounceDuration = 0.3f;
    static constexpr float kSpawnOutlineWidth = 0.5f;

    GameItemType Type() const { return _gameItemType; }
    engine::Collider* MainCollider() const { return _collider.get(); }
    engine::Renderer* MainRenderer() const { return _renderer.get(); }
    InGameEffectType EffectType() const { return _effectType; }
    // The y of its world position.
    float Height() const;
    engine::Vector3 Scale() const;

    // Places it on the field with its collider on, ready to be taken again.
    void Spawn(const engine::Vector3& spawnPos, const engine::Vector3& spawnScale);
    // Stops its tweens, turns its collider off and hands it back to its pool (once).
    void Return();
    // Bobs up and down forever.
    void Bounce();
    void SetAngle(const engine::Vector3& angle);
    void SetMaterial(std::shared_ptr<engine::Material> spawnMaterial);
    void SpawnEffect(bool isPlayer, const engine::Vector3& position, const engine::Vector3& scale);

    // Claims the item for `taker` (a snake, say). True for the first claim and again for the same
    // taker; false while another live taker holds it or once it is back in its pool.
    bool TryTake(const engine::Object* taker);
    // Gives up a claim (a pull that was cut short), so that others can take it again.
    void ReleaseTake(const engine::Object* taker);
    bool IsTaken() const { return _taker.get() != nullptr; }
    bool IsInPool() const { return _inPool; }
    // Bumped each time the item is handed out again, so that a late taker (a pull still under
    // way) can tell a reused item from the one it reached.
    uint32_t Generation() const { return _generation; }

    // Pool bookkeeping (ObjectPool calls these).
    bool OnPoolPush();
    void OnPoolPop();

    void Reflect(engine::FieldVisitor& v) override;

private:
    GameItemType _gameItemType = GameItemType::Unknown;
    InGameEffectType _effectType = InGameEffectType::Unknown;
    engine::Vector3 _effectOffset{0, 0, 0};
    engine::Ref<engine::Collider> _collider;
    engine::Ref<engine::Renderer> _renderer;

    engine::Ref<engine::Object> _taker;
    bool _inPool = false;
    uint32_t _generation = 0;
};

}  // namespace Ashgrove
