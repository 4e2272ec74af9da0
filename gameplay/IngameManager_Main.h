#pragma once
// The match manager of the "Main" play scene: prepares the stage the progress record names (boss,
// boss level, background), runs the 80-second clock, offers one revive per match and, after the
// time-out, stages the boss fight. Beating the boss advances the stage.
#include <functional>
#include <memory>
#include <vector>

#include "gameplay/IngameManager.h"
#include "gameplay/MainMode/MainModeData.h"

namespace Ashgrove {

class IngameManager_Main : public IngameManager {
public:
    static constexpr float LIMIT_TIME = 80.0f;
    static constexpr const char* PATH_INGAMEVIEW = "UI/InGameView_Main";
    // More than this many seconds left: a death offers the revive.
    static constexpr float REVIVE_MIN_LEFT_TIME = 10.0f;

    // Makes the main-mode HUD on first use; the screens set it at start-up to the shipped HUD
    // from PATH_INGAMEVIEW (MainHudAdapter::Install). Unset or giving null: the match runs
    // without one.
    static std::function<std::unique_ptr<IMainMatchView>()> CreateView;

    IMatchView* InGameView() override { return MainView(); }
    IMainMatchView* MainView();
    float FeedSpawnDistance() override;
    float ItemSpawnDelay() override;
    float GrowDelay() override { return _mainData->_growDelay; }
    int GrowCount() override { return _mainData->_growCount; }
    int GrowLevel() override;
    int GrowMaxLevel() override { return _mainData->_growMaxLevel; }
    float RespawnDelay() override;
    engine::Vector2 RespawnLevelRange() override { return _mainData->_respawnLevelRange; }

    void OnInit() override;
    void AtStart() override;
    void OnPlaying() override;
    void End(EGameMode mode) override;
    void OnDiePlayer() override;
    // The boss's death callback, and the fight's decision when the player wins.
    void OnDieBoss();

    float LeftTime() const { return _leftTime; }
    void SetLeftTime(float value) { _leftTime = value; }
    // The elapsed fraction of the limit.
    float LeftTimeRate() const { return (LIMIT_TIME - _leftTime) / LIMIT_TIME; }
    int BossLevel() const { return _bossLevel; }
    int PreparedStage() const { return _preparedStage; }
    IMatchBoss* Boss() const { return _boss.get(); }
    bool IsBossFightStarted() const { return _bossFightStarted; }
    const std::shared_ptr<MainModeData>& MainData() const { return _mainData; }

    void Reflect(engine::FieldVisitor& v) override;
    void Awake() override;

    std::shared_ptr<MainModeData> _mainData;
    engine::Ref<engine::Behaviour> _bossRef;
    std::vector<engine::Ref<engine::Transform>> _bossPoints;
    std::vector<engine::Ref<engine::Transform>> _bossEndPoint;
    std::vector<engine::Ref<engine::Transform>> _bossEndPoint2;
    std::vector<engine::Ref<engine::Transform>> _playerEndPoint;
    std::vector<engine::Ref<engine::Transform>> _playerEndPoint2;

private:
    void EndKilledByEnemy();
    void StartBossFight();
    engine::Routine Co_PlayerCharge();
    engine::Routine Co_BossCharge();
    engine::Routine Co_Decision();

    SnakeRef<IMatchBoss> _boss;
    float _leftTime = LIMIT_TIME;
    int _bossLevel = 1;
    int _preparedStage = 0;
    bool _bossFightStarted = false;
    bool _viewMissingLogged = false;
    std::unique_ptr<IMainMatchView> _ingameView;
};

}  // namespace Ashgrove
