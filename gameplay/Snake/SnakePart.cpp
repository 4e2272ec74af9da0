/*
 * Gives a snake segment its collider lookup and its bounce. Awake builds one paused tween sequence
 * for the segment and enters its collider in a static map shared by the segments; PlayBounce later
 * restarts that sequence, and Identify answers contacts from the map. OnDestroy kills the sequence
 * and takes the segment's own entry out again.
 */
#include "gameplay/Snake/SnakePart.h"

#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/resources/Reflect.h"
#include "gameplay/Snake/SnakeBase.h"

namespace Ashgrove {

using engine::Vector3;

void SnakePart::Awake() {
    _originScale = transform()->localScale();
    engine::Transform* tf = transform();
    // The tail effect and the crown move from part to part in play.
    tf->ReserveChildren(static_cast<size_t>(tf->childCount()) + 2);
    // FXTF() falls back to the segment's own transform, which has its extra room already.
    if (engine::Transform* fx = FXTF(); fx != tf) fx->ReserveChildren(static_cast<size_t>(fx->childCount()) + 2);
    _bounceSequence = engine::Tweens::Sequence();
    _bounceSequence
        .AppendCallback([this, tf] {
            // A restart can land in the middle of the previous pop, so the running tween ends and
            // the scale is restored first; otherwise pops would build on each other. With an
            // origin scale of 1 and r = 1.6 the segment grows to 1.6 in 0.1 s and shrinks back in
            // another 0.1 s.
            engine::DOKill(tf);
            tf->SetLocalScale(_originScale);
            const float r = engine::Random::Range(1.5f, 1.8f);
            engine::DOScale(tf, _originScale * r, 0.1f)
                .SetEase(engine::Ease::Linear)
                .SetLoops(2, engine::LoopType::Yoyo)
                .OnComplete([this, tf] { tf->SetLocalScale(_originScale); });
        })
        .SetAutoKill(false)
        .SetTarget(static_cast<const engine::Object*>(this));
    _bounceSequence.Pause();
    Register();
}

void SnakePart::OnDestroy() {
    _bounceSequence.Kill();
    if (_identifierDict) {
        // Register keeps the first segment entered for a collider, so the entry found here may
        // belong to another segment and must then stay.
        auto it = _identifierDict->find(_mainCollider.get());
        if (it != _identifierDict->end() && it->second == this) _identifierDict->erase(it);
    }
}

void SnakePart::Register() {
    engine::Collider* col = _mainCollider.get();
    if (!col) return;
    if (!_identifierDict) _identifierDict = std::make_unique<std::unordered_map<const engine::Collider*, SnakePart*>>();
    _identifierDict->try_emplace(col, this);
}

void SnakePart::SetSnakeBase(SnakeBase* owner) {
    _snakeBase = owner;
    if (engine::Collider* col = _mainCollider.get()) col->SetOwner(owner);
}

void SnakePart::SetEnableCollider(bool enable) {
    if (engine::Collider* col = _mainCollider.get()) col->SetEnabled(enable);
}

void SnakePart::PlayBounce() {
    if (gameObject()->activeInHierarchy()) _bounceSequence.Restart();
}

SnakePart* SnakePart::Identify(const engine::Collider* col) {
    if (!_identifierDict || !col) return nullptr;
    auto it = _identifierDict->find(col);
    return it == _identifierDict->end() ? nullptr : it->second;
}

// Segments that outlive this call are no longer found, since only Awake registers; the next Awake
// creates a new map.
void SnakePart::ClearIdentifier() { _identifierDict.reset(); }

void SnakePart::Reflect(engine::FieldVisitor& v) {
    v.Field("_mainRenderer", _mainRenderer);
    v.Field("_mainCollider", _mainCollider);
    v.Field("_fxTF", _fxTF);
}

}  // namespace Ashgrove
