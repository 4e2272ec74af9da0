#pragma once
// An enemy's sensor: a trigger volume riding on its head that reports what comes near, and the
// steering rule the enemy applies to it.
#include <functional>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"

namespace Ashgrove {

class EnemyAI : public engine::Behaviour {
public:
    // What the sensor's news makes an enemy do.
    enum class Decision { None, Eat, Chase, Flee };
    // The steering rule: items are eaten, weaker heads chased, stronger ones fled, the rest ignored.
    // `otherHeadLevel` is only read when `isOtherHead`.
    static Decision Decide(bool isItem, bool isOtherHead, int otherHeadLevel, int ownLevel);

    void Init(std::function<void(engine::Collider*)> check) { _check = std::move(check); }
    // Switches the sensor on or off.
    void SetEnable(bool enable);
    bool IsEnabled() const;
    engine::Collider* SensorCollider() const { return _collider.get(); }

    void OnTriggerEnter(engine::Collider* other) override;
    void Reflect(engine::FieldVisitor& v) override;

private:
    engine::Ref<engine::Collider> _collider;
    std::function<void(engine::Collider*)> _check;
};

}  // namespace Ashgrove
