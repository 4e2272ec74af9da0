/*
 * Runs the app's start-up and keeps the one app object that other code reaches through static
 * methods. Awake asks for consent, claims the singleton and installs the log hook; Start then runs
 * Co_Start, which brings up the services in a fixed order over many frames and sets _isInitialized
 * near its end. Waits on slow services poll shared flags set by callbacks, and the remote config
 * and Firebase waits also have a time budget. The rest holds the language preference, resolution
 * choice, shared coroutine handling and the reaction to pause and resume.
 */
#include "appcore/Core/App.h"

#include <memory>
#include <vector>

#include "appcore/ABTest/ByteBrewABTestHelper.h"
#include "appcore/AnalyticsV2/AnalyticsSender.h"
#include "appcore/BuildTools/BuildSetting.h"
#include "appcore/Core/AdServiceLinks.h"
#include "appcore/Core/SlackLogger.h"
#include "appcore/Core/User.h"
#include "appcore/Scenes/SceneUtil.h"
#include "appcore/Statics/DataBase.h"
#include "appcore/Statics/Helper.h"
#include "engine/core/Application.h"
#include "engine/core/Clock.h"
#include "engine/core/Format.h"
#include "engine/core/Parse.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/core/Time.h"
#include "engine/render/Screen.h"
#include "engine/resources/ComponentRegistry.h"
#include "platform/analytics/AnalyticsPlatform.h"
#include "platform/attribution/Adjust.h"
#include "platform/firebase/Firebase.h"
#include "platform/social/Facebook.h"
#include "toolkit/Core/Audio/AudioManager.h"

namespace Korvane::Core {

namespace {

using engine::Debug;
using Korvane::BuildTools::BuildSetting;

// Nothing reads this constant; it exists so that its initializer registers the component type
// during static initialization.
const bool g_registered = engine::RegisterComponentType<App>("Korvane::Core::App", "App");

engine::Ref<App> g_singleton;
// Negative means no hook is installed. Each instance also remembers its own number in _logHook, so
// OnDestroy can tell whether the installed hook is still its own.
int g_logHook = -1;  // the singleton's hook

engine::Event<>& OnChangedRemoteConfig() {
    // Being a function-local static, the event is built on first use, so listeners can be added
    // even during static initialization.
    static engine::Event<> e;
    return e;
}

// The last resolution chosen through SetResolution, empty until the first choice. ApplyResolution
// only records it here; readers get it through LastResolution().
std::optional<App::Resolution> g_lastResolution;

void ApplyResolution(int width, int height, bool fullScreen) {
    g_lastResolution = App::Resolution{width, height, fullScreen};
}

App::Resolution Current() {
    // CurrentResolution, when set, stands in for the real screen size; ResetStatics clears it,
    // which brings back the engine's screen.
    if (App::CurrentResolution) return App::CurrentResolution();
    return {engine::Screen::width(), engine::Screen::height(), true};
}

// Keeps empty parts, so the number of parts is always the number of separators plus one: "1.2.0"
// gives three parts, "1.2." gives "1", "2" and "", and an empty text gives one empty part. Both
// callers rely on that count to refuse malformed input.
std::vector<std::string> Split(const std::string& text, char sep) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (true) {
        const size_t p = text.find(sep, start);
        parts.push_back(text.substr(start, p == std::string::npos ? std::string::npos : p - start));
        if (p == std::string::npos) break;
        start = p + 1;
    }
    return parts;
}

// The attribution SDK reports itself started on a later frame; what analytics held for it goes
// out then.
engine::Routine Co_AnnounceAttributionStart() {
    while (!platform::attribution::Adjust::IsStarted()) co_await engine::NextFrame();
    AnalyticsV2::AnalyticsSender::OnAttributionStarted();
}

}  // namespace

// --- statics -------------------------------------------------------------------------------

App* App::singleton() { return g_singleton.get(); }

// Runs a routine on the app object, so it is not tied to the caller's own object. Without an app
// object the routine is dropped and the returned handle is empty.
engine::Coroutine App::Coroutine(engine::Routine routine) {
    App* app = singleton();
    if (!app) return {};
    return app->StartCoroutine(std::move(routine));
}

void App::CancelCoroutine(const engine::Coroutine& handle) {
    if (App* app = singleton()) app->StopCoroutine(handle);
}

// Stops the old routine before the new one starts, so the two never overlap through this handle.
// An empty routine just clears the handle.
void App::SwapCoroutine(engine::Coroutine& handle, engine::Routine routine) {
    if (handle) CancelCoroutine(handle);
    if (routine)
        handle = Coroutine(std::move(routine));
    else
        handle.reset();
}

void App::ReleaseCoroutine(engine::Coroutine& handle) {
    if (handle) CancelCoroutine(handle);
    handle.reset();
}

// False both without an app object and while the start-up chain is still running.
bool App::IsInitialized() {
    App* app = singleton();
    return app && app->_isInitialized;
}

std::string App::AppFootTail() { return engine::Application::version(); }

int App::Language() {
    // LANGUAGE_UNKNOWN in the cache means "not read yet". A stored number outside the accepted
    // range falls back to DEFAULT_LAN instead of reaching callers.
    if (s_language == LANGUAGE_UNKNOWN) {
        const int stored = engine::PlayerPrefs::GetInt(KEY_LANGUAGE, DEFAULT_LAN);
        s_language = (stored >= 0 && stored <= LANGUAGE_UNKNOWN) ? stored : DEFAULT_LAN;
    }
    return s_language;
}

void App::SetLanguage(int value) {
    // Setting the cached language again writes nothing and does not raise the changed flag. That
    // flag is a stored preference of its own and stays up until SetIsChangedLanguage(false).
    if (value == s_language) return;
    s_language = value;
    engine::PlayerPrefs::SetInt(KEY_LANGUAGE, value);
    SetIsChangedLanguage(true);
}

bool App::IsChangedLanguage() { return engine::PlayerPrefs::GetInt(KEY_CHANGED_LANGUAGE, 0) == 1; }
void App::SetIsChangedLanguage(bool value) { engine::PlayerPrefs::SetInt(KEY_CHANGED_LANGUAGE, value ? 1 : 0); }

engine::EventToken App::AddOnChangedRemoteConfig(std::function<void()> listener) {
    return OnChangedRemoteConfig().Add(std::move(listener));
}
void App::RemoveOnChangedRemoteConfig(engine::EventToken token) { OnChangedRemoteConfig().Remove(token); }

void App::SetResolution(ResolutionType type) {
    switch (type) {
        case ResolutionType::Native: SetResolutionNactive(); break;
        case ResolutionType::_900: SetResolution(900); break;
        case ResolutionType::_1080: SetResolution(1080); break;
        // Any other type gets a short side of 720.
        default: SetResolution(720); break;
    }
}

void App::SetResolutionNactive() {
    const Resolution cur = Current();
    ApplyResolution(cur.width, cur.height, true);
}

// Scales the screen so that its shorter side becomes resShort and the aspect ratio is kept.
// Landscape 1920x1080 with 720 has ratio 0.5625 and gives 1280x720; portrait 1440x2880 with 720
// has ratio 2 and gives 720x1440. A square screen takes the portrait branch.
void App::SetResolution(int resShort) {
    const Resolution cur = Current();
    // Guards the division below; with no usable screen size the previous choice stands.
    if (cur.width <= 0 || cur.height <= 0) return;
    const double ratio = static_cast<double>(cur.height) / static_cast<double>(cur.width);
    if (ratio < 1) {
        // Never scales up: a 1280x720 screen asked for 900 keeps its native size.
        if (cur.height < resShort) return SetResolutionNactive();
        ApplyResolution(static_cast<int>(resShort / ratio), resShort, true);
    } else {
        if (cur.width < resShort) return SetResolutionNactive();
        ApplyResolution(resShort, static_cast<int>(ratio * resShort), true);
    }
}

std::optional<App::Resolution> App::LastResolution() { return g_lastResolution; }

void App::RegistDontDestroy() {
    App* app = singleton();
    if (!app) return;
    app->gameObject()->SetActive(true);
    engine::GameObject::DontDestroyOnLoad(app->gameObject());
}

void App::LogMessageReceiver(const std::string& condition, const std::string& stackTrace, engine::LogType type) {
    // Lower log levels are neither recorded nor sent. Errors go to Crashlytics in every build, and
    // to the chat channel only in dev builds, the same condition under which Awake initializes
    // SlackLogger.
    if (type != engine::LogType::Error && type != engine::LogType::Exception) return;
    platform::firebase::Crashlytics::Log(condition + stackTrace);
    if (BuildSetting::IS_DEV()) SlackLogger::Send(condition, stackTrace);
}

// Accepts exactly three parts with a last part of "0": "1.4.0" passes, "1.4.2" and "1.4" do not.
// The first two parts are not checked to be numbers.
bool App::IsValidReleaseVersion(const std::string& version) {
    const auto parts = Split(version, '.');
    return parts.size() == 3 && parts[2] == "0";
}

// Reads five comma-separated integers, with spaces and parentheses ignored: "(1, 20, 30, 40, 50)"
// becomes secretId 1 and info 20, 30, 40, 50. Any other count, or one part that is not a number,
// yields nothing, so a half-read secret never reaches the SDK.
std::optional<App::AdjustSecret> App::ParseAdjustSecret(const std::string& secret) {
    if (secret.size() <= 1) return std::nullopt;
    std::string cleaned;
    for (char c : secret)
        if (c != ' ' && c != '(' && c != ')') cleaned += c;
    const auto parts = Split(cleaned, ',');
    if (parts.size() != 5) return std::nullopt;
    int64_t values[5];
    for (size_t i = 0; i < 5; ++i)
        if (!engine::TryParseInt64(parts[i], values[i])) return std::nullopt;
    AdjustSecret s;
    s.secretId = values[0];
    for (int i = 0; i < 4; ++i) s.info[i] = values[i + 1];
    return s;
}

void App::ResetStatics() {
    // The hook is removed while its number is still known; clearing g_logHook first would leave it
    // installed with no way to remove it.
    if (g_logHook >= 0) Debug::RemoveLogHook(g_logHook);
    g_logHook = -1;
    g_singleton.reset();
    s_isInitedFirebase.store(false);
    s_isWaitingUMPProc = false;
    s_initFB = false;
    s_language = LANGUAGE_UNKNOWN;
    OnChangedRemoteConfig().Clear();
    g_lastResolution.reset();
    CurrentResolution = nullptr;
    if (Korvane::Util::SceneUtil::RegistDontDestroy) Korvane::Util::SceneUtil::RegistDontDestroy = nullptr;
}

// --- lifecycle -----------------------------------------------------------------------------

void App::Awake() {
    Debug::Log("[Korvane.App.Awake] Proc. UMP call.");
    // The flag must go up before consent is requested: with no consent service linked, the
    // callback runs at once, and raising the flag afterwards would leave Co_Start waiting for
    // ever.
    SetIsWaitingUMPProc(true);
    AdServiceLinks::RunConsentThen([] { SetIsWaitingUMPProc(false); });

    User::Init();

    // This call also loads the build settings. The release-mode switch on the next line looks only
    // at settings already loaded, so swapping the two reads would make it come back false on a
    // first start.
    const bool isDev = BuildSetting::IS_DEV();
    if (!isDev && !BuildSetting::IS_ON_DEBUGLOG_AT_RELEASEMODE()) Debug::SetFilterLogType(engine::LogType::Error);

    _isInitialized = false;
    engine::Application::SetTargetFrameRate(TARGET_FRAME_RATE);

    if (!g_singleton) {
        g_singleton = engine::Ref<App>(this);
        _isSingleton = true;
    } else {
        // A second app object takes no part: it goes, and registers nothing.
        engine::Object::Destroy(gameObject());
        return;
    }

    Korvane::Util::SceneUtil::RegistDontDestroy = [] { App::RegistDontDestroy(); };
    // Set up before the log hook is added, because the hook passes errors to SlackLogger in dev
    // builds.
    if (isDev) SlackLogger::Init();
    if (g_logHook >= 0) Debug::RemoveLogHook(g_logHook);
    g_logHook = Debug::AddLogHook(&App::LogMessageReceiver);
    _logHook = g_logHook;
}

void App::Start() {
    // A second app object is already on its way out; its chain must not run.
    if (!_isSingleton) return;
    StartCoroutine(Co_Start());
}

void App::OnDestroy() {
    if (!_isSingleton) return;
    // The hook is removed only if it is still this object's own. After ResetStatics, or once a
    // newer app object has installed its hook, the numbers differ and the current hook stays.
    if (_logHook >= 0 && _logHook == g_logHook) {
        Debug::RemoveLogHook(_logHook);
        g_logHook = -1;
    }
    if (g_singleton.get() == this) g_singleton.reset();
}

void App::OnApplicationPause(bool pauseStatus) {
    Debug::Log(engine::Format("[Korvane.App.OnApplicationPause] Begin. pauseStatus: {0}", pauseStatus));
    const engine::DateTime now = engine::Clock::Now();
    if (pauseStatus) {
        _pausedTime = now;
    } else {
        const double paused = (now - _pausedTime).TotalSeconds();
        // Two thresholds are nested: a short absence does nothing, a longer one activates Facebook
        // again, and a pause ad also needs more than PAUSE_AD_SECONDS. Before start-up finishes, a
        // resume triggers neither.
        if (paused > RESUME_ACTIVATE_SECONDS && _isInitialized) {
            if (platform::social::FB::IsInitialized()) platform::social::FB::ActivateApp();
            const AdServiceLinks& ads = AdServiceLinks::Current();
            if (AdServiceLinks::Ask(ads.IsPauseAdEnabled) && paused > PAUSE_AD_SECONDS) {
                // The prompt is recorded before the show call and does not depend on whether an ad
                // then appears.
                AnalyticsV2::AnalyticsSender::AdsInterstitialEvent().Prompt("paused");
                if (ads.ShowInterstitial) ads.ShowInterstitial("paused");
            }
        }
    }
    Debug::Log("[Korvane.App.OnApplicationPause] End");
}

// --- the start-up chain ----------------------------------------------------------------------

engine::Routine App::Co_Start() {
    // The order matters. Adjust and everything after it wait for the consent answer, and
    // _isInitialized is set only after every service has had its turn, although a timed-out or
    // skipped service does not hold it back. The single-frame waits spread the work over several
    // frames.
    Debug::Log("[Korvane.App.Start] Begin");
    engine::GameObject::DontDestroyOnLoad(gameObject());
    co_await engine::NextFrame();

    while (IsWaitingUMPProc()) co_await engine::NextFrame();
    InitAdjust();
    co_await engine::NextFrame();

    InitFacebook();
    co_await engine::NextFrame();

    co_await Co_InitStatics();

    InitAudioManager();
    co_await engine::NextFrame();

    InitAnalytics();
    co_await engine::NextFrame();

    co_await Co_InitAdManager();
    co_await engine::NextFrame();

    SetAdvertiserTrackingEnabled(true);
    co_await engine::NextFrame();

    UpdateRemoteConfigWithGameAnalytics();
    co_await engine::NextFrame();

    co_await Co_UpdateRemoteConfigWithByteBrew();

    co_await Co_InitMobileNotification();

    LoadAppOpenAd();
    co_await engine::NextFrame();

    Debug::Log("[Korvane.App.Start] Proc Init Firebase. Begin");
    co_await InitFirebase();
    Debug::Log("[Korvane.App.Start] Proc Init Firebase. End");

    _isInitialized = true;
    co_await engine::NextFrame();

    CheckFootTail();
    Debug::Log("[Korvane.App.Start] End");
}

void App::InitAdjust() {
    Debug::Log("[Korvane.App.Start] Proc ADJUST. Begin");
    const std::string token = BuildSetting::ADJUST_KEY();
    // A missing key skips attribution as a whole: no Adjust object is created and no routine waits
    // for it to start. A placeholder key ends here too, since BuildSetting turns it into an empty
    // text.
    if (token.empty()) return;

    using namespace platform::attribution;
    const bool isDev = BuildSetting::IS_DEV();
    engine::GameObject* go = engine::GameObject::Create("Adjust");
    auto* adjust = go->AddComponent<Adjust>();
    engine::GameObject::DontDestroyOnLoad(go);
    adjust->startManually = false;
    adjust->appToken = token;
    adjust->logLevel = isDev ? AdjustLogLevel::Info : AdjustLogLevel::Error;
    adjust->environment = isDev ? AdjustEnvironment::Sandbox : AdjustEnvironment::Production;

    // Token, environment and log level match those set on the component; event buffering and
    // deferred deep links are taken from the component's defaults. The last argument is false
    // here, because the log level is only ever Info or Error.
    AdjustConfig config(token, isDev ? AdjustEnvironment::Sandbox : AdjustEnvironment::Production,
                        adjust->logLevel == AdjustLogLevel::Suppress);
    config.setLogLevel(adjust->logLevel);
    config.setSendInBackground(true);
    config.setEventBufferingEnabled(adjust->eventBuffering);
    config.setLaunchDeferredDeeplink(adjust->launchDeferredDeeplink);
    // An empty or malformed secret is left out, and the SDK starts without one.
    if (auto secret = ParseAdjustSecret(BuildSetting::ADJUST_SECRET()))
        config.setAppSecret(secret->secretId, secret->info[0], secret->info[1], secret->info[2], secret->info[3]);
    Adjust::start(config);
    // Runs beside the start-up chain, so a slow SDK start does not delay the next steps.
    App::Coroutine(Co_AnnounceAttributionStart());
    Debug::Log("[Korvane.App.Start] Proc ADJUST. End");
}

void App::InitFacebook() {
    if (s_initFB) return;
    using platform::social::FB;
    Debug::Log("[Korvane.App.Start] Proc Facebook. Begin");
    if (FB::IsInitialized())
        FB::ActivateApp();
    else
        FB::Init([] { FB::ActivateApp(); });
    Debug::Log("[Korvane.App.Start] Proc Facebook. End");
    // Records that this step has run, not that the SDK has answered. Code that needs the SDK
    // itself asks FB::IsInitialized().
    s_initFB = true;
}

engine::Routine App::Co_InitStatics() {
    Debug::Log("[Korvane.App.Start] Proc Statics. Begin");
    auto parser = Korvane::Statics::IParser::Create("Korvane.Statics.Parser");
    if (!parser) {
        Debug::LogError("[Korvane.App.Start] Proc Statics. Fail. Korvane.Statics.Parser is null");
        // Without a parser the static data is never marked initialized, yet the chain goes on with
        // the next step.
        co_return;
    }
    // Shared with the listener, which may answer after this routine has gone.
    auto done = std::make_shared<bool>(false);
    Korvane::Statics::Helper::Init(std::move(parser));
    Korvane::Statics::Helper::Load([done](bool isSucceed) {
        *done = true;
        if (isSucceed) Korvane::Statics::DataBase::SetInitialized();
    });
    while (!*done) co_await engine::NextFrame();
    Debug::Log("[Korvane.App.Start] Proc Statics. End");
}

void App::InitAudioManager() {
    Debug::Log("[Korvane.App.Start] Proc AudioManager. Begin");
    Korvane::Core::Audio::AudioManager::Init(64, 64, 32);
    Debug::Log("[Korvane.App.Start] Proc AudioManager. End");
}

void App::InitAnalytics() {
    Debug::Log("[Korvane.App.Start] Proc Analytics v2. Begin");
    AnalyticsV2::AnalyticsSender::Init();
    Debug::Log("[Korvane.App.Start] Proc Analytics v2. End");
}

engine::Routine App::Co_InitAdManager() {
    Debug::Log("[Korvane.App.Start] Proc AdManager. Begin");
    auto done = std::make_shared<bool>(false);
    // With no ad service linked the callback runs inside this call, and the loop below ends
    // without waiting a frame. A linked service must call back, as there is no time-out here.
    AdServiceLinks::InitAdsThen([done] { *done = true; });
    while (!*done) co_await engine::NextFrame();
    Debug::Log("[Korvane.App.Start] Proc AdManager. End");
}

void App::SetAdvertiserTrackingEnabled(bool enabled) {
    Debug::Log(engine::Format("[Korvane.App.Start] Proc Advertiser Tracking. Facebook. enabled: {0}. Begin", enabled));
    if (platform::social::FB::IsInitialized()) platform::social::FB::SetAdvertiserTrackingEnabled(enabled);
    Debug::Log(engine::Format("[Korvane.App.Start] Proc Advertiser Tracking. Facebook. enabled: {0}. End", enabled));
    Debug::Log(engine::Format("[Korvane.App.Start] Proc Advertiser Tracking. AudienceNetwork. enabled: {0}. Not USE",
                              enabled));
}

void App::UpdateRemoteConfigWithGameAnalytics() {
    Debug::Log("[Korvane.App.Start] Proc Update RemoteConfig. with GA. Not USE");
}

engine::Routine App::Co_UpdateRemoteConfigWithByteBrew() {
    using Korvane::Core::ABTestHelper::ByteBrewABTestHelper;
    Debug::Log("[Korvane.App.Start] Proc Update RemoteConfig. With ByteBrew. Begin");
    ByteBrewABTestHelper::Init();
    // One budget covers both waits in this routine. If it were 5 seconds and initialization took
    // 3, the config update would have 2 left. Running out is not an error: start-up simply goes
    // on.
    float budget = REMOTE_CONFIG_BUDGET;

    while (!ByteBrewABTestHelper::IsInited()) {
        co_await engine::NextFrame();
        budget -= engine::Time::deltaTime();
        if (budget < 0) {
            Debug::Log("[Korvane.App.Co_UpdateRemoteConfigWithByteBrew] STOP. Timeout");
            co_return;
        }
    }

    Debug::Log(
        "[Korvane.App.Start] Proc Update RemoteConfig. With ByteBrew. Call ByteBrewABTestHelper.UpdateRemoveConfig");
    // The callback may come after the time-out, when this routine is gone: it keeps its own flag.
    auto called = std::make_shared<bool>(false);
    ByteBrewABTestHelper::UpdateRemoveConfig([called](bool isChanged) {
        *called = true;
        Debug::Log(engine::Format("[Korvane.App.Start] Proc Update RemoteConfig. With ByteBrew. Callback "
                                  "ByteBrewABTestHelper.UpdateRemoveConfig. isChanged: {0}",
                                  isChanged));
        // Can also fire after this routine has timed out, so listeners must cope with a change
        // that arrives once the app is already running.
        if (isChanged) OnChangedRemoteConfig().Invoke();
    });

    while (true) {
        if (*called) {
            Debug::Log("[Korvane.App.Start] Proc Update RemoteConfig. With ByteBrew. End");
            co_return;
        }
        co_await engine::NextFrame();
        budget -= engine::Time::deltaTime();
        if (budget < 0) {
            Debug::Log("[Korvane.App.Start] Proc Update RemoteConfig. With ByteBrew. Stop. Timeout");
            Debug::Log("[Korvane.App.Start] Proc Update RemoteConfig. With ByteBrew. End");
            co_return;
        }
    }
}

engine::Routine App::Co_InitMobileNotification() {
    Debug::Log("[Korvane.App.Start] Proc MobileNotification. Not USE");
    co_return;
}

void App::LoadAppOpenAd() {
    Debug::Log("[Korvane.App.Start] Proc AppOpenAd. Begin");
    AdServiceLinks::Call(AdServiceLinks::Current().LoadAppOpenAd);
    Debug::Log("[Korvane.App.Start] Proc AppOpenAd. End");
}

engine::Routine App::InitFirebase() {
    using platform::firebase::DependencyStatus;
    // Written by the continuation, which may run on a worker thread after this routine has
    // timed out: it holds its own share of the flag.
    auto waiting = std::make_shared<std::atomic<bool>>(true);
    float budget = FIREBASE_BUDGET;
    platform::firebase::FirebaseApp::CheckAndFixDependenciesAsync([waiting](DependencyStatus status) {
        if (status == DependencyStatus::Available) {
            // On a late success these still run, so Firebase can become ready after the app counts
            // as initialized.
            SetIsInitedFirebase(true);
            platform::analytics::SetReady(platform::analytics::Service::Firebase, true);
        } else {
            Debug::LogError(std::string("Could not resolve all Firebase dependencies ") +
                            platform::firebase::Name(status));
        }
        // Stored last, with release order matching the acquire load below: once the routine sees
        // false, it also sees the readiness set above.
        waiting->store(false, std::memory_order_release);
    });

    while (waiting->load(std::memory_order_acquire)) {
        // The current frame's time is charged before the first wait, and running out ends the
        // routine without an error.
        budget -= engine::Time::deltaTime();
        if (budget < 0) co_return;
        co_await engine::NextFrame();
    }
    co_await engine::NextFrame();
}

void App::CheckFootTail() {
    Debug::Log("[Korvane.App.Start] Proc. Foot tail");
    // Dev builds may carry any version. Elsewhere a version such as "1.4.2" sends the
    // "invalid_ver" event and then quits the app; the analytics step has already run by then, so
    // the event has a sender.
    if (BuildSetting::IS_DEV()) return;
    const std::string version = AppFootTail();
    if (IsValidReleaseVersion(version)) return;
    AnalyticsV2::CustomEventStringParams params{{"version", version}};
    AnalyticsV2::AnalyticsSender::CustomEvent().Send("invalid_ver", &params);
    engine::Application::Quit();
}

}  // namespace Korvane::Core
