#pragma once
// A small notice: "more is coming soon" while the Christmas event is live, otherwise a call to
// update the game. Its animator's "Hide" clip ends with an event that deactivates the notice.
#include <functional>
#include <string>

#include "engine/anim/AnimationEvents.h"
#include "engine/anim/Animator.h"
#include "engine/ui/UI.h"
#include "gameplay/Helper.h"
#include "toolkit/UIv2/UIBase.h"

namespace Ashgrove::UI {

class SnackView_Base : public Korvane::UIv2::UIBase {
public:
    engine::Ref<engine::Animator> AMT_BG;
    engine::Ref<engine::Button> BTN_Update_AOS;
    engine::Ref<engine::Button> BTN_Update_IOS;
    engine::Ref<engine::Button> BTN_Close;
    engine::Ref<engine::GameObject> GO_UpdateDesc;
    engine::Ref<engine::GameObject> GO_ComingSoon;
    engine::Ref<engine::GameObject> GO_Update;
    void Reflect(engine::FieldVisitor& v) override;
};

class SnackView : public SnackView_Base {
public:
    using Action = std::function<void()>;

    static constexpr const char* ANI_SHOW = "Show";
    static constexpr const char* ANI_HIDE = "Hide";

    // ChristmasEventManager::Instance.IsLive, filled by the event when it starts; unset reads as
    // not live.
    static inline std::function<bool()> IsChristmasLive;

    // Ignored while shown.
    void Show(Action onHide);
    // Ignored while hidden; onHide runs once per Show.
    void Hide();
    void OnButtonEvent(engine::Button* button) override;
    bool IsShown() const { return _isShown; }

    void Start() override;
    void Reflect(engine::FieldVisitor& v) override;

    engine::Ref<AniTrigger> _aniTrigger;

private:
    Action _onHide;
    bool _isShown = false;
};

// Hands the animation event "OnEnd" of its object's clips to the AniTrigger on the same object.
class AniTriggerEventRelay : public engine::Behaviour, public engine::IAnimationEventReceiver {
public:
    void OnAnimationEvent(const std::string& function) override;
};

}  // namespace Ashgrove::UI
