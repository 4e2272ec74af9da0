#pragma once
// The lobby's idle countdown: a quiet delay, then a visible countdown, then its completion event;
// both phases count unscaled time. Read-only to the badge through ICountdownInst.
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Routine.h"

namespace Ashgrove::InterstitialAds {

enum class ECountdownState : int32_t { None = 0, Delay = 1, Countdown = 2 };

class ICountdownInst {
public:
    virtual ~ICountdownInst() = default;
    virtual int Countdown() const = 0;  // the number to show
    virtual ECountdownState CurState() const = 0;
};

class CountdownInst : public ICountdownInst {
public:
    using EState = ECountdownState;

    // One remote-configuration value, read once when the holder is made (0 when missing).
    template <class T>
    struct CachedRemoteConfig {
        T Value{};
        explicit CachedRemoteConfig(const std::string& key);
    };

    // Without a completion event the countdown stays unconfigured (an error line) and never runs.
    explicit CountdownInst(std::function<void()> evtCompleteCountdown);
    ~CountdownInst() override;

    // Starts a cycle from the quiet delay unless one runs. Asked for while the completion event
    // runs, the next cycle starts one frame after it.
    void Play();
    void Stop();
    // Back to the start of the quiet delay (only while a cycle runs).
    void Rewind();

    int Countdown() const override { return _countdown; }
    EState CurState() const override { return _curState; }
    bool IsRunning() const;
    float DelaySeconds() const { return IS_CNTDN_DELAY.Value; }
    float CountdownSeconds() const { return IS_CNTDN.Value; }

private:
    engine::Routine Co_Loop(std::weak_ptr<int> alive);

    CachedRemoteConfig<float> IS_CNTDN_DELAY;
    CachedRemoteConfig<float> IS_CNTDN;
    std::shared_ptr<int> _alive;
    float _delayElapsed = 0;
    float _countdownElapsed = 0;
    int _countdown = 0;
    EState _curState = EState::None;
    engine::Coroutine _coLoop;
    std::function<void()> _evtCompleteCountdown;
    bool _finishing = false;       // the completion event is running
    bool _replayRequested = false; // Play came while it ran
};

}  // namespace Ashgrove::InterstitialAds
