#pragma once
// Every snake of a match: a chain of segments, head first, whose body retraces the path its head
// has drawn; growth in length and size, transformations, cutting, death, the skin look, and the
// item effects. Each kind of snake supplies how its head moves, levels up and reacts.
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Tween.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/math/Math.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "gameplay/Effects/InGameEffectType.h"
#include "gameplay/Snake/FollowPath.h"
#include "gameplay/Snake/IItemAction.h"
#include "gameplay/Snake/SnakeBody.h"
#include "gameplay/Snake/SnakeHead.h"
#include "gameplay/Snake/SnakeSkin.h"

namespace Ashgrove {

class GameItem;

class SnakeBase : public engine::Behaviour, public IItemAction {
public:
    static constexpr std::array<int, 3> TransformationLevels{50, 200, 400};
    static constexpr int MAX_PART_COUNT = 50;
    static constexpr int ADD_BODY_UNIT = 5;
    static constexpr float MAX_SCALE_SIZE = 7.0f;
    static constexpr int MIN_BODY_COUNT = 4;
    static constexpr int MAX_BODY_COUNT = 20;
    static constexpr float BASIC_BOOST_SPEED = 17.0f;
    static constexpr float ORIGIN_BODY_DISTANCE = 1.25f;

    // Hooks into the match manager, set by it (none: the call is skipped).
    // Feed scattered where a segment fell off: position, scale, the segment's material.
    static inline std::function<void(const engine::Vector3&, const engine::Vector3&, std::shared_ptr<engine::Material>)>
        SpawnFeedHook;

    // ---- read-only state
    SnakePart* HeadNode() const { return _snakeParts.empty() ? nullptr : _snakeParts.front().get(); }
    SnakePart* TailNode() const { return _snakeParts.empty() ? nullptr : _snakeParts.back().get(); }
    SnakeHead* Head() const { return _head.get(); }
    SnakeMouth* Mouth() const { return _mouth.get(); }
    SnakeMagnet* Magnet() const { return _magnet.get(); }
    int Level() const { return _level; }
    int TransformationLevel() const { return _transformationLevel; }
    const engine::Vector3& TargetScale() const { return _targetScale; }
    engine::Transform* HeadTF() const;
    engine::Transform* TailTF() const;
    bool IsDead() const { return _isDead; }
    Ashgrove::InkColorType InkColorType() const { return SnakeSkin::Ink(_skinItem); }
    const engine::Color& OriginOutlineColor() const { return _originOutlineColor; }
    // Segments, head first (the list the follow step walks).
    const std::vector<engine::Ref<SnakePart>>& Parts() const { return _snakeParts; }
    int PartCount() const { return static_cast<int>(_snakeParts.size()); }
    const FollowPath& Path() const { return _headPosPath; }
    float BodyDistance() const { return _bodyDistance; }
    float ScaleSpeed() const { return _scaleSpeed; }
    float BoosterSpeed() const { return _boosterSpeed; }
    bool IsBoosting() const { return _boostSpeed.IsRunning(); }
    const SnakeSkin::SkinPtr& SkinItem() const { return _skinItem; }
    void SetSkinItem(SnakeSkin::SkinPtr skin) { _skinItem = std::move(skin); }
    engine::TextMesh* LevelTMP() const { return _levelTMP.get(); }

    // ---- item effects
    void BoostSpeed() override;
    void ActiveInvincible() override;
    void ActiveMagnet(float duration) override;
    // What an eaten item does; then the item goes back to its pool.
    void ApplyItem(GameItem* item);
    // The seconds of boost and invincibility this snake gets from an item, and of a magnet item.
    float ItemEffectDuration() const;
    float MagnetItemDuration() const;
    float BoostPeak() const;

    // ---- kinds of snake
    virtual bool IsPlayer() const = 0;
    virtual float OutlineWidth() const = 0;
    virtual engine::Routine Co_MoveHead() = 0;
    virtual void LevelUp(bool skipBounce) = 0;
    virtual void OnBossFight() = 0;
    virtual void OnEatHead() = 0;
    virtual void OnEatBody() = 0;
    virtual void OnDenyEat() = 0;
    virtual void OnCollideWall() = 0;
    virtual bool GetWin(int otherLevel) const = 0;
    virtual void OnGetItem(GameItem* item) = 0;

    // Creation step: the segment list and origin values.
    void Awake() override;
    // Applies the deaths and cuts that the last contact pass decided (a kind of snake that has its
    // own Update calls this one first).
    void Update() override;
    // Contacts do not remove anything inside the pass: the other side of the same contact still
    // hears of it, whichever side the engine calls first.
    void QueueDie() { _pendingDie = true; }
    void QueueCut(SnakePart* body);
    void QueueRemove(SnakePart* body);
    void OnDisable() override;
    virtual void Init(std::function<void()> onDie);
    virtual void Die();
    virtual void MoveTailFX();
    virtual void RefreshSkin();

    void StartMove();
    void StopMove();
    // Appends one spare segment at the tail (none when the pool gives none).
    void AddBody();
    // Everything from that segment to the tail falls off; only it splashes.
    void CutBody(SnakePart* body);
    // Takes one segment out of the middle of the body with its path point, keeping both the same
    // length (the boss fight's contacts); runs its cut with `showFX`.
    void RemovePart(SnakePart* body, bool showFX);
    void OnChangeScale();
    void SetScale(int level);
    void SetHeadRotation(float eulerAngle, bool isAddAngle);
    void SetFX();
    void SetOutlineWidth(bool expand);
    void Bounce();
    void MoveBezier(std::vector<engine::Ref<engine::Transform>> curvePoints, float duration,
                    std::function<void()> begin, std::function<void()> after);
    void CheckDead();
    engine::Routine Co_SetLevelText();
    engine::Routine Co_MoveBody();
    // One follow step of the body (what Co_MoveBody does each frame).
    void FollowStep();

    // "Lv<level>\n<name>", the level label's text, written into `out` (its storage reused).
    static void WriteLevelLabel(std::string& out, int level, const std::string& name);

    // The level set directly; the transformation level follows the thresholds at or below it.
    void SetLevelDirect(int level);
    static int TransformationLevelFor(int level);

    void Reflect(engine::FieldVisitor& v) override;

    engine::Vector3 HeadRotation{0, 0, 0};
    engine::Vector3 HeadPosition{0, 0, 0};
    bool Invincibility = false;

protected:
    // The head step shared by the moving snakes: advance along the head's forward at `speed`,
    // ease the size and the label; call once per frame from Co_MoveHead.
    void MoveHeadStep(float speed);
    // Scale and label easing alone (a head that something else drives).
    void EaseScaleAndLabel();
    // Level + 1; true when it reached the next transformation (the skin is refreshed then).
    bool RaiseLevel();
    void RunOnDie();

    engine::Ref<SnakeHead> _head;
    engine::Ref<SnakeMouth> _mouth;
    engine::Ref<SnakeMagnet> _magnet;
    float _bodyDistance = ORIGIN_BODY_DISTANCE;
    float _scaleAmount = 0.02f;
    float _distanceAmount = 0.005f;
    engine::Ref<engine::TextMesh> _levelTMP;

    std::vector<engine::Ref<SnakePart>> _snakeParts;
    FollowPath _headPosPath{64};
    SnakeSkin::SkinPtr _skinItem;
    engine::Vector3 _targetScale{1, 1, 1};
    int _level = 1;
    int _transformationLevel = 0;
    engine::Sequence _levelUpBounceSequence;
    engine::Color _originOutlineColor = engine::Color::black();
    std::function<void()> _onDie;
    bool _isDead = false;
    int _bodyCount = 0;
    float _boosterSpeed = 0;
    float _scaleSpeed = 0;
    engine::Coroutine _boostSpeed;
    engine::Vector3 _originScale{1, 1, 1};
    float _originBodyDistance = ORIGIN_BODY_DISTANCE;
    engine::Ref<engine::GameObject> _headFX;
    engine::Ref<engine::GameObject> _tailFX;

private:
    static constexpr size_t kMaxPendingRemoves = 8;
    bool _pendingDie = false;
    engine::Ref<SnakePart> _pendingCut;
    std::array<engine::Ref<SnakePart>, kMaxPendingRemoves> _pendingRemoves;
    size_t _pendingRemoveCount = 0;
    int IndexOf(const SnakePart* part) const;

    engine::Routine Co_Boost(float duration, float peak);
    engine::Routine Co_Invincible(float duration);
    engine::Routine Co_Flash(engine::Ref<SnakePart> part, float duration);
    engine::Routine Co_Bounce(float step);
    engine::Routine Co_BounceAt(engine::Ref<SnakePart> part, float delay);
    engine::Routine Co_WaitDead();
    void ApplyOutlineWidth(SnakePart* part, float width);
};

}  // namespace Ashgrove
