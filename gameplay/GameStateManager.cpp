/*
 * Owns the game's state and drives the scene's managers through it. Awake claims the single
 * instance and prepares what the managers rely on, Start initialises them one by one and leaves
 * the state at Ready, and OnStart and OnEnd move it to Playing and End. Update does work only
 * while Playing. A second instance marks itself inert, and its later callbacks then do nothing.
 */
#include "gameplay/GameStateManager.h"

#include "ads/InterstitialManager.h"
#include "appcore/BuildTools/BuildSetting.h"
#include "appcore/Core/App.h"
#include "appcore/Core/User.h"
#include "appcore/UserData.h"
#include "engine/core/Find.h"
#include "engine/core/Log.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/resources/Reflect.h"
#include "gameplay/CameraManager.h"
#include "gameplay/Effects/EffectPool.h"
#include "gameplay/Helper.h"
#include "gameplay/IngameManager.h"
#include "gameplay/ObjectLayer.h"
#include "gameplay/RVRewardManager.h"
#include "gameplay/Skin/SkinManager.h"
#include "toolkit/Util/FrameHelper.h"


namespace Ashgrove {

namespace {
using engine::Debug;

const bool g_registered = [] {
    engine::RegisterEnumNames<EGameState>(
        {{"Ready", EGameState::Ready}, {"Playing", EGameState::Playing}, {"End", EGameState::End}});
    return engine::RegisterComponentType<GameStateManager>("Ashgrove::GameStateManager", "GameStateManager");
}();

engine::Ref<GameStateManager> g_instance;

// Announces the step about to run, so the last name reported tells where start-up stopped. The
// hook is optional.
void Step(const char* name) {
    if (GameStateManager::OnInitStep) GameStateManager::OnInitStep(name);
}
}  // namespace

const char* NameOf(EGameState state) {
    switch (state) {
        case EGameState::Ready: return "Ready";
        case EGameState::Playing: return "Playing";
        case EGameState::End: return "End";
    }
    // Reached only by a value outside the enumerators, such as a number cast to the enum.
    return "Ready";
}

GameStateManager* GameStateManager::Instance() {
    // The reference also reads as empty once its object is destroyed, so the next call searches
    // the scene again. This lets callers get the manager before its Awake has run.
    if (!g_instance) {
        g_instance = engine::Ref<GameStateManager>(engine::FindObjectOfType<GameStateManager>(true));
        if (!g_instance) {
            Debug::LogError("씬에 GameStateManager를 찾을 수 없습니다.");
            return nullptr;
        }
    }
    return g_instance.get();
}

EGameMode GameStateManager::Mode() {
    GameStateManager* m = Instance();
    return m ? m->_mode : EGameMode::Unknown;
}

EGameState GameStateManager::State() {
    GameStateManager* m = Instance();
    // With no manager in the scene the state reads as Ready, so callers that wait for Playing
    // simply stay idle.
    return m ? m->_state : EGameState::Ready;
}

void GameStateManager::ResetStatics() {
    g_instance.reset();
    _prePlayGameMode = EGameMode::Unknown;
    OnInitStep = nullptr;
    GameStateSource::Get = nullptr;
    Helper::AppRoutineHost = nullptr;
}

void GameStateManager::Reflect(engine::FieldVisitor& v) {
    v.Field("_mode", _mode);
    v.Field("_state", _state);
}

void GameStateManager::Awake() {
    // The first instance keeps its place. Instance() may already have stored this very object
    // before its Awake, hence the comparison with this.
    if (GameStateManager* held = g_instance.get(); held && held != this) {
        Debug::LogError("GameStateManager를 2개 이상 생성하려고 합니다.");
        _inert = true;
        return;
    }
    g_instance = engine::Ref<GameStateManager>(this);
    // Lets code read the state through a plain function hook without depending on this class;
    // OnDestroy takes it away again.
    GameStateSource::Get = [] { return GameStateManager::State(); };
    // Gameplay routines that must outlive the scene run on the app object.
    Helper::AppRoutineHost = [] { return static_cast<engine::Behaviour*>(Korvane::Core::App::singleton()); };

    Korvane::Core::App::SetResolution(Korvane::Core::App::ResolutionType::_900);
    if (Korvane::BuildTools::BuildSetting::IS_DEV()) {
        Korvane::Util::FrameHelper::Init(true, 60);
        Korvane::Util::FrameHelper::SetVisible(true);
    }
    UserData::Load();
    ObjectLayer::SetLayer();
    Helper::Init();
}

void GameStateManager::Start() {
    if (_inert) return;
    // Each step is announced before its manager is looked up, so its name is reported even when
    // the manager is absent and the step does nothing. The optional links are skipped when unset.
    Step("EffectPool");
    if (EffectPool* pool = EffectPool::Instance()) pool->Init();
    Step("CurrencyRegenerator");
    if (Links().CurrencyRegeneratorInit) Links().CurrencyRegeneratorInit();
    Step("RVRewardManager");
    RVRewardManager::Init(_mode);
    Step("EventRVRewardManager");
    if (Links().EventRVRewardManagerInit) Links().EventRVRewardManagerInit();
    Step("SkinManager");
    SkinManager::Init();
    Step("CameraManager");
    if (CameraManager* camera = CameraManager::Instance()) camera->Init();
    Step("IngameManager");
    if (IngameManager* ingame = IngameManager::Instance()) ingame->Init();
    Step("WorldRankingManager");
    if (Links().WorldRankingRefresh) Links().WorldRankingRefresh();

    _state = EGameState::Ready;
    Debug::Log(NameOf(_state));
}

void GameStateManager::Update() {
    if (_inert || _state != EGameState::Playing) return;
    if (IngameManager* ingame = IngameManager::Instance()) ingame->OnPlaying();
    if (EffectPool* pool = EffectPool::Instance()) pool->Refresh();
}

void GameStateManager::OnStart() {
    if (_inert) return;
    InterstitialAds::InterstitialManager::Lobby::StopTimer();
    if (IngameManager* ingame = IngameManager::Instance()) ingame->OnStart();
    // Set after IngameManager::OnStart, so code that reads the state during that call does not see
    // Playing yet, and Update starts driving the match only afterwards.
    _state = EGameState::Playing;
    Debug::Log(NameOf(_state));
}

void GameStateManager::OnEnd() {
    if (_inert) return;
    // Here the state changes first, the reverse of OnStart: whatever IngameManager::End triggers
    // already sees End.
    _state = EGameState::End;
    _prePlayGameMode = _mode;
    if (IngameManager* ingame = IngameManager::Instance()) ingame->End(_mode);
    Helper::Haptic(HapticTypes::LightImpact);
    Debug::Log(NameOf(_state));
}

void GameStateManager::OnDestroy() {
    // An inert duplicate also gets here, and must not clear the reference and the hook that belong
    // to the live manager.
    if (g_instance.get() != this) return;
    g_instance.reset();
    GameStateSource::Get = nullptr;
}

void GameStateManager::OnApplicationPause(bool pauseStatus) {
    // Saves when the app goes into the background, not when it returns, because a suspended app
    // may be ended without a quit callback.
    if (_inert || !pauseStatus) return;
    Korvane::Core::User::Save();
}

void GameStateManager::OnApplicationQuit() {
    if (_inert) return;
    Korvane::Core::User::Save();
}

}  // namespace Ashgrove
