#pragma once
// The Snack event's introduction in the lobby ("UI/SnackEventOnboardingPopup", made by the middle
// bar): the event's dates, a start button that opens a Snack match free of the entry price, and a
// close button that flies the popup into the lobby's Snack button along a curve. The choice is
// kept in the progress record (Onboarding_Accepted) and reported to analytics.
//
//   popup->SetCloseInfo(snackButtonTransform, [] { /* the fly-away ended */ });
#include <functional>
#include <string>

#include "engine/core/DateTime.h"
#include "engine/core/Routine.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "toolkit/UI/Popup/ShowHideDirector.h"
#include "toolkit/UIv2/UIBase.h"

namespace Ashgrove::SeasonEvent::SnackEvent::UI {

class SnackEventOnboardingPopup_Base : public Korvane::UIv2::UIBase {
public:
    engine::Ref<engine::Button> BTN_Start;
    engine::Ref<engine::Button> BTN_Close;
    engine::Ref<engine::Image> IMG_BtnStartPriceBg;
    engine::Ref<engine::TMP_Text> TMP_EventDate;
    engine::Ref<engine::TMP_Text> TMP_BtnStartCaption;

    void Reflect(engine::FieldVisitor& v) override;
};

class SnackEventOnboardingPopup : public SnackEventOnboardingPopup_Base {
public:
    using Callback = std::function<void()>;

    // The fly-to target and what runs after the fly-away. A null target logs an error and keeps
    // nothing (the close button then does nothing).
    void SetCloseInfo(engine::Transform* targetTF, Callback onClose);
    void OnButtonEvent(engine::Button* button) override;
    void Start() override;
    void OnDestroy() override;

    // "MM.dd ~ MM.dd".
    static std::string EventDateText(const engine::DateTime& start, const engine::DateTime& end);

    // Where the popup flies to: a marker stretched over the target, so the target's own layout stays.
    engine::Transform* TargetTF() const { return _targetTF.get(); }
    bool IsClosing() const { return _closing; }

    void Reflect(engine::FieldVisitor& v) override;

    // Editor values.
    engine::Ref<Korvane::UI::Popup::ShowHideDirector> _showHideDirector;
    engine::Ref<engine::Image> _bg;
    float _closeTime = 1.0f;          // seconds of the fly-away
    float _closeBezierOffset = 2.0f;  // the curve's middle point is raised this far (world y)

private:
    engine::Routine Co_ClosePopup();
    // The popup lives under the lobby's middle bar, which outlives the scene: leaving the lobby
    // (into a match, say, from the daily popup above this one) takes the popup with it.
    void OnSceneChange();

    engine::Ref<engine::Transform> _targetTF;
    Callback _onClose;
    bool _closing = false;
    bool _started = false;
};

}  // namespace Ashgrove::SeasonEvent::SnackEvent::UI
