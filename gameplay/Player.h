#pragma once
// The player's snake: steered by the joystick, its speed built from upgrades, skin, the rewarded
// start boost, growth and items; it keeps the match's score, coins and collected event currencies.
#include <functional>
#include <map>
#include <utility>
#include <vector>
#include <string>

#include "appcore/Statics/SeasonEventTypes.h"
#include "engine/core/Event.h"
#include "gameplay/GameItemType.h"
#include "gameplay/Match/MatchSnakes.h"
#include "gameplay/Snake/SnakeBase.h"

namespace Ashgrove {

class Player : public SnakeBase, public IMatchPlayer {
public:
    using ECurrencyType = Ashgrove::SeasonEvent::ECurrencyType;
    using EventItemListener = std::function<void(int)>;

    static constexpr float MAX_RV_SPEED = 7.0f;

    // Reaches the HUD's crown arrow at a transformation (none set: skipped).
    static inline std::function<void(float)> AddNavigationOffsetHook;

    // speed = min(s + 0.05 x upgrades + s x skin + min(s x start, 7) + scale + boost, 10 x tl + 25)
    static float SpeedFor(float baseSpeed, int speedUpgrades, float skinSpeedAdd, float startBonusSpeed,
                          float scaleSpeed, float boosterSpeed, int transformationLevel);
    // The HUD's speed bonus in percent of the base speed (the start term uncapped).
    static float BuffSpeedFor(float baseSpeed, float skinSpeedAdd, float startBonusSpeed, float boosterSpeed);
    static ECurrencyType GetCurrencyType(GameItemType type);

    // ---- match interface
    engine::GameObject* SnakeObject() const override { return gameObject(); }
    bool IsPlayer() const override { return true; }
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

    void Init(std::function<void()> onDie) override;
    void OnStart() override;
    void RefreshParticleTimer() override;
    float BuffSpeed() const override { return _buffSpeed; }
    float SkinGold_Mult() const override { return _skinGold_Mult; }
    int EarnedCoin() const override { return _earnedCoin; }
    engine::Vector2 VisibleDistRange() const override;
    bool IsWallCollide() const override;
    void SetHeadYaw(float yawDegrees) override { HeadRotation.y = yawDegrees; }
    int Rank() const override { return _rank; }
    void SetRank(int rank) override { _rank = rank; }
    void Revive() override;
    void AddScore(int amount) override;

    // ---- snake kind
    float OutlineWidth() const override;
    engine::Routine Co_MoveHead() override;
    void TryAddBody(bool levelUp, bool skipBounce) override;
    void LevelUp(bool skipBounce) override;
    void OnBossFight() override;
    void OnEatHead() override;
    void OnEatBody() override;
    void OnDenyEat() override;
    void OnCollideWall() override;
    bool GetWin(int otherLevel) const override { return _level >= otherLevel; }
    void OnGetItem(GameItem* item) override;
    void Die() override;
    void MoveTailFX() override;

    void Awake() override;
    void OnDestroy() override;

    void ChangeSkin(SnakeSkin::SkinPtr skinItem);
    void SetStartBonusSpeed(float amount);
    void RefreshNickName(const std::string& nickname);

    // Listeners of one currency, told the new tally; the token removes the listener again.
    engine::EventToken RegistOnGetEventItem(ECurrencyType type, EventItemListener listener);
    void UnregistOnGetEventItem(ECurrencyType type, engine::EventToken token);
    int GetGetEventItemCount(ECurrencyType type) const;
    // The match's tally, in the order the currencies were first collected (the result screen
    // lists and credits them in that order).
    using EventItemCounts = std::vector<std::pair<ECurrencyType, int>>;
    const EventItemCounts& EventItemCountDict() const { return _eventItemCountDict; }

    int Score() const { return _score; }
    float StartBonusSpeed() const { return _startBonusSpeed; }
    // The length a revive brings back (body segments).
    int KeptBodyCount() const { return _bodyCount; }

    void Reflect(engine::FieldVisitor& v) override;

private:
    void ApplyAbillity();
    void AddEventItem(ECurrencyType type, int count);
    void WriteLabel();
    void BuildLabelBounce();

    engine::Vector2 _visibleDistRange{20, 30};
    engine::Vector2 _basicCoinRange{0, 0};
    engine::Vector2 _earndCoinRange{1, 3};
    float _bounceDelay = 0.5f;
    engine::Ref<engine::GameObject> _speedFX;

    float _startBonusSpeed = 0;
    int _rank = 1;
    int _earnedCoin = 0;
    int _score = 0;
    int _skinLevel_Add = 0;
    float _skinGold_Mult = 0;
    float _skinSpeed_Add = 0;
    float _buffSpeed = 0;
    EventItemCounts _eventItemCountDict;
    std::map<ECurrencyType, engine::Event<int>> _eventItemCallbackDict;
    float _bounceTimer = 0;
    bool _activeSpeedFX = false;
    engine::EventToken _nickNameToken = 0;
    bool _nickNameSubscribed = false;
    // The player whose lambdas sit in the boost hooks (a later player takes them over).
    static inline const Player* _hookOwner = nullptr;
};

}  // namespace Ashgrove
