/*
 * Decides when interstitials are asked for and hands the requests to AdsHelper. After a match,
 * EndGame::Show() compares the time since the last finished request with a configured interval. In
 * the lobby, PlayTimer() starts a CountdownInst and a per-frame watchdog that rewinds it while the
 * player is not idle. When the countdown completes, an interstitial is requested, and its callback
 * starts the next cycle unless StopTimer() came in between. All of this state is static.
 */
#include "ads/InterstitialManager.h"

#include <string>

#include "ads/AdRoutines.h"
#include "ads/LobbyInterstitialCountdownView.h"
#include "ads/Tidewell/Ads/AdsHelper.h"
#include "appcore/Analytics/AnalyticsHelper.h"
#include "appcore/Core/Loader.h"
#include "appcore/Core/User.h"
#include "appcore/Tidewell/Util/StringExtension.h"
#include "appcore/UserData.h"
#include "engine/core/Clock.h"
#include "engine/core/Format.h"
#include "engine/input/Input.h"
#include "engine/resources/ComponentRegistry.h"
#include "appcore/EGameMode.h"
#include "toolkit/Util/LogClassPrinter.h"
#include "toolkit/Util/ObjectUtil.h"

namespace Ashgrove::InterstitialAds {

namespace {

using Korvane::Tidewell::Ads::AdsHelper;
using Korvane::Tidewell::Ads::EInterstitialPlacement;
using Korvane::Tidewell::Util::StringExtension;

Korvane::Util::LogClassPrinter& EndGameLog() {
    static Korvane::Util::LogClassPrinter printer("EndGame", "ffa500");
    return printer;
}
Korvane::Util::LogClassPrinter& LobbyLog() {
    static Korvane::Util::LogClassPrinter printer("Lobby", "ffa500");
    return printer;
}

engine::Ref<LobbyInterstitialCountdownView> g_view;

// Read from the configuration at each call; any value other than 0 counts as on.
bool LobbyOn() { return StringExtension::RemoteConfigToInt("IS_LOBBY_ON") != InterstitialManager::Lobby::DISABLE; }

}  // namespace

// --- end of match -----------------------------------------------------------------------------

void InterstitialManager::EndGame::Show(EInterstitialPlacement placement, std::function<void()> doneCallback) {
    // Counted before the checks, so calls answered by Handler or refused as too soon are included.
    ++_showCount;
    _lastPlacement = static_cast<int>(placement);
    if (Handler) {
        Handler(_lastPlacement, std::move(doneCallback));
        return;
    }
    auto& fp = EndGameLog().GetFuncPrinter("Show");
    fp.Begin();
    // _lastTime begins at the minimum date, so the first request passes whatever the interval.
    // With an interval of 60, a call 45 seconds after the last finished request is refused.
    const double deltaTime = (engine::Clock::Now() - _lastTime).TotalSeconds();
    const int interval = StringExtension::RemoteConfigToInt("IS_RESULT_INTERVAL");
    if (deltaTime < interval) {
        fp.Log(engine::Format("주기가 돌지 않았습니다. deltaTime({0}), interval({1})", deltaTime, interval));
        return;
    }
    AdsHelper::Interstitial::Show(placement, [doneCallback = std::move(doneCallback)] {
        // The interval is measured from the end of the request, so time spent in the ad does not
        // count towards it.
        _lastTime = engine::Clock::Now();
        if (doneCallback) doneCallback();
    });
    fp.End();
}

void InterstitialManager::EndGame::ResetForTests() {
    _lastTime = engine::DateTime::MinValue();
    _showCount = 0;
    _lastPlacement = -1;
    Handler = nullptr;
}

// --- lobby idle countdown ---------------------------------------------------------------------

LobbyInterstitialCountdownView* InterstitialManager::Lobby::View() { return g_view.get(); }

void InterstitialManager::Lobby::PlayTimer() {
    ++_playCount;
    if (!LobbyOn()) {
        LobbyLog().Log("PlayTimer", "로비 Idle 인터스티셜 기능이 꺼져있습니다.");
        return;
    }
    _stopped = false;
    // Made once and kept across stops, so both durations stay as they were read at creation. The
    // view receives a raw pointer to it, so it must not be replaced while that view still updates.
    if (!_inst) _inst = std::make_unique<CountdownInst>(&Lobby::OnCompleteCountdown);
    if (!g_view) {
        auto* view = Korvane::Util::ObjectUtil::LoadAndInstantiate<LobbyInterstitialCountdownView>(VIEW_PATH, nullptr);
        // A missing template costs only the badge: the countdown below still runs, and the next
        // PlayTimer() tries to create the view again.
        if (!view) {
            LobbyLog().Error("CreateView", std::string(VIEW_PATH) + "에 프리팹이 없습니다.");
        } else {
            g_view = engine::Ref<LobbyInterstitialCountdownView>(view);
            view->Init(_inst.get());
        }
    }
    // Play() leaves a running cycle alone, so a second PlayTimer() keeps the countdown's progress
    // and renews only the watchdog.
    _inst->Play();
    Korvane::Ads::StopAdRoutine(_coLoop);
    _coLoop = Korvane::Ads::StartAdRoutine(Co_Watchdog());
}

void InterstitialManager::Lobby::StopTimer() {
    ++_stopCount;
    if (!LobbyOn()) {
        LobbyLog().Log("StopTimer", "로비 Idle 인터스티셜 기능이 꺼져있습니다.");
        return;
    }
    _stopped = true;
    if (!_inst) return;
    _inst->Stop();
    Korvane::Ads::StopAdRoutine(_coLoop);
}

bool InterstitialManager::Lobby::IsIdle() {
    const bool loaded = LoadingDone ? LoadingDone() : Korvane::Core::Loader::IsDone();
    if (!loaded || RewardWatching) return false;
    const double sinceAd = (engine::Clock::Now() - Korvane::Core::User::LastAdTime()).TotalSeconds();
    // With an Interval() of 30, an ad 20 seconds ago still makes the lobby count as not idle.
    if (sinceAd < AdsHelper::Interstitial::Interval()) return false;
    return !engine::Input::anyKey() && engine::Input::touchCount() == 0;
}

engine::Routine InterstitialManager::Lobby::Co_Watchdog() {
    co_await engine::NextFrame();
    while (true) {
        const bool leaveAlone = IsIdle() && !_isPlaying && Ashgrove::UserData::Onboarding_Done;
        // Repeated every frame while something disturbs the idle state, so the quiet delay starts
        // to pass only after the last cause is gone. Between cycles Rewind() has no effect, so the
        // watchdog cannot start one by itself.
        if (!leaveAlone && _inst) _inst->Rewind();
        co_await engine::NextFrame();
    }
}

void InterstitialManager::Lobby::OnCompleteCountdown() {
    // Set before the request because the callback may run inside Show(); setting it afterwards
    // would leave it true for good.
    _isPlaying = true;
    AdsHelper::Interstitial::Show(EInterstitialPlacement::Lobby_Idle, [] {
        _isPlaying = false;
        Korvane::Tidewell::Analytics::AnalyticsHelper::SendDesignEvent(Ashgrove::EGameMode::Main,
                                                                      Korvane::Tidewell::Analytics::SubCategory::ISVC);
        // If the answer comes at once, this runs inside the completion event and Play() only notes
        // a replay. A later answer finds the coroutine ended and starts a new one.
        if (_inst && !_stopped) _inst->Play();
    });
}

void InterstitialManager::Lobby::ResetForTests() {
    Korvane::Ads::StopAdRoutine(_coLoop);
    _inst.reset();
    // Destroyed immediately, because the view's raw pointer to the countdown is no longer valid
    // after the reset above.
    if (LobbyInterstitialCountdownView* view = g_view.get()) engine::Object::DestroyImmediate(view->gameObject());
    g_view.reset();
    _isPlaying = false;
    _stopped = false;
    RewardWatching = false;
    LoadingDone = nullptr;
    _playCount = 0;
    _stopCount = 0;
}

// --- development tester -----------------------------------------------------------------------

namespace TEST {

// Placed in a scene by hand: the key A starts the lobby countdown, the space bar stops it.
class TESTER : public engine::Behaviour {
public:
    void Update() override {
        // The keys are tested in turn, so both going down in one frame starts the timer and then
        // stops it.
        if (engine::Input::GetKeyDown("a")) InterstitialManager::Lobby::PlayTimer();
        if (engine::Input::GetKeyDown("space")) InterstitialManager::Lobby::StopTimer();
    }
};

ENGINE_REGISTER_COMPONENT(TESTER, "Ashgrove::InterstitialAds::TEST::TESTER");

}  // namespace TEST

}  // namespace Ashgrove::InterstitialAds
