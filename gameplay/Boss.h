#pragma once
// The main mode's boss: patrols the field on a tween loop, untouchable and unlabelled, until the
// boss fight hands it to the charge. It never eats items, grows or turns.
#include "gameplay/Match/MatchSnakes.h"
#include "gameplay/Snake/SnakeBase.h"

namespace Ashgrove {

class Boss : public SnakeBase, public IMatchBoss {
public:
    // ---- match interface
    engine::GameObject* SnakeObject() const override { return gameObject(); }
    bool IsPlayer() const override { return false; }
    int Level() const override { return SnakeBase::Level(); }
    bool IsDead() const override { return SnakeBase::IsDead(); }
    bool Invincibility() const override { return SnakeBase::Invincibility; }
    engine::Transform* HeadTF() const override { return SnakeBase::HeadTF(); }
    engine::Transform* TailTF() const override { return SnakeBase::TailTF(); }
    engine::Vector3 TargetScale() const override { return SnakeBase::TargetScale(); }
    void StartMove() override { SnakeBase::StartMove(); }
    void StopMove() override { SnakeBase::StopMove(); }
    void MoveBezier(std::vector<engine::Ref<engine::Transform>> points, float duration, Action beganAction,
                    Action afterAction) override {
        SnakeBase::MoveBezier(std::move(points), duration, std::move(beganAction), std::move(afterAction));
    }
    void CheckDead() override { SnakeBase::CheckDead(); }
    void Die() override { SnakeBase::Die(); }

    void Init(std::function<void()> onDie) override;
    void OnInit(int stage, std::shared_ptr<Skin::SkinItem> skinItem, int level,
                const std::vector<engine::Ref<engine::Transform>>& fieldMovePoints, float lineMoveDuration) override;
    void OnBossFight() override;
    void ArrangeBody() override;
    void OnWin() override;

    // ---- snake kind
    float OutlineWidth() const override;
    engine::Routine Co_MoveHead() override;
    void TryAddBody(bool, bool) override {}
    void LevelUp(bool) override {}
    void OnEatHead() override {}
    void OnEatBody() override {}
    void OnDenyEat() override {}
    void OnCollideWall() override {}
    bool GetWin(int otherLevel) const override { return _level > otherLevel; }
    // Never eats: anything that still reaches it goes straight back to its pool.
    void OnGetItem(GameItem* item) override;

    void OnDestroy() override;

    const engine::Sequence& MoveSequence() const { return _moveSequence; }

private:
    engine::Sequence _moveSequence;
};

}  // namespace Ashgrove
