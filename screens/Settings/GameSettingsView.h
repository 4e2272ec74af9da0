#pragma once
// The settings popup of the lobby: sound and haptic switches, the nickname and a close button.
// The top bar makes it on its first opening in a play scene, runs Init before every Show, and
// makes a new one in the next scene. Opening and closing are routines driven by its animator.
#include <functional>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/ui/UI.h"
#include "gameplay/Helper.h"
#include "screens/Settings/NickNameField.h"
#include "screens/Settings/ToggleOptionView.h"

namespace Ashgrove::UI {

class GameSettingsView : public BehaviourBase {
public:
    using Action = std::function<void()>;

    static constexpr const char* ANI_SHOW = "Show";
    static constexpr const char* ANI_HIDE = "Hide";

    // The switches from the stored settings, the popup closed and not touchable. Handlers are
    // attached once per popup, so every press is handled once however often this runs.
    void Init();
    // Ignored while opening. `onHide` runs when the popup starts to close.
    void Show(Action onHide);
    // Ignored while closing, and on a popup that is neither open nor opening.
    void Hide();
    void OnPressToggleButton(ToggleOptionType optionType, bool isOn);
    void OnPressCloseButton();
    void Release();

    bool IsOpening() const { return _coShow.IsRunning(); }
    bool IsClosing() const { return _coHide.IsRunning(); }
    // Opening, open, or not yet closing.
    bool IsShown() const { return _isShown; }

    void OnDestroy() override;
    void Reflect(engine::FieldVisitor& v) override;

    engine::Ref<engine::CanvasGroup> _canvasGroup;
    engine::Ref<engine::Animator> _animator;
    engine::Ref<NickNameField> _nicknameField;
    std::vector<engine::Ref<ToggleOptionView>> _toggleList;
    engine::Ref<engine::Button> _btnClose;

private:
    engine::Routine Co_Show();
    engine::Routine Co_Hide();
    engine::Routine WaitForStateEnd();
    bool StateEnded() const;
    void SetTouchable(bool touchable);
    void UnhookClose();

    engine::Coroutine _coShow;
    engine::Coroutine _coHide;
    Action _onHide;
    bool _isShown = false;
    engine::Ref<engine::Button> _hookedClose;
    engine::EventToken _closeToken = 0;
};

}  // namespace Ashgrove::UI
