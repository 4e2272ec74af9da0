#pragma once
// The lobby's own view: the tap-to-start button with its pulsing label, the upgrade buttons'
// group, a developer stage readout and the button-highlight overlay of the onboarding.
#include <functional>

#include "engine/anim/Tween.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "screens/Onboarding/OnboardingBlind.h"
#include "toolkit/UIv2/UIBase.h"

namespace Ashgrove::UI {

class LobbyView_Base : public Korvane::UIv2::UIBase {
public:
    engine::Ref<engine::Button> BTN_TapToStart;
    engine::Ref<engine::GameObject> GO_UpgradeButton;
    engine::Ref<engine::GameObject> GO_Stage;
    engine::Ref<engine::RectTransform> RTF_StretchRect;
    engine::Ref<engine::TMP_Text> TMP_TapToStart;
    engine::Ref<engine::TMP_Text> TMP_StageText;

    void Reflect(engine::FieldVisitor& v) override;
};

class LobbyView : public LobbyView_Base {
public:
    static constexpr float kPulseScale = 1.1f;
    static constexpr float kPulseSeconds = 0.8f;

    static constexpr const char* PATH_BLIND = "UI/OnboardingBlind";

    // The highlight overlay (editor; made from PATH_BLIND under the view when unset).
    engine::Ref<OnboardingBlind> _blind;
    // The label's rest scale (editor).
    float _tapToStartScale = 1.0f;

    void Show();
    void Hide();
    void HideUpgradeView();
    void OnButtonEvent(engine::Button* button) override;
    // Highlights `buttonRect`; its press shows the top bar's apple counter, then runs `callback`.
    void ShowButtonOnboarding(engine::RectTransform* buttonRect, std::function<void()> callback);
    // The overlay, made on first use; null when its template is missing.
    OnboardingBlind* Blind();

    // The running pulse (tests).
    const engine::Tween& Pulse() const { return _pulse; }

    void Reflect(engine::FieldVisitor& v) override;

private:
    engine::Tween _pulse;
};

}  // namespace Ashgrove::UI
