/*
 * Runs an event match that has no time limit: it moves through phases of tuning and ends when the
 * player dies. Set-up resets the timers and opens a chain of fade, countdown and start, in which a
 * missing link is replaced by calling the next step directly. Each playing frame advances the
 * event item, phase and interstitial timers, then runs the shared step. The current phase index
 * ties these together, since nearly all the tuning is looked up by it.
 */
#include "gameplay/IngameManager_SeasonEvent.h"

#include <cmath>
#include <limits>

#include "ads/Tidewell/Ads/AdsHelper.h"
#include "appcore/Analytics/AnalyticsHelper.h"
#include "appcore/Statics/Records.h"
#include "appcore/Tidewell/Util/StringExtension.h"
#include "appcore/UserData.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/resources/Reflect.h"
#include "gameplay/GameStateManager.h"
#include "gameplay/Items/ObjectManager.h"
#include "toolkit/Util/CollectionExtensions.h"

namespace Ashgrove {

namespace {
using engine::Debug;
using Korvane::Tidewell::Ads::AdsHelper;
using Korvane::Tidewell::Ads::EInterstitialPlacement;
using Korvane::Tidewell::Analytics::AnalyticsHelper;
using Korvane::Tidewell::Analytics::EndReasonType;
using Korvane::Tidewell::Analytics::SubCategory;

// Nothing reads the value; the registration happens as a side effect of initializing it.
const bool g_registered = engine::RegisterComponentType<IngameManager_SeasonEvent>(
    "Ashgrove::IngameManager_SeasonEvent", "IngameManager_SeasonEvent");

// Modes outside these two still play, but their attempts are not counted and they show no
// interstitials.
bool IsEventMode(EGameMode mode) { return mode == EGameMode::Snack || mode == EGameMode::Christmas; }

void LogPhase(int oneBased) { Debug::Log(engine::Format("{0} 페이즈", oneBased)); }
}  // namespace

void IngameManager_SeasonEvent::Reflect(engine::FieldVisitor& v) {
    IngameManager::Reflect(v);
    // Awake uses this value to find the tuning resource when the scene gives no _eventData.
    v.Field("_mode", _mode);
    v.Field("_eventData", _eventData);
}

void IngameManager_SeasonEvent::Awake() {
    IngameManager::Awake();
    if (IsInert()) return;
    if (!_eventData) {
        const std::string path = EventModeData::ResourcePathOf(_mode);
        // An empty path means the mode has no resource; loading is skipped and the defaults below
        // apply.
        if (!path.empty()) _eventData = engine::Resources::Load<EventModeData>(path);
    }
    if (!_eventData) {
        Debug::LogError(engine::Format("IngameManager: {0}의 EventModeData 설정이 없어 기본값을 사용합니다.",
                                       engine::EnumToString(_mode)));
        _eventData = std::make_shared<EventModeData>();
    }
}

std::function<std::unique_ptr<IEventMatchView>()> IngameManager_SeasonEvent::CreateView;

IEventMatchView* IngameManager_SeasonEvent::EventView() {
    if (!_ingameView) {
        // The flag also means that creation has been given up. Unlike a plain log guard it stops
        // every later attempt, so CreateView has to be set before the first call on this manager.
        if (_viewMissingLogged) return nullptr;
        if (CreateView) _ingameView = CreateView();
        if (!_ingameView) {
            // Logged once: the match runs on without a HUD.
            Debug::LogError(std::string(PATH_INGAMEVIEW) + "에 프리팹이 없습니다.");
            _viewMissingLogged = true;
            return nullptr;
        }
    }
    return _ingameView.get();
}

// ---- tuning of the current phase ------------------------------------------------------------

float IngameManager_SeasonEvent::FeedSpawnDistance() {
    const engine::Vector2 range = Data()->_feedSpawnDistanceRange;
    // Drawn anew at each read, with no link to the phase or to elapsed time.
    return engine::Random::Range(range.x, range.y);
}
// These getters read their list at the current _phase on every call, so a phase switch takes
// effect at the next read and nothing has to be pushed to the shared step.
float IngameManager_SeasonEvent::ItemSpawnDelay() { return EventModeData::At(_eventData->_itemSpawnDelay, _phase, 3.0f); }
float IngameManager_SeasonEvent::GrowDelay() { return EventModeData::At(_eventData->_growDelays, _phase, 3.0f); }
int IngameManager_SeasonEvent::GrowCount() { return EventModeData::At(_eventData->_growEnemyCounts, _phase, 4); }
int IngameManager_SeasonEvent::GrowMaxLevel() { return EventModeData::At(_eventData->_growMaxLevels, _phase, 5); }
float IngameManager_SeasonEvent::RespawnDelay() { return EventModeData::At(_eventData->_respawnDelays, _phase, 2.0f); }
engine::Vector2 IngameManager_SeasonEvent::RespawnLevelRange() {
    return EventModeData::At(_eventData->_spawnLevelRateRange, _phase, engine::Vector2{0.5f, 1.2f});
}
int IngameManager_SeasonEvent::GrowLevel() {
    const engine::Vector2 r = EventModeData::At(_eventData->_growLevelRange, _phase, engine::Vector2{0, 0});
    // The fraction is cut off toward zero: a draw of 3.8 gives 3.
    return static_cast<int>(engine::Random::Range(r.x, r.y));
}

// ---- set-up and start -----------------------------------------------------------------------

void IngameManager_SeasonEvent::OnInit() {
    if (!_fieldBackgroundObjs.empty()) {
        // The pick is compared with indices from 0 to size - 1, so the draw must exclude its upper
        // bound; a pick equal to the size would leave every background off.
        const int pick = engine::Random::Range(0, static_cast<int>(_fieldBackgroundObjs.size()));
        for (size_t i = 0; i < _fieldBackgroundObjs.size(); ++i)
            if (auto* bg = _fieldBackgroundObjs[i].get()) bg->SetActive(static_cast<int>(i) == pick);
    }

    // Lists that do not match the phases are read at their last entry (see EventModeData::At).
    for (const std::string& name : _eventData->MismatchedLists())
        Debug::LogError(engine::Format("IngameManager: EventModeData {0}의 개수가 페이즈 수({1})와 다릅니다.", name,
                                       _eventData->PhaseCount()));
    // Starting below zero lengthens only the first wait by this constant; SpawnEventItem restarts
    // the timer from 0 afterwards.
    _eventSpawnTimer = -FIRST_EVENT_ITEM_EXTRA_DELAY;
    _timer = 0;
    _phase = 0;
    if (_eventData->PhaseCount() > 0) {
        _phaseTime = _eventData->_phasePlayTime[0];
    } else {
        // No phase list: the match stays in one phase.
        Debug::LogError("IngameManager: EventModeData _phasePlayTime이 비어 있어 한 페이즈로 진행합니다.");
        // The phase timer does not reach this value in any real match, so SwitchPhase keeps
        // returning early.
        _phaseTime = std::numeric_limits<float>::max();
    }
    LogPhase(1);

    const std::string remote = Korvane::Tidewell::Util::StringExtension::RemoteConfigToString(
        Korvane::Statics::RemoteConfig::IS_EVT_INTERVAL);
    _interstitalInterval = Korvane::Util::CollectionExtensions::FloatValue(remote, 0);
    // Written so that NaN counts as not positive too.
    if (!(_interstitalInterval > 0)) {
        Debug::LogError("GameManager 이벤트 인터스티셜 인터벌이 0초 이하입니다.");
        // An interval this large keeps CheckInterstitial from ever coming due, so a missing or
        // zero setting means no interstitials.
        _interstitalInterval = std::numeric_limits<float>::max();
    }

    MatchLinks& links = MatchLinks::Current();
    if (links.LobbyHide) links.LobbyHide();
    engine::Ref<engine::Behaviour> self(this);
    // Resolves the manager when the fade finishes; if it no longer resolves, the countdown is not
    // started.
    auto afterFade = [self] {
        if (auto* m = dynamic_cast<IngameManager_SeasonEvent*>(self.get())) m->StartCountDown();
    };
    if (links.Fade)
        links.Fade(1.0f, false, std::move(afterFade));
    else
        afterFade();
}

void IngameManager_SeasonEvent::StartCountDown() {
    engine::Ref<engine::Behaviour> self(this);
    auto onEnd = [self] {
        auto* m = dynamic_cast<IngameManager_SeasonEvent*>(self.get());
        // The countdown may finish after the match has left Ready. Starting it again then would be
        // wrong, so only a match still waiting goes on.
        if (!m || GameStateManager::State() != EGameState::Ready) return;
        if (IEventMatchView* view = m->EventView()) {
            view->OnStartDelay();
        } else if (GameStateManager* state = GameStateManager::Instance()) {
            // Without a HUD nothing else starts the match.
            state->OnStart();
        }
    };
    MatchLinks& links = MatchLinks::Current();
    // The opening's wait counts from the countdown's start.
    StartCoroutine(Co_Opening());
    // Without a countdown hook the end callback runs right here, while the opening coroutine is
    // still waiting.
    if (links.CountDownStart)
        links.CountDownStart(std::move(onEnd));
    else
        onEnd();
}

engine::Routine IngameManager_SeasonEvent::Co_Opening() {
    co_await engine::WaitForSeconds(HIDE_MIDDLEVIEW_DELAY);
    // The HUD and the links are read after the wait, so those current at that moment are used.
    if (IEventMatchView* view = EventView()) view->OnEndDelay();
    if (MatchLinks::Current().MiddleBarHide) MatchLinks::Current().MiddleBarHide();
}

void IngameManager_SeasonEvent::AtStart() {
    if (!IsEventMode(_mode)) return;
    UserData::EventAttemptCount += 1;
    UserData::TotalEventAttemptCount += 1;
    AnalyticsHelper::SendDesignEvent(_mode, SubCategory::PC);
}

// ---- the match ------------------------------------------------------------------------------

void IngameManager_SeasonEvent::OnPlaying() {
    // The order matters on the frame of a phase switch: the event item check still uses the old
    // phase's delay, while the shared step already reads the new phase's tuning.
    if (IsInert()) return;
    SpawnEventItem();
    SwitchPhase();
    CheckInterstitial();
    const float dt = engine::Time::deltaTime();
    UserData::EventTryPlaytime += dt;
    UserData::TotalEventPlaytime += dt;
    IngameManager::OnPlaying();
}

GameItemType IngameManager_SeasonEvent::GetEventItemTypeByProb() {
    return DrawByWeight(_eventData->_eventItemType, _eventData->_eventSpawnProb);
}

void IngameManager_SeasonEvent::SpawnEventItem() {
    _eventSpawnTimer += engine::Time::deltaTime();
    if (_eventSpawnTimer < EventModeData::At(_eventData->_eventItemSpawnDelay, _phase, 2.0f)) return;
    // Cleared before the attempt, so a point outside the field, an unknown type or an empty pool
    // costs a full interval instead of a retry on the next frame.
    _eventSpawnTimer = 0;

    float x, y, z;
    engine::Random::insideUnitSphere(x, y, z);
    const float dist = _eventData->_eventSpawnDistance;
    // The point is measured from the world origin. With a distance of 10, the draw (0.5, 0.2,
    // -0.4) gives (5, 2, -4); the field test ignores y, and the item is placed at x 5, z -4 and
    // its own height.
    const engine::Vector3 p{x * dist, y * dist, z * dist};
    if (!IsInsideField(p)) return;
    const GameItemType type = GetEventItemTypeByProb();
    if (type == GameItemType::Unknown) return;
    ObjectManager* objects = ObjectManager::Instance();
    ObjectPool<GameItem>* pool = objects ? objects->GetItemPool(type) : nullptr;
    if (!pool) return;
    GameItem* item = pool->Pop(10);
    if (!item) return;
    IMatchPlayer* player = Player();
    // The item's size follows the player's target scale, so it keeps its proportion to a grown
    // snake; without a player the base scale is 1.
    item->Spawn({p.x, item->Height(), p.z},
                (player ? player->TargetScale() : engine::Vector3{1, 1, 1}) * _eventData->_eventItemScale);
    item->Bounce();
    item->transform()->SetParent(_activeItemPoolTF.get());
}

void IngameManager_SeasonEvent::SwitchPhase() {
    _timer += engine::Time::deltaTime();
    if (_timer < _phaseTime) return;
    _timer = 0;
    // Clamped to 0 so that an empty phase list cannot give an index of -1.
    const int last = std::max(0, _eventData->PhaseCount() - 1);
    // With three phases the index runs 0, 1, 2 and then stays at 2: the last phase starts over
    // each time its duration runs out.
    _phase = std::min(_phase + 1, last);
    if (_eventData->PhaseCount() > 0) _phaseTime = _eventData->_phasePlayTime[static_cast<size_t>(_phase)];
    LogPhase(_phase + 1);
}

void IngameManager_SeasonEvent::CheckInterstitial() {
    _timers.interstitial += engine::Time::deltaTime();
    if (_timers.interstitial < _interstitalInterval) return;
    // Restarted before the mode check, so in other modes the timer just cycles without showing
    // anything.
    _timers.interstitial = 0;
    if (!IsEventMode(_mode)) return;
    const EGameMode mode = _mode;
    // Captures the mode by value and not the manager, so the ad and its counters do not depend on
    // the match still existing. The counters move only when the ad's own callback runs.
    auto onCountdown = [mode] {
        AdsHelper::Interstitial::Show(EInterstitialPlacement::Event_Game, [mode] {
            UserData::CurrentStageISWatchCount += 1;
            UserData::TotalIsWatchCount += 1;
            AnalyticsHelper::SendDesignEvent(mode, SubCategory::ISVC);
        });
    };
    MatchLinks& links = MatchLinks::Current();
    if (links.CountDownAD)
        links.CountDownAD(std::move(onCountdown));
    else
        onCountdown();
}

// ---- the end --------------------------------------------------------------------------------

void IngameManager_SeasonEvent::OnDiePlayer() {
    // The match ends once; a death after it (a late contact) changes nothing.
    if (GameStateManager::State() == EGameState::End) return;
    IMatchPlayer* player = Player();
    // Stored before OnEnd and the analytics calls, so the final level is in place for whatever
    // they read; 0 stands for a missing player.
    UserData::EventTryEndLevel = player ? player->Level() : 0;
    Debug::Log(engine::Format("[{0}] 이벤트 매치가 끝났습니다: Lv{1}", "IngameManager", UserData::EventTryEndLevel));
    if (GameStateManager* state = GameStateManager::Instance()) state->OnEnd();
    AnalyticsHelper::SendCustomEventTryEnd(_mode, EndReasonType::KilledByEnemy);
    AnalyticsHelper::SendCustomEventTryEnd2(_mode);
}

void IngameManager_SeasonEvent::End(EGameMode mode) {
    // An inert manager leaves before the bar hooks, the shared end and the quest update alike.
    if (IsInert()) return;
    MatchLinks& links = MatchLinks::Current();
    if (links.MiddleBarHide) links.MiddleBarHide();
    if (links.MiddleBarOnEventEnd) links.MiddleBarOnEventEnd();
    // The quest update comes after the shared end, and it runs for any mode value, not just those
    // IsEventMode accepts.
    IngameManager::End(mode);
    // Every event match brings the Snack quests up to date, a Christmas match included.
    if (OnEventMatchEnd) OnEventMatchEnd();
}

}  // namespace Ashgrove
