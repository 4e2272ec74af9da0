/*
 * Runs a timer as one coroutine: a quiet delay, a countdown, then the completion event, after
 * which it ends unless a replay was requested. Play(), Stop() and Rewind() act on the coroutine
 * directly, except while the event runs (_finishing), when they only set or clear _replayRequested
 * for Co_Loop() to read afterwards.
 */
#include "ads/CountdownInst.h"

#include <cmath>

#include "ads/AdRoutines.h"
#include "appcore/Tidewell/Util/StringExtension.h"
#include "engine/core/Time.h"
#include "toolkit/Util/LogClassPrinter.h"

namespace Ashgrove::InterstitialAds {

namespace {
Korvane::Util::LogClassPrinter& Log() {
    static Korvane::Util::LogClassPrinter printer("CountdownInst", "ffa500");
    return printer;
}
}  // namespace

template <>
CountdownInst::CachedRemoteConfig<float>::CachedRemoteConfig(const std::string& key)
    : Value(Korvane::Tidewell::Util::StringExtension::RemoteConfigToFloat(key)) {}

CountdownInst::CountdownInst(std::function<void()> evtCompleteCountdown)
    : IS_CNTDN_DELAY("IS_LOBBY_CNTDN_DELAY"), IS_CNTDN("IS_LOBBY_CNTDN"), _alive(std::make_shared<int>(0)) {
    if (!evtCompleteCountdown) {
        Log().Error("CountdownInst", "evtCompleteCountdown is null");
        return;
    }
    _evtCompleteCountdown = std::move(evtCompleteCountdown);
}

CountdownInst::~CountdownInst() { Korvane::Ads::StopAdRoutine(_coLoop); }

bool CountdownInst::IsRunning() const { return _coLoop.IsRunning(); }

void CountdownInst::Play() {
    if (!_evtCompleteCountdown) return;
    // The event is called from inside the coroutine, which still counts as running here, so the
    // request is noted for Co_Loop() to pick up.
    if (_finishing) {
        _replayRequested = true;
        return;
    }
    if (_coLoop.IsRunning()) return;
    _countdown = 0;
    _curState = EState::None;
    _coLoop = Korvane::Ads::StartAdRoutine(Co_Loop(_alive));
}

void CountdownInst::Stop() {
    if (_finishing) {
        _replayRequested = false;
        return;
    }
    if (!_coLoop.IsRunning()) return;
    _countdown = 0;
    _curState = EState::None;
    Korvane::Ads::StopAdRoutine(_coLoop);
}

void CountdownInst::Rewind() {
    if (_finishing) {
        _replayRequested = true;
        return;
    }
    if (!_coLoop.IsRunning()) return;
    // Stop() has to come first, since Play() returns early while the coroutine runs.
    Stop();
    Play();
}

engine::Routine CountdownInst::Co_Loop(std::weak_ptr<int> alive) {
    while (true) {
        _curState = EState::Delay;
        _delayElapsed = 0;
        // A value of 0, as from a missing configuration, skips the loop and gives a phase of zero
        // length.
        while (_delayElapsed < IS_CNTDN_DELAY.Value) {
            co_await engine::NextFrame();
            if (alive.expired()) co_return;
            _delayElapsed += engine::Time::unscaledDeltaTime();
        }

        _curState = EState::Countdown;
        _countdownElapsed = 0;
        while (_countdownElapsed < IS_CNTDN.Value) {
            co_await engine::NextFrame();
            if (alive.expired()) co_return;
            _countdownElapsed += engine::Time::unscaledDeltaTime();
            // Rounds up for display: with 3 seconds configured, 0.5 elapsed gives floor(2.5) + 1 =
            // 3 and 2.9 elapsed gives 1. A last frame that overshoots to 3.2 gives 0.
            _countdown = static_cast<int>(std::floor(IS_CNTDN.Value - _countdownElapsed)) + 1;
        }

        Log().Log("Co_Loop", "call evtCompleteCountdown");
        _finishing = true;
        _replayRequested = false;
        _evtCompleteCountdown();
        // The event may have destroyed this object, so the check comes before any member is
        // touched.
        if (alive.expired()) co_return;
        _finishing = false;
        _curState = EState::None;
        _countdown = 0;
        if (!_replayRequested) {
            _coLoop.reset();
            co_return;
        }
        // A request answered within the event (refused at once) starts the next cycle; one frame
        // apart, so that zero-length phases cannot spin.
        _replayRequested = false;
        co_await engine::NextFrame();
        if (alive.expired()) co_return;
    }
}

}  // namespace Ashgrove::InterstitialAds
