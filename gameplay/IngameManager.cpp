/*
 * Runs a snake match from set-up to end. Awake claims the scene slot, secures the settings and
 * binds the snakes; Init then prepares them, OnStart sets them moving, OnPlaying advances the
 * match each frame and End halts it. The steps of OnPlaying keep their own timers and meet in
 * shared lists: a dead enemy stays in _enemys but also waits in _deadEnemyPool until RespawnEnemy
 * takes it out. Other classes reach the match through static hooks, which Init installs and
 * OnDestroy clears.
 */
#include "gameplay/IngameManager.h"

#include <algorithm>
#include <cmath>

#include "appcore/Analytics/AnalyticsHelper.h"
#include "appcore/BuildTools/BuildSetting.h"
#include "appcore/SceneChangeHelper.h"
#include "appcore/Statics/Records.h"
#include "appcore/UserData.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/math/Mathf.h"
#include "engine/resources/Reflect.h"
#include "gameplay/CameraManager.h"
#include "gameplay/Items/ObjectManager.h"
#include "gameplay/Joystick/Joystick.h"
#include "gameplay/Effects/EffectPool.h"
#include "gameplay/GameStateManager.h"
#include "gameplay/Match/MatchHooks.h"
#include "gameplay/RVRewardManager.h"
#include "gameplay/Snake/SnakeBase.h"
#include "gameplay/Snake/SnakePart.h"
#include "gameplay/SceneSingleton.h"
#include "gameplay/Skin/SkinManager.h"
#include "toolkit/Util/CollectionExtensions.h"

namespace Ashgrove {

namespace {
using engine::Debug;
using engine::Vector3;
using Korvane::Statics::EAbilityType;
using Korvane::Statics::NameData;
using Analytics = Korvane::Tidewell::Analytics::AnalyticsHelper;

// Used as a local offset under the leader's head, so it scales with that head.
constexpr float kCrownHeight = 2.5f;

}  // namespace

IngameManager* IngameManager::Instance() { return SceneSingleton<IngameManager>::Peek(); }

void IngameManager::Reflect(engine::FieldVisitor& v) {
    // Scene references arrive as plain behaviours; BindSnakes turns them into the typed _player
    // and _enemys that the match uses.
    v.Field("_player", _playerRef);
    v.Field("_enemyParents", _enemyParents);
    v.Field("_enemys", _enemyRefs);
    v.Field("_fieldBackgroundObjs", _fieldBackgroundObjs);
    v.Field("_activeItemPoolTF", _activeItemPoolTF);
    v.Field("_fieldWall", _fieldWall);
    v.Field("_leftTopWallPoint", _leftTopWallPoint);
    v.Field("_rightBottomWallPoint", _rightBottomWallPoint);
    v.Field("_crown", _crown);
    v.Field("_data", _data);
}

void IngameManager::Awake() {
    if (!SceneSingleton<IngameManager>::Claim(this, "IngameManager")) {
        // A second manager stays in the scene but does nothing: Init, OnStart, OnPlaying and End
        // all return at once when this is set.
        _inert = true;
        return;
    }
    // Settings assigned in the scene win, then the resource, then plain defaults. After this _data
    // is never null, and the match steps rely on that by using it unchecked.
    if (!_data) _data = engine::Resources::Load<IngameData>(IngameData::RESOURCE_PATH);
    if (!_data) {
        Debug::LogError(std::string("IngameManager: ") + IngameData::RESOURCE_PATH + " 설정이 없어 기본값을 사용합니다.");
        _data = std::make_shared<IngameData>();
    }
    BindSnakes();
}

void IngameManager::OnDestroy() {
    // A rejected duplicate must stop here, or its destruction would wipe the hooks of the manager
    // that is running the match.
    if (SceneSingleton<IngameManager>::Peek() != this) return;
    SceneSingleton<IngameManager>::Release(this);
    Analytics::Sources.PlayerLevel = nullptr;
    Analytics::Sources.PlayerEarnedCoin = nullptr;
    // This hook and the two after it capture the manager itself, so they have to be emptied before
    // it goes.
    SnakeBase::SpawnFeedHook = nullptr;
    EffectPool::PlayerHeadSource = nullptr;
    RVRewardManager::Hooks.ActiveMagnet = nullptr;
}

void IngameManager::InstallMatchHooks() {
    // Captures nothing of this manager, which is why OnDestroy can leave it set.
    MatchHooks::ClearPartRegistry = &SnakePart::ClearIdentifier;
    SnakeBase::SpawnFeedHook = [this](const Vector3& p, const Vector3& s, std::shared_ptr<engine::Material> m) {
        SpawnFeed(p, s, std::move(m));
    };
    // Looks the player up at call time, so the effect pool gets the present head, or null when
    // there is no player.
    EffectPool::PlayerHeadSource = [this]() -> engine::Transform* {
        IMatchPlayer* player = Player();
        return player ? player->HeadTF() : nullptr;
    };
    // The magnet boost waits on this manager, so it ends with the match's scene and never acts
    // on the snake of a later scene.
    RVRewardManager::Hooks.ActiveMagnet = [this](float seconds) { StartCoroutine(Co_ActiveMagnet(seconds)); };
}

// Holds a magnet reward back until play is running, with its effect shown meanwhile, so none of
// the boost's seconds are spent waiting. End stops this routine, and a boost still waiting then is
// dropped.
engine::Routine IngameManager::Co_ActiveMagnet(float seconds) {
    if (EffectPool* pool = EffectPool::Instance()) pool->ShowMagnetEffect(true);
    while (GameStateManager::State() != EGameState::Playing) co_await engine::NextFrame();
    // Pool and player are looked up again after the wait, since either may have gone in the
    // meantime. The cast below turns a null player into a null snake.
    if (EffectPool* pool = EffectPool::Instance()) pool->ShowMagnetEffect(false);
    if (auto* snake = dynamic_cast<SnakeBase*>(Player())) snake->ActiveMagnet(seconds);
}

void IngameManager::BindSnakes() {
    _player = SnakeRef<IMatchPlayer>(_playerRef.get());
    // Tells a reference of the wrong type apart from an empty one, which Init reports later.
    // Enemies of the wrong type are left out without a message.
    if (_playerRef && !_player) Debug::LogError("IngameManager: _player는 플레이어 뱀이 아닙니다.");
    _enemys.clear();
    for (auto& ref : _enemyRefs) {
        SnakeRef<IMatchEnemy> enemy(ref.get());
        if (enemy) _enemys.push_back(enemy);
    }
}

engine::Transform* IngameManager::CrownTransfrom() const { return _crown ? _crown->transform() : nullptr; }

engine::Vector3 IngameManager::GetPlayerHeadScreenPos() {
    IMatchView* view = InGameView();
    IMatchPlayer* player = Player();
    // Zero also stands for "no view, player or head", so a caller cannot tell that case from a
    // real screen position.
    if (!view || !player || !player->HeadTF()) return {0, 0, 0};
    return view->GetScreenPosition(player->HeadTF()->position());
}

// The result refers to a buffer that the next call rewrites; copy it to keep it, as RankLevel
// does.
const std::vector<IMatchSnake*>& IngameManager::SnakeRanking() {
    _rankingView.assign(_allSnake.begin(), _allSnake.end());
    // Stable: the player (first in the list) stays ahead of equal levels, enemies keep scene order.
    // An insertion sort: a dozen snakes, and no scratch buffer as a stable sort takes.
    for (size_t i = 1; i < _rankingView.size(); ++i) {
        IMatchSnake* s = _rankingView[i];
        const int level = s->Level();
        size_t j = i;
        // The strict comparison is what keeps ties in order: player 5, A 8, B 5 becomes A, player,
        // B. With <= the later snake would pass its equal.
        for (; j > 0 && _rankingView[j - 1]->Level() < level; --j) _rankingView[j] = _rankingView[j - 1];
        _rankingView[j] = s;
    }
    return _rankingView;
}

// ---- set-up -------------------------------------------------------------------------------

void IngameManager::Init() {
    if (_inert) return;
    // Removing first leaves exactly one listener however often Init runs.
    SceneChangeHelper::RemoveListner(&MatchHooks::ClearSnakePartIdentifier);
    SceneChangeHelper::AddListner(&MatchHooks::ClearSnakePartIdentifier);
    InstallMatchHooks();

    // The player must go in first, as SnakeRanking settles ties by the order of this list.
    _allSnake.clear();
    if (IMatchPlayer* player = Player()) {
        _allSnake.push_back(player);
        player->Init([this] { OnDiePlayer(); });
        for (int i = 0; i < UserData::LevelUpgradeCount; ++i) player->TryAddBody(true, true);
        // The analytics sources hold a checked reference instead of the manager, and report 0 once
        // the snake has gone.
        SnakeRef<IMatchPlayer> p = _player;
        Analytics::Sources.PlayerLevel = [p] { return p ? p->Level() : 0; };
        Analytics::Sources.PlayerEarnedCoin = [p] { return p ? p->EarnedCoin() : 0; };
    } else {
        Debug::LogWarning("IngameManager: 플레이어 뱀이 없습니다.");
    }

    // Starts full, so the first OnPlaying ranks the snakes and shows the crown at once instead of
    // a whole delay later.
    _timers.rank = IngameData::RANK_DELAY;
    _timers.outlineRefresh = 0;
    _timers.grow = 0;
    _deadEnemyPool.clear();
    if (_enemys.size() < 2) Debug::LogWarning("IngameManager: 적 뱀이 2마리보다 적습니다.");

    for (auto& ref : _enemys) {
        IMatchEnemy* enemy = ref.get();
        if (!enemy) continue;
        _allSnake.push_back(enemy);
        SetName(enemy->SnakeObject());
        // The callback owns a copy of the checked reference, so it does not depend on the loop
        // variable.
        enemy->Init([this, ref] {
            if (ref) OnDieEnemy(ref.get());
        });
        enemy->OnInit(SkinManager::GetRandomSkin(GetSkinTypeByProb()));
    }
    // Reserved here so that play does not allocate for these lists. GrowEnemy inserts before it
    // erases, hence the one extra place; OnDieEnemy admits an enemy once, so the pool never
    // outgrows _enemys.
    _rankingView.reserve(_allSnake.size());
    _snakeRanking.reserve(_allSnake.size());
    _deadEnemyPool.reserve(_enemys.size());
    _growList.reserve(_enemys.size() + 1);

    // Hidden until RankLevel has a leader to put it on.
    if (_crown) _crown->SetActive(false);
    if (CameraManager* camera = CameraManager::Instance())
        if (IMatchPlayer* player = Player()) camera->SetTarget(player->HeadTF());
    if (!_leftTopWallPoint || !_rightBottomWallPoint)
        Debug::LogWarning("IngameManager: 필드 모서리가 없어 필드 제한 없이 진행합니다.");

    if (IMatchView* view = InGameView()) {
        view->Init();
        view->Hide();
    }

    UserData::TryPlayTime = 0;
    UserData::EventTryPlaytime = 0;
    UserData::Save();

    OnInit();
}

void IngameManager::SetName(engine::GameObject* obj) {
    // Names are dealt from a shuffled stack, so no row is used twice before the sheet runs out.
    // With 3 rows, the fourth snake triggers a new shuffle and may share a name with an earlier
    // one.
    if (_nameStack.empty()) {
        Korvane::Util::CollectionExtensions::Shuffle(NameData::_dataList);
        for (auto& row : NameData::_dataList)
            if (row) _nameStack.push_back(row);
    }
    std::string name;
    if (_nameStack.empty()) {
        // No name sheet: every enemy gets the fixed name rather than failing the match.
        Debug::LogWarning(std::string("IngameManager: 이름 데이터가 없어 기본 이름을 사용합니다. ") +
                          std::string(NameData::FallbackName));
        name = std::string(NameData::FallbackName);
    } else {
        name = _nameStack.back()->name;
        _nameStack.pop_back();
    }
    if (obj) obj->SetName(name);
}

Korvane::Statics::ESkinType IngameManager::GetSkinTypeByProb() {
    return DrawByWeight(_data->_enemySkinType, _data->_enemySkinTypeProb);
}

GameItemType IngameManager::GetItemTypeByProb() {
    return DrawByWeight(_data->_itemType, _data->_itemSpawnProb);
}

void IngameManager::OnStart() {
    if (_inert) return;
    AtStart();
    UserData::TotalAttemptCount += 1;
    IMatchPlayer* player = Player();
    // Shown as a whole percentage, rounded up: a multiplier of 0.125 shows 13, and a missing
    // player shows 0.
    if (IMatchView* view = InGameView())
        view->RefreshBuffValue(EAbilityType::Gold_Amount,
                               static_cast<int>(std::ceil((player ? player->SkinGold_Mult() : 0.0f) * 100.0f)));
    if (player) {
        player->OnStart();
        player->StartMove();
    }
    for (auto& e : _enemys)
        if (e) e->StartMove();
}

// ---- the shared step ------------------------------------------------------------------------

void IngameManager::OnPlaying() {
    if (_inert) return;
    // Each step decides for itself whether it is due, so an early return in one does not hold up
    // the others.
    RefreshPlayer();
    RespawnEnemy();
    RankLevel();
    GrowEnemy();
    SpawnFeed();
    SpawnItem();
    KillOutside();
    if (_data->_refreshOutline) RefreshOutline();
    // The pool holds only enemies waiting to return, so 12 enemies with 3 waiting show 9. An enemy
    // counts as alive from the moment RespawnEnemy takes it out, slightly before its Revive.
    if (Korvane::BuildTools::BuildSetting::IS_DEV())
        if (IMatchView* view = InGameView())
            view->RefreshAliveSnakeCount(static_cast<int>(_enemys.size()) - static_cast<int>(_deadEnemyPool.size()));
}

void IngameManager::RefreshPlayer() {
    engine::Vector2 d{0, 0};
    // An override that returns true supplies the direction and the joystick is not read. Without
    // one, an idle joystick ends the step here, before the particle timer and the speed display.
    if (!SteerOverride || !SteerOverride(d)) {
        FloatingJoystick* stick = FloatingJoystick::Instance();
        if (!stick || !stick->IsActive()) return;
        d = stick->Direction();
    }
    IMatchPlayer* player = Player();
    if (!player) return;
    player->RefreshParticleTimer();
    if (IMatchView* view = InGameView())
        view->RefreshBuffValue(EAbilityType::Move_Speed, static_cast<int>(std::floor(player->BuffSpeed())));
    if (player->IsWallCollide()) return;
    // A direction of almost no length has no usable angle; atan2 of two zeros is 0 and would snap
    // the head to yaw 0. The limit is on the squared length, so it means a length of 1e-5.
    if (d.sqrMagnitude() < 1e-10f) return;
    // x comes first so that yaw is measured from +z: stick up (0, 1) gives 0 degrees and stick
    // right (1, 0) gives 90.
    player->SetHeadYaw(std::atan2(d.x, d.y) * engine::Mathf::Rad2Deg);
}

void IngameManager::RespawnEnemy() {
    _timers.respawn += engine::Time::deltaTime();
    if (_timers.respawn < RespawnDelay() || _deadEnemyPool.empty()) return;
    IMatchPlayer* player = Player();
    if (!player || !player->HeadTF()) return;

    const engine::Vector2 band = player->VisibleDistRange();
    float ux, uy, uz;
    engine::Random::onUnitSphere(ux, uy, uz);
    const float r = engine::Random::Range(band.x, band.y);
    const Vector3 head = player->HeadTF()->position();
    const Vector3 candidate{head.x + ux * r, 0, head.z + uz * r};
    // A rejected point keeps the timer running: the next frame tries a fresh one.
    if (!IsInsideField(candidate)) return;
    // Dropping the sphere point's height shortens the distance, so r alone does not keep the enemy
    // far enough away. With a band of 20..30, r 25 and ux 0.6, uy 0.8, uz 0, the point lies only
    // 15 from a head at ground level and is rejected.
    if (Vector3::Distance(candidate, head) < band.x) return;

    _timers.respawn = 0;
    // The enemy that died last comes back first.
    IMatchEnemy* enemy = _deadEnemyPool.back();
    _deadEnemyPool.pop_back();
    SetName(enemy->SnakeObject());
    const engine::Vector2 range = RespawnLevelRange();
    const float playerLevel = static_cast<float>(player->Level());
    // The draw scales with the player's level and is cut to a whole number: a range of 0.5..1.5 at
    // level 10 draws between 5 and 15. At level 1 the cut could give 0, so 1 is the floor.
    const int level =
        std::max(1, static_cast<int>(engine::Random::Range(range.x * playerLevel, range.y * playerLevel)));
    // The pool holds bare pointers; the matching checked reference is found here so that Co_Revive
    // can notice an enemy that goes before the frame ends.
    for (auto& ref : _enemys)
        if (ref.get() == enemy) {
            StartCoroutine(Co_Revive(ref, candidate, level));
            break;
        }
}

engine::Routine IngameManager::Co_Revive(SnakeRef<IMatchEnemy> enemy, engine::Vector3 pos, int level) {
    // The remaining steps of this OnPlaying pass run before the enemy is revived. If End comes
    // first, the routine is stopped and the enemy stays down.
    co_await engine::WaitForEndOfFrame{};
    if (enemy) enemy->Revive(pos, level);
}

void IngameManager::RankLevel() {
    _timers.rank += engine::Time::deltaTime();
    if (_timers.rank < IngameData::RANK_DELAY) return;
    _timers.rank = 0;

    const std::vector<IMatchSnake*>& ranking = SnakeRanking();
    _snakeRanking.assign(ranking.begin(), ranking.end());
    if (_snakeRanking.empty()) return;

    if (_crown) {
        _crown->SetActive(true);
        engine::Transform* crown = _crown->transform();
        // The crown moves by becoming a child of the new leader's head; the local values are then
        // set outright, so nothing carries over from the previous one.
        crown->SetParent(_snakeRanking.front()->HeadTF(), false);
        crown->SetLocalPosition({0, kCrownHeight, 0});
        crown->SetLocalRotation(engine::Quaternion::identity());
        crown->SetLocalScale({1, 1, 1});
    }

    IMatchView* view = InGameView();
    if (view) {
        // Places without a snake stay null, so the view must accept fewer than three.
        std::array<IMatchSnake*, 3> top{nullptr, nullptr, nullptr};
        for (size_t i = 0; i < top.size() && i < _snakeRanking.size(); ++i) top[i] = _snakeRanking[i];
        view->RefreshRanking(nullptr, top);
    }
    IMatchPlayer* player = Player();
    if (!player) return;
    // Ranks count from 1; 0 means the player is not in the list.
    int rank = 0;
    for (size_t i = 0; i < _snakeRanking.size(); ++i)
        if (_snakeRanking[i] == player) {
            rank = static_cast<int>(i) + 1;
            break;
        }
    player->SetRank(rank);
    if (view) view->RefreshPlayerRank(player, rank);
}

void IngameManager::GrowEnemy() {
    _timers.grow += engine::Time::deltaTime();
    if (_timers.grow < GrowDelay()) return;
    _timers.grow = 0;
    IMatchPlayer* player = Player();
    if (!player || !player->HeadTF()) return;

    // The n farthest enemies, kept sorted nearest first without sorting them all.
    const int n = GrowCount();
    const Vector3 head = player->HeadTF()->position();
    _growList.clear();
    for (auto& ref : _enemys) {
        IMatchEnemy* enemy = ref.get();
        if (!enemy || !enemy->HeadTF()) continue;
        // Squared distances sort the same way and save the root.
        const float d = (enemy->HeadTF()->position() - head).sqrMagnitude();
        auto pos = std::find_if(_growList.begin(), _growList.end(),
                                [d](const EnemeyDistInfo& e) { return !(e.Distance < d); });
        if (static_cast<int>(_growList.size()) < n) {
            _growList.insert(pos, EnemeyDistInfo{enemy, d});
        } else if (pos != _growList.begin()) {
            // The front is the nearest of those kept, so it makes way for a farther enemy. With n
            // 2 and distances 9, 4, 16 the list goes 9, then 4 9, then 9 16. An enemy no farther
            // than the front is passed over, and n 0 keeps the list empty.
            _growList.insert(pos, EnemeyDistInfo{enemy, d});
            _growList.erase(_growList.begin());
        }
    }

    const int playerLevel = player->Level();
    for (const EnemeyDistInfo& info : _growList) {
        IMatchEnemy* enemy = info.Enemy;
        if (enemy->IsDead()) continue;
        // Growth happens out of sight: a head or tail in the viewport is enough to skip the enemy
        // this time.
        if (CameraManager::IsInViewport(enemy->HeadTF()->position())) continue;
        if (engine::Transform* tail = enemy->TailTF(); tail && CameraManager::IsInViewport(tail->position())) continue;
        const int g = playerLevel - enemy->Level();
        if (g < 0) continue;
        // The gap to the player plus GrowLevel, capped: player 20, enemy 14, GrowLevel 2 and a cap
        // of 5 give 8, cut to 5. Enemies above the player's level were skipped already, and a
        // negative GrowLevel can cancel a small gap.
        const int grow = g + GrowLevel();
        if (grow < 0) continue;
        const int c = std::min(grow, GrowMaxLevel());
        for (int i = 0; i < c; ++i) enemy->TryAddBody(true, true);
    }
}

void IngameManager::SpawnFeed() {
    _timers.foodSpawn += engine::Time::deltaTime();
    if (_timers.foodSpawn < _data->_feedSpawnDelay) return;
    ObjectManager* objects = ObjectManager::Instance();
    ObjectPool<GameItem>* pool = objects ? objects->GetItemPool(GameItemType::Feed) : nullptr;
    if (!pool) return;
    // Reset only once a pool is there, so a missing pool is tried again next frame. A point
    // outside the field, by contrast, uses up this turn.
    _timers.foodSpawn = 0;

    float x, y, z;
    engine::Random::insideUnitSphere(x, y, z);
    const float dist = FeedSpawnDistance();
    // Scattered around the world origin, not the player. The height plays no part: the field test
    // ignores it and Spawn gets the feed's own.
    const Vector3 p{x * dist, y * dist, z * dist};
    if (!IsInsideField(p)) return;
    GameItem* feed = pool->Pop(30);
    if (!feed) return;
    feed->Spawn({p.x, feed->Height(), p.z}, feed->transform()->localScale());
    feed->SetMaterial(objects->BaseFoodMaterial);
    feed->transform()->SetParent(_activeItemPoolTF.get());
    IMatchPlayer* player = Player();
    // Set after the parenting so that the final local scale is exactly this, whatever the new
    // parent did to it.
    feed->transform()->SetLocalScale((player ? player->TargetScale() : Vector3{1, 1, 1}) * 1.5f);
}

void IngameManager::SpawnFeed(const engine::Vector3& spawnPoint, const engine::Vector3& spawnScale,
                              std::shared_ptr<engine::Material> spawnMat) {
    ObjectManager* objects = ObjectManager::Instance();
    ObjectPool<GameItem>* pool = objects ? objects->GetItemPool(GameItemType::Feed) : nullptr;
    if (!pool) return;
    for (int i = 0; i < IngameData::FEED_SPAWN_COUNT; ++i) {
        float x, y, z;
        engine::Random::insideUnitSphere(x, y, z);
        (void)y;
        const Vector3 q{spawnPoint.x + x * _data->_feedSpawnScale, 0, spawnPoint.z + z * _data->_feedSpawnScale};
        // The first point outside the field ends the whole burst, so a snake that dies near a wall
        // may leave fewer pieces.
        if (!IsInsideField(q)) break;
        GameItem* feed = pool->Pop(10);
        if (!feed) break;
        feed->Spawn(q, spawnScale);
        feed->SetMaterial(spawnMat);
        feed->transform()->SetParent(_activeItemPoolTF.get());
    }
}

void IngameManager::SpawnItem() {
    _timers.itemSpawn += engine::Time::deltaTime();
    if (_timers.itemSpawn < ItemSpawnDelay()) return;
    // Reset before anything can fail, so a point outside the field or a missing pool costs this
    // turn.
    _timers.itemSpawn = 0;

    float x, y, z;
    engine::Random::insideUnitSphere(x, y, z);
    const float dist = _data->_itemSpawnDistance;
    const Vector3 p{x * dist, y * dist, z * dist};
    if (!IsInsideField(p)) return;
    const GameItemType type = GetItemTypeByProb();
    ObjectManager* objects = ObjectManager::Instance();
    ObjectPool<GameItem>* pool = objects ? objects->GetItemPool(type) : nullptr;
    if (!pool) return;
    GameItem* item = pool->Pop(10);
    if (!item) return;
    IMatchPlayer* player = Player();
    item->Spawn({p.x, item->Height(), p.z},
                (player ? player->TargetScale() : Vector3{1, 1, 1}) * _data->_itemSpawnScale);
    item->SetAngle(IngameData::ITEM_SPAWN_ROTATION());
    item->Bounce();
    item->transform()->SetParent(_activeItemPoolTF.get());
}

void IngameManager::KillOutside() {
    _timers.kill += engine::Time::deltaTime();
    if (_timers.kill < IngameData::KILL_OUTSIDE_DELAY) return;
    for (auto& ref : _enemys) {
        IMatchEnemy* enemy = ref.get();
        // A dead enemy's hidden head may lie outside; it is already waiting to come back.
        if (!enemy || enemy->IsDead() || !enemy->HeadTF()) continue;
        // An invincible enemy is only spared for now; it is tested again at the next check. Should
        // Die report to OnDieEnemy at once, that changes _deadEnemyPool and not _enemys, so this
        // loop is undisturbed.
        if (!IsInsideField(enemy->HeadTF()->position()) && !enemy->Invincibility()) enemy->Die();
    }
    _timers.kill = 0;
}

void IngameManager::RefreshOutline() {
    _timers.outlineRefresh += engine::Time::deltaTime();
    if (_timers.outlineRefresh < IngameData::OUTLINE_REFRESH_DELAY) return;
    _timers.outlineRefresh = 0;
    IMatchPlayer* player = Player();
    const int playerLevel = player ? player->Level() : 0;
    for (auto& ref : _enemys)
        if (ref) ref->RefreshOutline(UserData::Stage, playerLevel);
}

void IngameManager::OnDieEnemy(IMatchEnemy* enemy) {
    if (!enemy) return;
    // A death reported twice must not queue the enemy twice, or it would be revived twice and the
    // alive count would be too low.
    if (std::find(_deadEnemyPool.begin(), _deadEnemyPool.end(), enemy) != _deadEnemyPool.end()) return;
    _deadEnemyPool.push_back(enemy);
}

bool IngameManager::IsInsideField(const engine::Vector3& point) const {
    // Without both corners the field has no limit, so spawns are accepted anywhere and KillOutside
    // kills nobody.
    if (!_leftTopWallPoint || !_rightBottomWallPoint) return true;
    const Vector3 lt = _leftTopWallPoint->position();
    const Vector3 rb = _rightBottomWallPoint->position();
    // Top means larger z, so the z test runs from rb up to lt. Edges count as inside: with corners
    // (-50, 50) and (50, -50) in x and z, (50, 0) is in and (0, 51) is out.
    return point.x >= lt.x && point.x <= rb.x && point.z >= rb.z && point.z <= lt.z;
}

void IngameManager::FindAllEnemy() {
    if (!_enemyParents) return;
    std::vector<engine::Behaviour*> found;
    _enemyParents->GetComponentsInChildren<engine::Behaviour>(found, false);
    _enemyRefs.clear();
    for (engine::Behaviour* b : found)
        if (dynamic_cast<IMatchEnemy*>(b) && b->gameObject()->activeInHierarchy())
            _enemyRefs.emplace_back(b);
    // Only the bindings are renewed here; _allSnake and the enemies' death callbacks are set up in
    // Init, which has to run afterwards.
    BindSnakes();
}

void IngameManager::CheckCheat() {
    if (!Korvane::BuildTools::BuildSetting::IS_DEV()) return;
    IMatchPlayer* player = Player();
    if (!player) return;
    if (engine::Input::GetKeyDown("a")) {
        for (int i = 0; i < 100; ++i) player->TryAddBody(true, true);
        player->AddScore(1000);
    }
    if (engine::Input::GetKeyDown("k")) player->Die();
}

// ---- the shared end -------------------------------------------------------------------------

void IngameManager::End(EGameMode mode) {
    (void)mode;
    if (_inert) return;
    // Stopped first, so that a pending revive or a waiting magnet boost cannot act on the snakes
    // after the match is over.
    StopAllCoroutines();
    if (IMatchPlayer* player = Player()) player->StopMove();
    for (auto& e : _enemys)
        if (e) e->StopMove();
    if (IMatchView* view = InGameView()) {
        view->StopNavigate();
        view->OnEnd();
    }
}

}  // namespace Ashgrove
