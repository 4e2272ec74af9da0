#pragma once
// A computer snake. It drives straight ahead and changes heading only through its sensor (toward
// items and weaker heads, away from stronger ones) and its contacts (around at walls and bodies it
// cannot beat), wobbling a moment after each sensor decision while the sensor rests.
#include <functional>
#include <memory>

#include "gameplay/EnemyAI.h"
#include "gameplay/Match/MatchSnakes.h"
#include "gameplay/Snake/SnakeBase.h"

namespace Ashgrove {

class Enemy : public SnakeBase, public IMatchEnemy {
public:
    // Every 10th level the new segment comes with a bounce wave.
    static constexpr int BOUNCE_LEVEL = 10;

    // The yaw (Euler y, degrees) of the rotation that looks along `dir` on the field.
    static float YawOf(const engine::Vector3& dir);
    // Outline width by the player's transformation level.
    static float OutlineWidthFor(int playerTransformationLevel);

    void Awake() override;
    void Update() override;

    // ---- what the match manager asks
    engine::GameObject* SnakeObject() const override { return gameObject(); }
    bool IsPlayer() const override { return false; }
    int Level() const override { return SnakeBase::Level(); }
    bool IsDead() const override { return SnakeBase::IsDead(); }
    bool Invincibility() const override { return SnakeBase::Invincibility; }
    engine::Transform* HeadTF() const override { return SnakeBase::HeadTF(); }
    engine::Transform* TailTF() const override { return SnakeBase::TailTF(); }
    engine::Vector3 TargetScale() const override { return SnakeBase::TargetScale(); }
    void Init(Action onDie) override;
    void StartMove() override { SnakeBase::StartMove(); }
    void StopMove() override { SnakeBase::StopMove(); }
    void TryAddBody(bool levelUp, bool skipBounce) override;
    void Die() override { SnakeBase::Die(); }
    void OnBossFight() override;
    void MoveBezier(std::vector<engine::Ref<engine::Transform>> points, float duration, Action beganAction,
                    Action afterAction) override {
        SnakeBase::MoveBezier(std::move(points), duration, std::move(beganAction), std::move(afterAction));
    }
    void CheckDead() override { SnakeBase::CheckDead(); }
    void OnInit(std::shared_ptr<Skin::SkinItem> skinItem) override;
    void Revive(const engine::Vector3& pos, int level) override;
    void RefreshOutline(int stage, int playerLevel) override;

    // ---- the snake's own reactions
    float OutlineWidth() const override;
    engine::Routine Co_MoveHead() override;
    void LevelUp(bool skipBounce) override;
    void OnEatHead() override {}
    void OnEatBody() override {}
    void OnDenyEat() override;
    void OnCollideWall() override;
    // A computer snake beats only a lower level.
    bool GetWin(int otherLevel) const override { return _level > otherLevel; }
    void OnGetItem(GameItem* item) override { ApplyItem(item); }

    // The sensor's report: turns toward items and weaker heads, away from stronger ones.
    void CheckAI(engine::Collider* other);
    // Level (at least 1), body of 4..20 segments, size, speed and transformation for it.
    void SetLevel(int level);

    EnemyAI* AI() const { return _ai.get(); }
    int BodyCount() const { return _bodyCount; }

    void Reflect(engine::FieldVisitor& v) override;

private:
    // Holds the new heading for `waitTime`, then wobbles for `rotateTime`; the sensor rests meanwhile.
    engine::Routine Co_Rotate(float waitTime, float rotateTime);
    void StartRotate(float waitTime, float rotateTime);
    void RefreshLabel();
    void RestartLabelBounce();

    engine::Ref<EnemyAI> _ai;
    engine::Coroutine _rotate;
};

}  // namespace Ashgrove
