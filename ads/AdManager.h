#pragma once
// The ad service facade: a static interface over one network adapter, held by a component on a
// persistent object named "AdManager". It starts the adapter once, gates every game interstitial
// by the remote-configuration rules, and hands the adapter's answers to their callers from its
// per-frame update, so that they always run on the main loop (answers decided within a call, such
// as a refusal, run inside that call).
//
//   AdManager::Init([] { ... });                       // answers at once; the network starts later
//   AdManager::ShowInterstitialByCondition(done, "End_Game");
//   AdManager::ShowRewardedVideo([](AdManager::Code c) { ... }, "Boost_Magnet");
//
// One rewarded and one interstitial request may be pending at a time. A request of a kind made
// while one of that kind is pending is answered at once (FAIL / false); the pending one goes on.
//
// Init always plugs in the mediation adapter (over the SDK stand-in; see ApplovinAdapter.h for a
// build without an ad network of its own), unless the "adapter" entry of the "ads" platform
// section says "scripted": that adapter answers from the platform file without any network.
#include <functional>
#include <memory>
#include <string>

#include "engine/core/DateTime.h"
#include "engine/core/GameObject.h"

namespace Korvane::Ads {

namespace Adapter {
class IAdapter;
}

class AdManager : public engine::Behaviour {
public:
    // The result of a rewarded request.
    enum class Code : int32_t {
        NONE = 0,       // never delivered
        REWARED = 1,    // closed, and the network reported the reward
        SUCCESS = 2,    // shown and closed without the reward
        FAIL = 3,       // no service, no rewarded ad unit, or another request was pending
        CANCEL = 4,     // never produced
        LOAD_FAIL = 5,  // nothing loaded and no wait, or the video failed to display
        TIME_OUT = 6,   // nothing became ready within the wait
    };
    static const char* ToString(Code code);

    enum class BannerPosiiton : int32_t { TOP = 0, BOTTOM = 1 };

    static constexpr const char* OBJECT_NAME = "AdManager";
    // The store page of the application, handed to the second header-bidding SDK.
    static constexpr const char* STORE_PAGE_PREFIX = "https://store.example.com/apps/details?id=";
    static constexpr float DEFAULT_TIME_OUT = 5.0f;
    static constexpr int MIN_INTERVAL_SECONDS = 5;

    // Gate of an interstitial after a long pause; nothing switches it on.
    static inline bool EnablePauseAd = false;

    // Creates the service once, then calls doneCallback at once.
    static void Init(std::function<void()> doneCallback = {});
    // True once Init created the service; never reset by the game.
    static bool Enable() { return _enable; }
    static bool IsInited() { return _enable; }
    static AdManager* singleton();

    static bool IsRewardedAdReady();
    // A rewarded request is waiting for its answer.
    static bool IsRewardedPending() { return _pending_RV; }
    static void ShowRewardedVideo(std::function<void(Code)> callback, const std::string& placement = "",
                                  bool waitUntilLoaded = true, float timeOut = DEFAULT_TIME_OUT);

    static bool IsInterstitialReady();
    static void LoadInterstitial();
    // The adapter always waits DEFAULT_TIME_OUT; timeOut is not passed on.
    static void ShowInterstitial(std::function<void(bool)> callback, const std::string& interstitialPlacement = "",
                                 bool waitUntilLoaded = true, float timeOut = DEFAULT_TIME_OUT);
    // The gate in front of every game interstitial; callback runs exactly once.
    static void ShowInterstitialByCondition(std::function<void()> callback = {}, const std::string& placement = "");
    // The pacing rules "IS_ON", "IS_START_LV", "IS_INTERVAL" (5 s floor) and "IS_N_SECSHOW".
    static bool CheckInterstitial(int stage);
    static void CancelInterstitial();
    static void HideInterstitial();

    static void LoadBanner(BannerPosiiton position);
    static void ShowBanner();
    static void HideBanner();
    static bool IsVisibleBanner() { return _isVisibleBanner; }

    static bool IsMRECReady();
    static void ShowMREC();
    static void HideMREC();

    // The current "IS_N_SECSHOW" window.
    static engine::DateTime PrevTime() { return _prvTime; }
    static int CurrentAdCounter() { return _adCounter; }

    // The adapter in use (null before Init).
    static Adapter::IAdapter* CurrentAdapter();
    // When set, Init plugs in what this makes instead of choosing (tests).
    static inline std::function<std::unique_ptr<Adapter::IAdapter>()> AdapterFactory;
    // Back to the state before Init: the object goes at once, pending callbacks are dropped (tests).
    static void ResetForTests();

    AdManager();
    ~AdManager() override;
    void Awake() override;
    void Update() override;
    void OnApplicationPause(bool pauseStatus) override;
    void OnDestroy() override;

private:
    static void _Init();
    static std::unique_ptr<Adapter::IAdapter> CreateAdapter();
    static void RecordRewarded(Code code);
    static void RecordInterstitial(bool shown);
    static bool HasService();

    std::unique_ptr<Adapter::IAdapter> _adapter;

    static inline bool _enable = false;
    static inline std::function<void(Code)> _callback_RV;
    static inline Code _callbackResult_RV = Code::NONE;
    static inline bool _isCallbackDone_RV = false;
    static inline std::function<void(bool)> _callback_IS;
    static inline bool _callbackResult_IS = false;
    static inline bool _isCallbackDone_IS = false;
    static inline bool _pending_RV = false;
    static inline bool _pending_IS = false;
    static inline engine::DateTime _prvTime = engine::DateTime::MinValue();
    static inline int _adCounter = 0;
    static inline bool _isVisibleBanner = false;
};

}  // namespace Korvane::Ads
