#pragma once
// The head segment: decides every contact of its snake (heads, bodies, walls), eats what the
// mouth and the magnet bring, and carries the boost and magnet looks.
#include <functional>
#include <vector>

#include "engine/anim/AnimationCurve.h"
#include "engine/anim/Animator.h"
#include "engine/render/ParticleSystem.h"
#include "gameplay/Snake/SnakePart.h"

namespace Ashgrove {

class GameItem;

class SnakeHead : public SnakePart {
public:
    // Whether the head's own circle would overlap a wall at `at`.
    bool MeetsWallAt(const engine::Vector3& at) const;
    static constexpr float kKnockBackTime = 0.2f;
    static constexpr float kWallTime = 1.0f;
    static constexpr float kEatFlightTime = 0.2f;

    static int ANI_IDLE();
    static int ANI_EAT();

    void Awake() override;
    void SetMesh(const engine::MeshShape* mesh) override;
    // The head's part of a death: splash, magnet off, head hidden.
    void OnCut(bool showFX) override;
    void OnTriggerEnter(engine::Collider* other) override;

    // The item handler the mouth and the magnet lead to. Takes the item for this head first, so
    // that an item is eaten once whoever else reaches it in the same pass.
    void OnEnterItem(GameItem* item);
    // Knock-back away from what it could not eat.
    void OnCollideBody();
    // Turns toward the field's centre; the callback gets the final position and rotation.
    void OnCollideWall(std::function<void(const engine::Vector3&, const engine::Quaternion&)> callback);
    void OnRevive();
    // Boss-fight reset: routines, knock-back flag, boost and magnet looks.
    void Reset();
    void ActiveBoostPS(bool active);
    void ActiveMagnet(float duration);
    void PlayEat();

    float Speed() const { return _speed; }
    void SetSpeed(float s) { _speed = s; }
    engine::Animator* HeadAni() const { return _animator.get(); }
    bool IsWallCollide() const { return _isWallCollide; }
    int Level() const;
    engine::Collider* MagnetCollider() const { return _magnetCollider.get(); }
    engine::ParticleSystem* MagnetParticle() const { return _magnetParticle.get(); }
    engine::Transform* EatPoint() const { return _eatPoint ? _eatPoint.get() : transform(); }
    const std::vector<engine::Ref<engine::ParticleSystem>>& BoosterParticles() const { return _boosterParticles; }

    void Reflect(engine::FieldVisitor& v) override;

private:
    engine::Routine Co_KnockBack();
    engine::Routine Co_Wall(std::function<void(const engine::Vector3&, const engine::Quaternion&)> callback);
    engine::Routine Co_Magnet(float duration);

    engine::Ref<engine::MeshRenderer> _skin;
    engine::Ref<engine::Animator> _animator;
    std::vector<engine::Ref<engine::ParticleSystem>> _boosterParticles;
    engine::Ref<engine::Transform> _eatPoint;
    engine::Ref<engine::Collider> _magnetCollider;
    engine::Ref<engine::ParticleSystem> _magnetParticle;
    engine::AnimationCurve _magnetAniCurve = engine::AnimationCurve::Linear(0, 0, 1, 1);
    float _speed = 10.0f;
    bool _isWallCollide = false;
    engine::Coroutine _magnetRoutine;
};

// The eat trigger in front of the head.
class SnakeMouth : public engine::Behaviour {
public:
    void Init(std::function<void(GameItem*)> onEnterItem) { _onEnterItem = std::move(onEnterItem); }
    void OnTriggerEnter(engine::Collider* other) override;

private:
    std::function<void(GameItem*)> _onEnterItem;
};

// The magnet trigger around the head: pulls items in while the head's magnet period runs.
class SnakeMagnet : public engine::Behaviour {
public:
    static constexpr float kPullTime = 0.5f;

    void Init(std::function<void(GameItem*)> onEnterItem, engine::Transform* headTF, bool isPlayer);
    void Stop() { StopAllCoroutines(); }
    void OnTriggerEnter(engine::Collider* other) override;
    void Reflect(engine::FieldVisitor& v) override;

private:
    engine::AnimationCurve _magnetAniCurve = engine::AnimationCurve::Linear(0, 0, 1, 1);
    std::function<void(GameItem*)> _onEnterItem;
    engine::Ref<engine::Transform> _headTF;
    bool _isPlayer = false;
};

// Field items by collider, filled on first contact, so contacts never search components.
GameItem* ItemOf(const engine::Collider* col);
void ClearItemLookup();

}  // namespace Ashgrove
