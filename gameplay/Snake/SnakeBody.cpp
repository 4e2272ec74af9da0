/*
 * Handles a segment's two events: another snake's head touching it, and falling off its own snake.
 * The contact code cuts nothing itself. When GetWin goes against the owner, it queues a cut or a
 * removal there, which the owner's Update applies; otherwise it shows the shield. OnCut plays the
 * effects, drops feed through the hook and gives the segment up, to the object manager if there is
 * one.
 */
#include "gameplay/Snake/SnakeBody.h"

#include "engine/core/Transform.h"
#include "engine/resources/ComponentRegistry.h"
#include "gameplay/CameraManager.h"
#include "gameplay/EGameState.h"
#include "gameplay/Effects/EffectPool.h"
#include "gameplay/Helper.h"
#include "gameplay/Items/ObjectManager.h"
#include "gameplay/ObjectLayer.h"
#include "gameplay/Snake/SnakeBase.h"

namespace Ashgrove {

ENGINE_REGISTER_COMPONENT(SnakeBody, "Ashgrove::SnakeBody");

using engine::Vector3;

void SnakeBody::SetMesh(const engine::MeshShape* mesh) {
    // A null mesh leaves the current shape in place.
    if (mesh)
        if (engine::MeshRenderer* r = _mainRenderer.get()) r->shape = *mesh;
}

void SnakeBody::Initialize() { _originScale = transform()->localScale(); }

void SnakeBody::OnCut(bool showFX) {
    PauseBounce();
    SnakeBase* owner = GetSnakeBase();
    const Vector3 pos = transform()->position();
    // A segment without an owner counts as scale one, with Rainbow ink and non-player particles.
    // At an owner scale of 2 the splash gets 6, the bubble 3 and the feed 3.
    const Vector3 ownerScale = owner ? owner->TargetScale() : Vector3::one();
    if (showFX && CameraManager::IsInViewport(pos)) {
        if (EffectPool* effects = EffectPool::Instance()) {
            const InkColorType ink = owner ? owner->InkColorType() : InkColorType::Rainbow;
            if (SnakeInk* splash = effects->GetInk(ink)) {
                splash->transform()->SetPosition({pos.x, 0.12f, pos.z});
                splash->SetScale(ownerScale * 3.0f);
                splash->gameObject()->SetActive(true);
            }
            effects->SpawnParticle(owner && owner->IsPlayer(), InGameEffectType::Bubble, pos,
                                   ownerScale + Vector3::one());
        }
    }
    // Feed depends on neither showFX nor the viewport, so a segment cut out of sight still drops
    // it.
    if (GameStateSource::IsPlaying() && SnakeBase::SpawnFeedHook) {
        engine::MeshRenderer* r = _mainRenderer.get();
        SnakeBase::SpawnFeedHook(pos, ownerScale * 1.5f, r ? r->sharedMaterial() : nullptr);
    }
    Helper::ChangeOutlineMat(_mainRenderer.get(), engine::Color::black());
    if (ObjectManager* manager = ObjectManager::Instance())
        manager->Return(this);
    else
        gameObject()->SetActive(false);
    // From here on a contact finds no owner, and OnTriggerEnter ignores it.
    SetSnakeBase(nullptr);
}

void SnakeBody::OnTriggerEnter(engine::Collider* other) {
    if (!other || other->gameObject()->layer() != ObjectLayer::HeadPartLayerID()) return;
    SnakePart* part = Identify(other);
    SnakeBase* attacker = part ? part->GetSnakeBase() : nullptr;
    SnakeBase* owner = GetSnakeBase();
    // A snake's head touching its own body has no effect.
    if (!attacker || !owner || attacker == owner) return;
    if (!owner->GetWin(attacker->Level())) {
        switch (GameStateSource::Current()) {
            case EGameState::Playing:
                owner->QueueCut(this);
                break;
            case EGameState::End:
                // The boss fight: only the touched segment goes, and it leaves its snake too.
                owner->QueueRemove(this);
                break;
            default:
                break;
        }
        return;
    }
    if (EffectPool* effects = EffectPool::Instance()) {
        const Vector3 pos = transform()->position();
        const Vector3 ts = owner->TargetScale();
        effects->SpawnParticle(owner->IsPlayer(), InGameEffectType::Shield, pos, ts * 0.8f);
        effects->SpawnParticle(owner->IsPlayer(), InGameEffectType::ShieldAttack, pos, ts * 7.0f);
    }
}

}  // namespace Ashgrove
