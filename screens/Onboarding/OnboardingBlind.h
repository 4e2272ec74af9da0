#pragma once
// The button-highlight overlay: darkens the screen around one rectangle, zooms a highlight frame
// onto it and waits for the player to press it (or, without a click action, for any touch).
// Hidden at creation; one highlight at a time, a new one replacing the running one.
#include <functional>

#include "engine/anim/AnimationCurve.h"
#include "engine/ui/UI.h"
#include "toolkit/UIv2/UIBase.h"

namespace Ashgrove {

class OnboardingBlind_Base : public Korvane::UIv2::UIBase {
public:
    engine::Ref<engine::Button> BTN_Button;
    engine::Ref<engine::RectTransform> RTF_Right;
    engine::Ref<engine::RectTransform> RTF_Left;
    engine::Ref<engine::RectTransform> RTF_Up;
    engine::Ref<engine::RectTransform> RTF_Down;
    engine::Ref<engine::RectTransform> RTF_Target;
    void Reflect(engine::FieldVisitor& v) override;
};

class OnboardingBlind : public OnboardingBlind_Base {
public:
    using Action = std::function<void()>;

    static constexpr float DEFAULT_TARGET_AREA_SIZE = 256;
    static constexpr float MIN_TARGET_AREA_SIZE = 200;
    static constexpr float DIRECT_START_SCALE = 5;
    static constexpr float DIRECT_END_SCALE = 1;
    static constexpr float APPEAR_DELAY = 1.0f;

    // Highlights `target` after a short delay. With onClick the highlight's button must be
    // pressed and onClick runs; without it any touch ends the highlight. A null target hides
    // the overlay and shows nothing.
    void Appear(engine::RectTransform* target, Action onClick);
    // Stops the highlight at once and hides the overlay.
    void CancelAppear();
    void OnButtonEvent(engine::Button* button) override;

    void SetWorldPosition_Target(const engine::Vector3& position);
    float Scale_Target() const;
    void SetScale_Target(float value);
    float Alpha() const;
    void SetAlpha(float value);

    // Waiting to appear, appearing, waiting for the press, or disappearing.
    bool IsRunning() const { return _coSetTarget.IsRunning(); }
    engine::RectTransform* Target() const { return _target.get(); }

    void Awake() override;
    void Reflect(engine::FieldVisitor& v) override;

    engine::Ref<engine::RectTransform> RTF_Self;
    engine::Ref<engine::CanvasGroup> CVG_Group;
    engine::AnimationCurve _appearCurve = engine::AnimationCurve::EaseInOut(0, 0, 1, 1);
    float _appearTime = 0.35f;
    engine::AnimationCurve _disappearCurve = engine::AnimationCurve::EaseInOut(0, 0, 1, 1);
    float _disappearTime = 0.35f;
    engine::Vector2 _targetMargin;

private:
    engine::Routine Co_SetTarget();
    engine::Routine Co_Appear();
    engine::Routine Co_Disappear();
    void LayoutPanels();
    static bool PointerWentDown();
    void Forget();

    engine::Coroutine _coSetTarget;
    engine::Ref<engine::RectTransform> _target;
    engine::Vector2 _targetSize;
    Action _targetOnClick;
};

}  // namespace Ashgrove
