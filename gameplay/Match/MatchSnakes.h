#pragma once
// What the match manager asks of the snakes it owns. The player, enemy and boss snakes implement
// these on top of the common snake model; the manager only ever talks to them through here, so
// tests can drive a whole match with small stand-ins.
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Math.h"

namespace Ashgrove {

namespace Skin {
class SkinItem;
}

class IMatchSnake {
public:
    using Action = std::function<void()>;
    virtual ~IMatchSnake() = default;

    // The snake's root object; its name is what the rank rows and the result board show.
    virtual engine::GameObject* SnakeObject() const = 0;
    virtual bool IsPlayer() const = 0;
    virtual int Level() const = 0;
    virtual bool IsDead() const = 0;
    virtual bool Invincibility() const = 0;
    virtual engine::Transform* HeadTF() const = 0;
    // Null when only the head is left.
    virtual engine::Transform* TailTF() const = 0;
    virtual engine::Vector3 TargetScale() const = 0;

    virtual void Init(Action onDie) = 0;
    virtual void StartMove() = 0;
    virtual void StopMove() = 0;
    virtual void TryAddBody(bool levelUp, bool skipBounce) = 0;
    virtual void Die() = 0;
    virtual void OnBossFight() = 0;
    // The boss fight's curves: moves the head through the points' current positions.
    virtual void MoveBezier(std::vector<engine::Ref<engine::Transform>> points, float duration, Action beganAction,
                            Action afterAction) = 0;
    // Watches the charge: the movement stops once the snake died.
    virtual void CheckDead() = 0;
};

class IMatchPlayer : public IMatchSnake {
public:
    virtual void OnStart() = 0;
    virtual void RefreshParticleTimer() = 0;
    virtual float BuffSpeed() const = 0;
    virtual float SkinGold_Mult() const = 0;
    virtual int EarnedCoin() const = 0;
    // The (min, max) band around the head in which enemies come back.
    virtual engine::Vector2 VisibleDistRange() const = 0;
    // The head's wall-contact flag: the wall handling owns the heading meanwhile.
    virtual bool IsWallCollide() const = 0;
    // The y of HeadRotation; the movement routine turns toward it.
    virtual void SetHeadYaw(float yawDegrees) = 0;
    virtual int Rank() const = 0;
    virtual void SetRank(int rank) = 0;
    virtual void Revive() = 0;
    virtual void AddScore(int amount) = 0;
};

class IMatchEnemy : public IMatchSnake {
public:
    virtual void OnInit(std::shared_ptr<Skin::SkinItem> skinItem) = 0;
    virtual void Revive(const engine::Vector3& pos, int level) = 0;
    virtual void RefreshOutline(int stage, int playerLevel) = 0;
};

class IMatchBoss : public IMatchSnake {
public:
    virtual void OnInit(int stage, std::shared_ptr<Skin::SkinItem> skinItem, int level,
                        const std::vector<engine::Ref<engine::Transform>>& fieldMovePoints, float lineMoveDuration) = 0;
    virtual void ArrangeBody() = 0;
    virtual void OnWin() = 0;
};

// A scene reference to a snake component, read through one of the interfaces above. Empty once
// the component is gone.
template <class I>
class SnakeRef {
public:
    SnakeRef() = default;
    explicit SnakeRef(engine::Behaviour* b) : ref_(b), iface_(b ? dynamic_cast<I*>(b) : nullptr) {
        if (!iface_) ref_.reset();
    }
    I* get() const { return ref_.get() ? iface_ : nullptr; }
    I* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }
    engine::Behaviour* behaviour() const { return ref_.get(); }

private:
    engine::Ref<engine::Behaviour> ref_;
    I* iface_ = nullptr;
};

}  // namespace Ashgrove
