#pragma once
// The app object: the one persistent object of the loading scene. At creation it starts the
// consent step, loads the core user record and installs the log hook; before its first frame it
// runs the start-up chain (one step per frame, waiting where a step must finish first); for the
// rest of the run it hosts the routines of every subsystem, handles pause and resume, sets the
// screen resolution and holds the app language.
//
//   App::Coroutine(Co_Regenerate());          // a routine that outlives the play scene
//   if (App::IsInitialized()) ...              // the chain has passed its Firebase step
#include <atomic>
#include <functional>
#include <optional>
#include <string>

#include "engine/core/DateTime.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace Korvane::Core {

class App : public engine::Behaviour {
public:
    enum class ResolutionType { Native = 0, _720 = 1, _900 = 2, _1080 = 3 };

    // Codes of the platform's system-language list (0 to 42).
    static constexpr int LANGUAGE_ENGLISH = 10;
    static constexpr int LANGUAGE_JAPANESE = 22;
    static constexpr int LANGUAGE_KOREAN = 23;
    static constexpr int LANGUAGE_UNKNOWN = 42;
    static constexpr int DEFAULT_LAN = LANGUAGE_ENGLISH;
    static constexpr const char* KEY_LANGUAGE = "ka_l";
    static constexpr const char* KEY_CHANGED_LANGUAGE = "ka_cl";

    static constexpr int TARGET_FRAME_RATE = 60;
    static constexpr float REMOTE_CONFIG_BUDGET = 5.0f;
    static constexpr float FIREBASE_BUDGET = 15.0f;
    static constexpr double RESUME_ACTIVATE_SECONDS = 5.0;
    static constexpr double PAUSE_AD_SECONDS = 90.0;

    // The registered app object; null before the loading scene or after it was destroyed.
    static App* singleton();

    // Routine host: each acts on the singleton (an empty handle without one).
    static engine::Coroutine Coroutine(engine::Routine routine);
    static void CancelCoroutine(const engine::Coroutine& handle);
    // Stops the routine in the slot, then starts `routine` there (an empty routine clears it).
    static void SwapCoroutine(engine::Coroutine& handle, engine::Routine routine);
    static void ReleaseCoroutine(engine::Coroutine& handle);

    static bool IsInitialized();
    // Written by the Firebase dependency check, possibly from a worker thread.
    static bool IsInitedFirebase() { return s_isInitedFirebase.load(std::memory_order_acquire); }
    static void SetIsInitedFirebase(bool value) { s_isInitedFirebase.store(value, std::memory_order_release); }
    static bool IsWaitingUMPProc() { return s_isWaitingUMPProc; }
    static void SetIsWaitingUMPProc(bool value) { s_isWaitingUMPProc = value; }

    // The application version text.
    static std::string AppFootTail();

    static int Language();
    static void SetLanguage(int value);
    static bool IsChangedLanguage();
    static void SetIsChangedLanguage(bool value);

    // Fired after a start-up remote-configuration refresh that changed at least one value.
    static engine::EventToken AddOnChangedRemoteConfig(std::function<void()> listener);
    static void RemoveOnChangedRemoteConfig(engine::EventToken token);

    static void SetResolution(ResolutionType type);
    static void SetResolutionNactive();
    static void SetResolution(int resShort);
    // What the last resolution call asked for. The hosts keep their own window and render size;
    // the game only records the request.
    struct Resolution {
        int width = 0;
        int height = 0;
        bool fullScreen = false;
    };
    static std::optional<Resolution> LastResolution();
    // The "current resolution" the setters start from (the engine's screen size unless set).
    static inline std::function<Resolution()> CurrentResolution;

    // Re-activates the app object and keeps it across scene loads (the full-reload loader).
    static void RegistDontDestroy();

    // The log hook: error and exception lines go to the crash reporter's log, and in development
    // builds to the chat error reporter.
    static void LogMessageReceiver(const std::string& condition, const std::string& stackTrace, engine::LogType type);

    // A release version text must be "a.b.0".
    static bool IsValidReleaseVersion(const std::string& version);
    // The attribution secret "(id, i1, i2, i3, i4)": five signed 64-bit numbers, blanks and
    // parentheses ignored; none for anything else.
    struct AdjustSecret {
        int64_t secretId = 0;
        int64_t info[4] = {0, 0, 0, 0};
    };
    static std::optional<AdjustSecret> ParseAdjustSecret(const std::string& secret);

    // Back to process-start state (tests): statics, the log hook, the social-SDK step.
    static void ResetStatics();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void OnApplicationPause(bool pauseStatus) override;

    bool isInitializedSelf() const { return _isInitialized; }

private:
    engine::Routine Co_Start();
    engine::Routine Co_InitStatics();
    engine::Routine Co_InitAdManager();
    engine::Routine Co_UpdateRemoteConfigWithByteBrew();
    engine::Routine Co_InitMobileNotification();
    engine::Routine InitFirebase();
    static void InitAdjust();
    static void InitFacebook();
    static void InitAudioManager();
    static void InitAnalytics();
    static void SetAdvertiserTrackingEnabled(bool enabled);
    static void UpdateRemoteConfigWithGameAnalytics();
    static void LoadAppOpenAd();
    static void CheckFootTail();

    bool _isInitialized = false;
    bool _isSingleton = false;
    engine::DateTime _pausedTime = engine::DateTime::MinValue();
    int _logHook = -1;

    static inline std::atomic<bool> s_isInitedFirebase{false};
    static inline bool s_isWaitingUMPProc = false;
    static inline bool s_initFB = false;
    static inline int s_language = LANGUAGE_UNKNOWN;
};

}  // namespace Korvane::Core
