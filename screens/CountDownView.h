#pragma once
// The countdown overlay: the animated start countdown of an event match, and the 5-second
// countdown that announces an interstitial. Made on first use and kept for the whole run.
#include <functional>
#include <string>

#include "engine/anim/AnimationEvents.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/ui/UI.h"
#include "gameplay/Helper.h"
#include "toolkit/UIv2/UIBase.h"

namespace Ashgrove {

class CountDownView_Base : public Korvane::UIv2::UIBase {
public:
    engine::Ref<engine::Animator> AMT_CountDown;
    engine::Ref<engine::GameObject> GO_CountDown;
    engine::Ref<engine::Image> IMG_Progress;
    engine::Ref<engine::Text> TMP_Second;
    void Reflect(engine::FieldVisitor& v) override;
};

class CountDownView : public CountDownView_Base {
public:
    using Action = std::function<void()>;
    static constexpr const char* PATH_COUNTDOWNVIEW = "UI/CountDownView";
    static constexpr float INTERSTITIAL_READY_SECONDS = 5.0f;

    // The view, or null (logged) when the template is missing.
    static CountDownView* Instance();
    static void ResetForTests();

    void ShowCountDown_Start(Action onEnd);
    void ShowCountDown_AD(Action onCountdown);
    void Release();
    bool IsAdCountDownRunning() const { return static_cast<bool>(_countDown); }
    // The seconds text for r seconds left: r rounded up.
    static std::string SecondText(float remaining);

    void Reflect(engine::FieldVisitor& v) override;

    engine::Ref<AniTrigger> _aniTrigger;

private:
    engine::Routine Co_CountDown(Action onCountdown);

    engine::Coroutine _countDown;
    static inline engine::Ref<CountDownView> _instance;
};

// On the start countdown's animated object: its clip's events "Count:N" write N (or "GO" for 0)
// into the big number, and "OnEnd" fires the object's AniTrigger.
class CountDownNumber : public engine::Behaviour, public engine::IAnimationEventReceiver {
public:
    engine::Ref<engine::Text> _number;
    void OnAnimationEvent(const std::string& function) override;
    void Reflect(engine::FieldVisitor& v) override;
};

}  // namespace Ashgrove
