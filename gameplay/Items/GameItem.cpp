/*
 * Carries a field item through its pooled life: placed, claimed by a taker, returned to its pool,
 * handed out again. Spawn opens it to claims, TryTake records one holder, and Return stops its
 * tweens and passes it to ObjectManager. The in-pool flag, the taker and the generation count are
 * shared by these steps, and the pool hooks at the end keep them in step with the pool.
 */
#include "gameplay/Items/GameItem.h"

#include "engine/anim/Tween.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/resources/Reflect.h"
#include "gameplay/Effects/EffectPool.h"
#include "gameplay/Helper.h"
#include "gameplay/Items/ObjectManager.h"

namespace Ashgrove {

ENGINE_REGISTER_COMPONENT(GameItem, "Ashgrove::GameItem");

using engine::Vector3;

float GameItem::Height() const { return transform()->position().y; }

Vector3 GameItem::Scale() const { return transform()->localScale(); }

void GameItem::Spawn(const Vector3& spawnPos, const Vector3& spawnScale) {
    transform()->SetPosition(spawnPos);
    transform()->SetLocalScale(spawnScale);
    _taker.reset();
    _inPool = false;
    if (_collider) _collider->SetEnabled(true);
}

void GameItem::Return() {
    if (_inPool) return;
    engine::DOKill(transform());
    if (_collider) _collider->SetEnabled(false);
    // The in-pool flag is left for OnPoolPush to set: the manager skips an item already marked as
    // pooled, so marking it here would keep it out of its pool.
    if (ObjectManager* manager = ObjectManager::Instance()) manager->Return(this);
}

void GameItem::Bounce() {
    engine::DOKill(transform());
    const float y = transform()->position().y;
    // An item at y 2 climbs to 3 in 0.3 s and sinks back in the next 0.3 s, until a DOKill such as
    // the one in Return.
    engine::DOMoveY(transform(), y + kBounceHeight, kBounceDuration)
        .SetEase(engine::Ease::Linear)
        .SetLoops(-1, engine::LoopType::Yoyo);
}

void GameItem::SetAngle(const Vector3& angle) { transform()->SetEulerAngles(angle); }

void GameItem::SetMaterial(std::shared_ptr<engine::Material> spawnMaterial) {
    if (!_renderer) return;
    _renderer->SetSharedMaterial(std::move(spawnMaterial));
    // Fetched after the swap, so that the changes below land on the new material.
    engine::Material* own = _renderer->material();
    const std::string& outline = Helper::PropertyName(Helper::OutlineWidthShaderPropertyID);
    own->SetFloat(outline.empty() ? std::string(Helper::kOutlineWidth) : outline, kSpawnOutlineWidth);
    own->SetTexture("_BumpMap", nullptr);
}

void GameItem::SpawnEffect(bool isPlayer, const Vector3& position, const Vector3& scale) {
    if (_effectType == InGameEffectType::Unknown) return;
    if (EffectPool* pool = EffectPool::Instance())
        pool->SpawnParticle(isPlayer, _effectType, position + _effectOffset, scale);
}

bool GameItem::TryTake(const engine::Object* taker) {
    if (_inPool || !taker) return false;
    if (engine::Object* held = _taker.get()) return held == taker;
    _taker = engine::Ref<engine::Object>(const_cast<engine::Object*>(taker));
    return true;
}

void GameItem::ReleaseTake(const engine::Object* taker) {
    // A late release from a former taker leaves the present claim alone.
    if (_taker.get() == taker) _taker.reset();
}

bool GameItem::OnPoolPush() {
    if (_inPool) return false;
    _inPool = true;
    return true;
}

void GameItem::OnPoolPop() {
    _inPool = false;
    // A pull that noted generation 4 finds 5 here and knows the item was reused.
    ++_generation;
    _taker.reset();
}

void GameItem::Reflect(engine::FieldVisitor& v) {
    v.Field("_gameItemType", _gameItemType);
    v.Field("_effectType", _effectType);
    v.Field("_effectOffset", _effectOffset);
    v.Field("_collider", _collider);
    v.Field("_renderer", _renderer);
}

}  // namespace Ashgrove
