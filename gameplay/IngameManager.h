#pragma once
// The match manager of a play scene (one per scene; each mode derives it). It owns the player's
// snake, the scene's fixed set of enemies, the stack of dead enemies waiting to come back, the
// crown on the highest-level snake and the field bounds. Its shared step, run every Playing frame
// after the mode's own work, steers the player, respawns, ranks, grows unseen enemies, spawns feed
// and items and kills enemies that left the field; every part is gated by its own timer.
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/math/Math.h"
#include "engine/render/Material.h"
#include "appcore/EGameMode.h"
#include "gameplay/GameItemType.h"
#include "gameplay/Match/IngameData.h"
#include "gameplay/Match/MatchSnakes.h"
#include "gameplay/Match/MatchView.h"

namespace Korvane::Statics {
class NameData;
enum class ESkinType : int;
}  // namespace Korvane::Statics

namespace Ashgrove {

class IngameManager : public engine::Behaviour {
public:
    struct EnemeyDistInfo {
        IMatchEnemy* Enemy = nullptr;
        float Distance = 0;  // squared head distance from the player's head
    };

    // Set at creation; null without a live manager.
    static IngameManager* Instance();

    // Steering by something other than a finger (the autopilot of test and soak runs). Asked
    // every Playing frame before the joystick: when it returns true, its direction (x = world x,
    // y = world z, as the stick's) steers the player whether or not the joystick is active.
    static inline std::function<bool(engine::Vector2&)> SteerOverride;

    IMatchPlayer* Player() const { return _player.get(); }
    engine::Transform* CrownTransfrom() const;
    engine::Vector3 GetPlayerHeadScreenPos();
    // Every snake by current level, highest first; the player first among equal levels, then the
    // enemies in scene order; dead enemies included. Recomputed at each read (the returned list
    // is reused by the next read).
    const std::vector<IMatchSnake*>& SnakeRanking();
    // The ranking that the last ranking pass saw; empty before the first one.
    const std::vector<IMatchSnake*>& LastRanking() const { return _snakeRanking; }

    virtual void Init();
    void OnStart();
    // The shared step; the modes call it at the end of their own.
    virtual void OnPlaying();
    // The shared end; the modes call it from their own.
    virtual void End(EGameMode mode);
    void OnDieEnemy(IMatchEnemy* enemy);
    // The feed a cut body part leaves behind.
    void SpawnFeed(const engine::Vector3& spawnPoint, const engine::Vector3& spawnScale,
                   std::shared_ptr<engine::Material> spawnMat);
    // x and z between the two wall corners, both ends included; y ignored.
    bool IsInsideField(const engine::Vector3& point) const;
    // Editor aid: the active enemies under the enemy parent.
    void FindAllEnemy();
    // Development shortcuts: A gives 100 levels and 1000 points, K kills the player.
    void CheckCheat();

    // The mode's tuning and steps.
    virtual IMatchView* InGameView() = 0;
    virtual float FeedSpawnDistance() = 0;
    virtual float ItemSpawnDelay() = 0;
    virtual float GrowDelay() = 0;
    virtual int GrowCount() = 0;
    virtual int GrowLevel() = 0;
    virtual int GrowMaxLevel() = 0;
    virtual float RespawnDelay() = 0;
    virtual engine::Vector2 RespawnLevelRange() = 0;
    virtual void OnInit() = 0;
    virtual void AtStart() = 0;
    virtual void OnDiePlayer() = 0;

    // Read-only views for the screens and tests.
    const std::vector<SnakeRef<IMatchEnemy>>& Enemys() const { return _enemys; }
    const std::vector<IMatchEnemy*>& DeadEnemyPool() const { return _deadEnemyPool; }
    const std::shared_ptr<IngameData>& Data() const { return _data; }
    bool IsInert() const { return _inert; }

    struct Timers {
        float rank = 0, outlineRefresh = 0, grow = 0, respawn = 0, itemSpawn = 0, foodSpawn = 0, kill = 0,
              interstitial = 0;
    };
    const Timers& timers() const { return _timers; }

    void Reflect(engine::FieldVisitor& v) override;
    void Awake() override;
    void OnDestroy() override;

    // Scene references (editor values).
    engine::Ref<engine::Behaviour> _playerRef;
    engine::Ref<engine::GameObject> _enemyParents;
    std::vector<engine::Ref<engine::Behaviour>> _enemyRefs;
    std::vector<engine::Ref<engine::GameObject>> _fieldBackgroundObjs;
    engine::Ref<engine::Transform> _activeItemPoolTF;
    engine::Ref<engine::GameObject> _fieldWall;
    engine::Ref<engine::Transform> _leftTopWallPoint;
    engine::Ref<engine::Transform> _rightBottomWallPoint;
    engine::Ref<engine::GameObject> _crown;
    std::shared_ptr<IngameData> _data;

protected:
    // Binds the scene references to the snake interfaces (at creation; again after a test edits
    // the references).
    void BindSnakes();
    // Points the snakes, effects and boosts at this match (undone when it is destroyed).
    void InstallMatchHooks();
    engine::Routine Co_ActiveMagnet(float seconds);
    void SetName(engine::GameObject* obj);
    Korvane::Statics::ESkinType GetSkinTypeByProb();
    GameItemType GetItemTypeByProb();

    void RefreshPlayer();
    void RespawnEnemy();
    void RankLevel();
    void GrowEnemy();
    void SpawnFeed();
    void SpawnItem();
    void KillOutside();
    void RefreshOutline();

    engine::Routine Co_Revive(SnakeRef<IMatchEnemy> enemy, engine::Vector3 pos, int level);

    SnakeRef<IMatchPlayer> _player;
    std::vector<SnakeRef<IMatchEnemy>> _enemys;
    std::vector<IMatchSnake*> _snakeRanking;
    std::vector<IMatchSnake*> _rankingView;
    std::vector<IMatchSnake*> _allSnake;
    std::vector<std::shared_ptr<Korvane::Statics::NameData>> _nameStack;
    std::vector<IMatchEnemy*> _deadEnemyPool;
    std::vector<EnemeyDistInfo> _growList;
    Timers _timers;
    bool _inert = false;
};

}  // namespace Ashgrove
