/*
 * Forwards trigger contacts to the callback given to Init and holds the stateless rule that turns
 * a contact into a reaction; contacts before Init are dropped.
 */
#include "gameplay/EnemyAI.h"

#include "engine/resources/ComponentRegistry.h"
#include "engine/resources/Reflect.h"

namespace Ashgrove {

ENGINE_REGISTER_COMPONENT(EnemyAI, "Ashgrove::EnemyAI");

EnemyAI::Decision EnemyAI::Decide(bool isItem, bool isOtherHead, int otherHeadLevel, int ownLevel) {
    if (isItem) return Decision::Eat;
    if (!isOtherHead) return Decision::None;
    // At level 3, a head of level 5 is fled and one of level 2 chased. Equal levels give None, in
    // step with Enemy::GetWin, which wants a strictly higher level.
    if (otherHeadLevel > ownLevel) return Decision::Flee;
    if (otherHeadLevel < ownLevel) return Decision::Chase;
    return Decision::None;
}

void EnemyAI::SetEnable(bool enable) {
    if (engine::Collider* c = _collider.get()) c->SetEnabled(enable);
}

bool EnemyAI::IsEnabled() const {
    const engine::Collider* c = _collider.get();
    return c && c->enabled();
}

void EnemyAI::OnTriggerEnter(engine::Collider* other) {
    if (_check) _check(other);
}

void EnemyAI::Reflect(engine::FieldVisitor& v) { v.Field("_collider", _collider); }

}  // namespace Ashgrove
