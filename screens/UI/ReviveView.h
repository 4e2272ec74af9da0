#pragma once
// The revive popup of the main mode: a second life for one rewarded video, with a 5-second ring
// and a no-thanks button that comes after 2.5 s of unscaled time. Lives for one death.
#include <functional>

#include "engine/anim/Tween.h"
#include "engine/core/GameObject.h"
#include "engine/ui/UI.h"
#include "toolkit/UIv2/UIBase.h"

namespace Ashgrove {

class ReviveView_Base : public Korvane::UIv2::UIBase {
public:
    engine::Ref<engine::Button> BTN_Revive_AD;
    engine::Ref<engine::Button> BTN_NoThanks;
    engine::Ref<engine::Image> IMG_ReviveFade;
    engine::Ref<engine::Image> IMG_Revive_Circle;
    engine::Ref<engine::Text> TMP_CountDown;
    void Reflect(engine::FieldVisitor& v) override;
};

class ReviveView : public ReviveView_Base {
public:
    using Action = std::function<void()>;
    static constexpr float kCountDownSeconds = 5.0f;
    static constexpr float kNoThanksDelay = 2.5f;  // unscaled

    void Init(Action onRevive, Action noRevive);
    void OnButtonEvent(engine::Button* button) override;

private:
    void OnPressRevive();
    void OnPressNoThanks();
    void PauseTimers(bool alsoReveal);

    Action _onRevive;
    Action _noRevive;
    engine::Tween _ring;
    engine::Tween _number;
    engine::Tween _reveal;
    bool _answered = false;
};

}  // namespace Ashgrove
