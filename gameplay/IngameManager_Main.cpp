/*
 * Prepares a stage, plays it against a clock and settles it by a boss fight. Set-up turns the
 * stage row into a boss level, skin and background; each playing frame then lowers the remaining
 * time before running the shared step. That remaining time also steers the end: a positive value
 * means the player was caught, anything else leads to the boss fight. The fight runs as two chains
 * of moves and coroutines beside a timed decision, and finishes in the player's or the boss's
 * death handler. The HUD, boss and camera may each be absent, so they are checked before use.
 */
#include "gameplay/IngameManager_Main.h"

#include "appcore/Analytics/AnalyticsHelper.h"
#include "appcore/Core/User.h"
#include "appcore/Tidewell/Util/StringExtension.h"
#include "appcore/UserData.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/resources/Reflect.h"
#include "gameplay/CameraManager.h"
#include "gameplay/GameStateManager.h"
#include "gameplay/MainMode/StageDataModel.h"
#include "gameplay/Skin/SkinManager.h"
#include "toolkit/Util/CollectionExtensions.h"
#include "toolkit/Util/ColorExtensions.h"

namespace Ashgrove {

namespace {
using engine::Debug;
using Korvane::Tidewell::Analytics::AnalyticsHelper;
using Korvane::Tidewell::Analytics::EndReasonType;
using Korvane::Tidewell::Analytics::SubCategory;

// Nothing reads the value; its initializer registers the component type under both the qualified
// and the short name during static initialization.
const bool g_registered =
    engine::RegisterComponentType<IngameManager_Main>("Ashgrove::IngameManager_Main", "IngameManager_Main");

constexpr float kEndViewDelay = 2.0f;
}  // namespace

void IngameManager_Main::Reflect(engine::FieldVisitor& v) {
    IngameManager::Reflect(v);
    v.Field("_mainData", _mainData);
    // The field named "_boss" fills _bossRef. The _boss member is not reflected; Awake derives it
    // from this reference.
    v.Field("_boss", _bossRef);
    v.Field("_bossPoints", _bossPoints);
    v.Field("_bossEndPoint", _bossEndPoint);
    v.Field("_bossEndPoint2", _bossEndPoint2);
    v.Field("_playerEndPoint", _playerEndPoint);
    v.Field("_playerEndPoint2", _playerEndPoint2);
}

void IngameManager_Main::Awake() {
    IngameManager::Awake();
    // An inert manager leaves before any tuning is loaded, so _mainData can still be null. The
    // tuning getters dereference it unchecked and must not be called in that state.
    if (IsInert()) return;
    if (!_mainData) _mainData = engine::Resources::Load<MainModeData>(MainModeData::RESOURCE_PATH);
    if (!_mainData) {
        Debug::LogError(std::string("IngameManager: ") + MainModeData::RESOURCE_PATH + " 설정이 없어 기본값을 사용합니다.");
        // Default-constructed tuning keeps the pointer non-null for a live manager, which every
        // tuning getter relies on.
        _mainData = std::make_shared<MainModeData>();
    }
    _boss = SnakeRef<IMatchBoss>(_bossRef.get());
}

std::function<std::unique_ptr<IMainMatchView>()> IngameManager_Main::CreateView;

// Creates the HUD on first use and keeps ownership; callers get a borrowed pointer that can be
// null. While there is no HUD each call tries again, so a factory set later still takes effect,
// and _viewMissingLogged limits the two failure messages to one in total.
IMainMatchView* IngameManager_Main::MainView() {
    if (!_ingameView) {
        if (!CreateView) {
            // No HUD linked into this build: the match runs without one.
            if (!_viewMissingLogged) Debug::LogWarning("IngameManager: 인게임 HUD가 연결되지 않았습니다.");
            _viewMissingLogged = true;
            return nullptr;
        }
        _ingameView = CreateView();
        if (!_ingameView) {
            // Logged once: the match runs on without a HUD.
            if (!_viewMissingLogged) Debug::LogError(std::string(PATH_INGAMEVIEW) + "에 프리팹이 없습니다.");
            _viewMissingLogged = true;
            return nullptr;
        }
    }
    return _ingameView.get();
}

// ---- tuning over the limit ------------------------------------------------------------------

float IngameManager_Main::FeedSpawnDistance() {
    // LeftTimeRate grows from 0 to 1 as time passes, so the distance moves from range.x at the
    // start to range.y at the end. With 20 seconds left the rate is (80 - 20) / 80 = 0.75.
    const engine::Vector2 range = Data()->_feedSpawnDistanceRange;
    return engine::Mathf::Lerp(range.x, range.y, LeftTimeRate());
}

float IngameManager_Main::ItemSpawnDelay() {
    // The rate is elapsed time, so .x belongs to the second half. With 30 seconds left it is 50 /
    // 80 = 0.625 and picks .x; at exactly 40 seconds it is 0.5, which still picks .y.
    return LeftTimeRate() > 0.5f ? _mainData->_itemSpawnDelay.x : _mainData->_itemSpawnDelay.y;
}

int IngameManager_Main::GrowLevel() {
    const engine::Vector2 r = _mainData->_growLevelOffsetRange;
    // The cast drops the fraction toward zero: a draw of 2.9 gives 2.
    return static_cast<int>(engine::Random::Range(r.x, r.y));
}

float IngameManager_Main::RespawnDelay() {
    const engine::Vector2 r = _mainData->_respawnDelayRange;
    // The curve reshapes the elapsed fraction before the blend. For a range of 2 to 4, a curve
    // value of 0.5 gives a delay of 3, whatever the clock says.
    return engine::Mathf::Lerp(r.x, r.y, _mainData->_respawnDelayCurve.Evaluate(LeftTimeRate()));
}

// ---- set-up and start -----------------------------------------------------------------------

void IngameManager_Main::OnInit() {
    int id = UserData::Stage;
    auto row = StageDataModel::GetStageData(id);
    if (!row) {
        Debug::Log(Korvane::Util::ColorExtensions::Red(engine::Format(
            "[{0}] {1} 찾으려는 스테이지 데이터가 없어 마지막 스테이지로 대체합니다.", "IngameManager", id)));
        // Only a non-empty stage table replaces the id. With an empty one the id stays as it was
        // and row stays null, which the level-1 branch below handles.
        if (StageDataModel::MaxStage() > 0) {
            id = StageDataModel::MaxStage();
            row = StageDataModel::GetStageData(id);
        }
    }
    // Stores the id after the fallback, so the saved stage is the one really being prepared.
    Korvane::Core::User::SetStage(id);
    Korvane::Core::User::Save();
    Debug::Log(engine::Format("[{0}] {1}스테이지를 준비합니다.", "IngameManager", id));
    _preparedStage = id;

    const std::string remote = Korvane::Tidewell::Util::StringExtension::RemoteConfigToString(
        Korvane::Statics::RemoteConfig::BOSS_LEVEL_EASY);
    if (remote.empty()) Debug::LogError("LevelManager_Normal 보스 난이도 하향 리모트 컨피그 값이 없습니다.");
    // The view points into remote, so that string must stay a named local that outlives every read
    // of easy.
    const std::string_view easy = remote.empty() ? std::string_view("0") : std::string_view(remote);
    int bossSkinId = 0;
    int fieldNum = 1;
    if (row) {
        // Only a remote value of exactly 1 selects the easier level; an empty setting was turned
        // into "0" above and keeps the normal one.
        _bossLevel = Korvane::Util::CollectionExtensions::IntValue(easy, 0) == 1 ? row->boss_level_easy : row->boss_level;
        bossSkinId = row->boss_skin_id;
        fieldNum = row->field_num;
    } else {
        // No stage rows at all: a level-1 boss on the first field rather than no match.
        Debug::LogError(engine::Format("[{0}] {1} 스테이지 데이터가 하나도 없어 보스 레벨 1로 진행합니다.",
                                       "IngameManager", id));
        _bossLevel = 1;
    }

    auto skin = SkinManager::GetSkinItem(bossSkinId);
    if (IMatchBoss* boss = Boss()) {
        engine::Ref<engine::Behaviour> self(this);
        // The death callback holds a reference to the manager and resolves it when called. If it
        // no longer resolves, the cast yields null and nothing happens.
        boss->Init([self] {
            if (auto* m = dynamic_cast<IngameManager_Main*>(self.get())) m->OnDieBoss();
        });
        boss->OnInit(id, skin, _bossLevel, _bossPoints, _mainData->_bossMoveTime);
    } else {
        Debug::LogWarning("IngameManager: 보스 뱀이 없습니다.");
    }
    if (IMainMatchView* view = MainView()) view->SetBossLevel(_bossLevel);
    Debug::Log(engine::Format("[{0}] ID:{1} 보스", "IngameManager", bossSkinId));

    // field_num counts from 1: the value 2 switches on index 1 and switches the others off. A
    // number outside the list leaves no background active.
    for (size_t i = 0; i < _fieldBackgroundObjs.size(); ++i)
        if (auto* bg = _fieldBackgroundObjs[i].get()) bg->SetActive(static_cast<int>(i) + 1 == fieldNum);

    MatchLinks& links = MatchLinks::Current();
    if (links.LobbyShow) links.LobbyShow();
    if (links.MiddleBarRefreshRVButtonInfo) links.MiddleBarRefreshRVButtonInfo();

    // The clock and the fight flag are reset together; a flag left set would make StartBossFight
    // return at once.
    _leftTime = LIMIT_TIME;
    _bossFightStarted = false;
}

void IngameManager_Main::AtStart() {
    // The start events go out on the first attempt at a stage only. The check has to come before
    // the increment below, and OnDieBoss sets the counter back to 0 for the next stage.
    if (UserData::CurrentStageAttemptCount == 0) {
        AnalyticsHelper::SendStageEventStart();
        AnalyticsHelper::SendCustomEventStart();
    }
    MatchLinks& links = MatchLinks::Current();
    if (links.TopBarOnStart) links.TopBarOnStart();
    if (links.LobbyHide) links.LobbyHide();
    if (links.MiddleBarHide) links.MiddleBarHide();
    if (IMainMatchView* view = MainView()) {
        view->Show();
        view->StartNavigate();
    }
    UserData::CurrentStageAttemptCount += 1;
    UserData::TotalStageAttemptCount += 1;
    AnalyticsHelper::SendDesignEvent(EGameMode::Main, SubCategory::PC);
}

// ---- the match ------------------------------------------------------------------------------

void IngameManager_Main::OnPlaying() {
    if (IsInert()) return;
    // Waiting for the revive answer: clock, play times and the shared step stand still.
    if (IMatchPlayer* player = Player(); player && player->IsDead()) return;
    // Tested before the subtraction, so the frame that crosses zero is still played in full. With
    // 0.01 seconds left and a 0.02 second frame the clock becomes -0.01, the shared step runs, and
    // the next call asks for the end.
    if (_leftTime < 0) {
        if (GameStateManager* state = GameStateManager::Instance()) state->OnEnd();
        return;
    }
    const float dt = engine::Time::deltaTime();
    _leftTime -= dt;
    if (IMainMatchView* view = MainView()) view->RefreshGameTime(_leftTime);
    // The play times advance only on frames that reach this point, so waiting for a revive and the
    // boss fight do not add to them.
    UserData::TryPlayTime += dt;
    UserData::StagePlaytime += dt;
    UserData::TotalPlaytime += dt;
    IngameManager::OnPlaying();
}

void IngameManager_Main::OnDiePlayer() {
    // The state tells the two kinds of death apart: once it is End, the player can only have lost
    // the boss fight. This branch must not ask the state manager to end again.
    if (GameStateManager::State() == EGameState::End) {
        // Lost the boss fight.
        Debug::Log(engine::Format("[{0}] 보스전 패배: 플레이어 Lv{1}, 보스 Lv{2}", "IngameManager",
                                  Player() ? Player()->Level() : 0, Boss() ? Boss()->Level() : _bossLevel));
        if (IMatchBoss* boss = Boss()) {
            boss->OnWin();
            if (CameraManager* camera = CameraManager::Instance()) camera->SetTarget(boss->HeadTF());
        }
        if (IMainMatchView* view = MainView()) view->ShowEndView(kEndViewDelay, true);
        AnalyticsHelper::SendCustomEventTryEnd(EGameMode::Main, EndReasonType::KilledByBoss);
        AnalyticsHelper::SendCustomEventTryEnd2(EGameMode::Main);
        return;
    }
    IMainMatchView* view = MainView();
    // The revive needs strictly more than the minimum time, so exactly 10 seconds left ends the
    // match. It also needs a HUD, since without one nobody could answer the question.
    if (_leftTime > REVIVE_MIN_LEFT_TIME && !UserData::IsCurStageTryReviveAttempt && view) {
        engine::Ref<engine::Behaviour> self(this);
        view->ShowReviveView(
            [self] {
                // The first callback revives the player, and OnPlaying then resumes from the
                // unchanged clock.
                if (auto* m = dynamic_cast<IngameManager_Main*>(self.get()))
                    if (IMatchPlayer* player = m->Player()) player->Revive();
            },
            [self] {
                // The second callback takes the same path as a death for which no revive was
                // offered.
                if (auto* m = dynamic_cast<IngameManager_Main*>(self.get())) m->EndKilledByEnemy();
            });
        return;
    }
    EndKilledByEnemy();
}

// Leaves the clock as it stands: End reads the time still left as a finish without a boss fight.
void IngameManager_Main::EndKilledByEnemy() {
    Debug::Log(engine::Format("[{0}] 적에게 잡혀 매치가 끝났습니다. 남은 시간 {1:0.0}초", "IngameManager", _leftTime));
    AnalyticsHelper::SendCustomEventTryEnd(EGameMode::Main, EndReasonType::KilledByEnemy);
    AnalyticsHelper::SendCustomEventTryEnd2(EGameMode::Main);
    if (GameStateManager* state = GameStateManager::Instance()) state->OnEnd();
}

void IngameManager_Main::End(EGameMode mode) {
    IngameManager::End(mode);
    if (IsInert()) return;
    IMainMatchView* view = MainView();
    // Time left means the player was caught, so the match closes with the end view alone. Zero or
    // less is the time-out and goes on to the boss fight.
    if (_leftTime > 0) {
        if (view) view->ShowEndView(kEndViewDelay, false);
        return;
    }
    Debug::Log(engine::Format("[{0}] 제한 시간이 끝났습니다.", "IngameManager"));
    if (!view) {
        // With no HUD there is no time-over screen to wait for, so the fight starts at once.
        StartBossFight();
        return;
    }
    engine::Ref<engine::Behaviour> self(this);
    view->ShowTimeOver([self] {
        if (auto* m = dynamic_cast<IngameManager_Main*>(self.get())) m->StartBossFight();
    });
}

// ---- the boss fight -------------------------------------------------------------------------

void IngameManager_Main::StartBossFight() {
    // A second run would put the heads into the path lists again and start a second decision, so
    // the flag lets one call through per set-up.
    if (_bossFightStarted) return;
    _bossFightStarted = true;
    Debug::Log(engine::Format("[{0}] 보스전을 시작합니다: 플레이어 Lv{1}, 보스 Lv{2}", "IngameManager",
                              Player() ? Player()->Level() : 0, Boss() ? Boss()->Level() : _bossLevel));
    if (_fieldWall) _fieldWall->SetActive(false);
    // The loop walks by index, so the items must stay children of this parent while they are
    // switched off.
    if (engine::Transform* items = _activeItemPoolTF.get())
        for (int i = 0; i < items->childCount(); ++i) items->GetChild(i)->gameObject()->SetActive(false);
    for (auto& e : Enemys())
        if (e) e->OnBossFight();

    IMatchPlayer* player = Player();
    IMatchBoss* boss = Boss();
    engine::Ref<engine::Behaviour> self(this);
    // Builds a callback that resolves the manager when it runs and starts the given coroutine on
    // it; one helper serves both snakes.
    auto after = [self](engine::Routine (IngameManager_Main::*charge)()) {
        return [self, charge] {
            if (auto* m = dynamic_cast<IngameManager_Main*>(self.get())) m->StartCoroutine((m->*charge)());
        };
    };
    if (player) {
        // The current head goes in front of the scene's points so the path starts where the snake
        // is. This changes the member list itself, not a copy.
        _playerEndPoint.insert(_playerEndPoint.begin(), engine::Ref<engine::Transform>(player->HeadTF()));
        player->MoveBezier(_playerEndPoint, MainModeData::ReadyToFightCurveDuration, {},
                           after(&IngameManager_Main::Co_PlayerCharge));
        player->OnBossFight();
    }
    if (boss) {
        boss->OnBossFight();
        _bossEndPoint.insert(_bossEndPoint.begin(), engine::Ref<engine::Transform>(boss->HeadTF()));
        boss->MoveBezier(_bossEndPoint, MainModeData::ReadyToFightCurveDuration, {},
                         after(&IngameManager_Main::Co_BossCharge));
    }
    if (CameraManager* camera = CameraManager::Instance()) camera->OnBossFight(true);
    // The decision's wait starts now, alongside the approach, so its limit also covers the
    // approach, the ready pause and the charge.
    StartCoroutine(Co_Decision());
}

engine::Routine IngameManager_Main::Co_PlayerCharge() {
    co_await engine::WaitForSeconds(MainModeData::ReadyToFightTime);
    // Looked up after the wait, because the snake may have gone in the meantime.
    IMatchPlayer* player = Player();
    if (!player) co_return;
    engine::Ref<engine::Transform> head(player->HeadTF());
    // The head is inserted twice, so the first two points of the charge path coincide.
    _playerEndPoint2.insert(_playerEndPoint2.begin(), head);
    _playerEndPoint2.insert(_playerEndPoint2.begin(), head);
    // The callback holds the snake's own reference, so it tests whether the snake still exists
    // without needing the manager.
    SnakeRef<IMatchPlayer> ref = _player;
    player->MoveBezier(_playerEndPoint2, MainModeData::FightMoveDuration, [ref] {
        if (ref) ref->CheckDead();
    }, {});
}

engine::Routine IngameManager_Main::Co_BossCharge() {
    // The body is arranged before the pause, so this happens ahead of the charge; the boss is
    // looked up again once the pause is over.
    if (IMatchBoss* boss = Boss()) boss->ArrangeBody();
    co_await engine::WaitForSeconds(MainModeData::ReadyToFightTime);
    IMatchBoss* boss = Boss();
    if (!boss) co_return;
    engine::Ref<engine::Transform> head(boss->HeadTF());
    _bossEndPoint2.insert(_bossEndPoint2.begin(), head);
    _bossEndPoint2.insert(_bossEndPoint2.begin(), head);
    SnakeRef<IMatchBoss> ref = _boss;
    boss->MoveBezier(_bossEndPoint2, MainModeData::FightMoveDuration, [ref] {
        if (ref) ref->CheckDead();
    }, {});
}

// Settles a fight in which neither charge killed anyone. It compares levels and calls the same
// handlers a real death would; OnDiePlayer takes its boss-fight branch only while the state is
// End.
engine::Routine IngameManager_Main::Co_Decision() {
    co_await engine::WaitForSeconds(MainModeData::MAX_BOSSFIGHT_TIME);
    IMatchPlayer* player = Player();
    IMatchBoss* boss = Boss();
    // A death in the charge already ran its callback.
    if (player && player->IsDead()) co_return;
    if (boss && boss->IsDead()) co_return;
    // A missing player counts as level 0 and a missing boss as the stage's boss level. At 30
    // against 30 the player wins; at 29 against 30 the boss does.
    const int playerLevel = player ? player->Level() : 0;
    const int bossLevel = boss ? boss->Level() : _bossLevel;
    // An equal level favours the player.
    if (playerLevel < bossLevel)
        OnDiePlayer();
    else
        OnDieBoss();
}

void IngameManager_Main::OnDieBoss() {
    Debug::Log(engine::Format("[{0}] 보스전 승리: {1}스테이지를 클리어했습니다.", "IngameManager", UserData::Stage));
    if (IMainMatchView* view = MainView()) view->ShowEndView(kEndViewDelay, true);
    // The events are sent before the stage advances and the counters are cleared, so whatever they
    // read from UserData still describes the finished stage.
    AnalyticsHelper::SendCustomEventTryEnd(EGameMode::Main, EndReasonType::Clear);
    AnalyticsHelper::SendCustomEventTryEnd2(EGameMode::Main);
    AnalyticsHelper::SendStageEventClear();
    // This may step past the last stage. OnInit then finds no row and falls back to the highest
    // one.
    UserData::Stage += 1;
    UserData::CurrentStageAttemptCount = 0;
    UserData::StagePlaytime = 0;
    UserData::StageReviveAttempts = 0;
    UserData::EventAttemptCount = 0;
    UserData::CurrentStageISWatchCount = 0;
    UserData::CurrentStageRVWatchCount = 0;
    // Saved after all the changes, so the new stage and its cleared counters are stored together.
    UserData::Save();
}

}  // namespace Ashgrove
