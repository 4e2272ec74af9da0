/*
 * Runs a settings popup whose opening and closing are two coroutines that exclude each other. Init
 * copies the stored sound and haptic settings into the switches and hooks the buttons; a press
 * comes back through the callback given to each switch and is written to UserData or the sound
 * services. Show and Hide each start their own coroutine and release the other, and the popup
 * takes touches only once the opening state has ended. The coroutine handles and _isShown decide
 * which calls are ignored.
 */
#include "screens/Settings/GameSettingsView.h"

#include "appcore/UserData.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/resources/Reflect.h"
#include "gameplay/SoundManager.h"
#include "screens/PopupHelper.h"
#include "toolkit/Core/Audio/AudioManager.h"
#include "toolkit/Util/BehaviourExtensions.h"

namespace Ashgrove::UI {

ENGINE_REGISTER_COMPONENT(GameSettingsView, "Ashgrove::UI::GameSettingsView");

void GameSettingsView::Reflect(engine::FieldVisitor& v) {
    v.Field("_canvasGroup", _canvasGroup);
    v.Field("_animator", _animator);
    v.Field("_nicknameField", _nicknameField);
    v.Field("_toggleList", _toggleList);
    v.Field("_btnClose", _btnClose);
}

void GameSettingsView::Init() {
    // The callbacks hold this reference rather than a bare pointer and test it at each press, so
    // one that outlives the popup does nothing.
    engine::Ref<GameSettingsView> self(this);
    for (auto& ref : _toggleList) {
        ToggleOptionView* toggle = ref.get();
        if (!toggle) continue;
        bool state = false;
        switch (toggle->OptionType()) {
            // UserData stores mute while the switch shows sound on, hence the negation;
            // OnPressToggleButton turns it back.
            case ToggleOptionType::Sound: state = !UserData::IsMute; break;
            case ToggleOptionType::Haptic: state = UserData::IsHapticOn; break;
            default: break;
        }
        toggle->Init(
            [self](ToggleOptionType type, bool isOn) {
                if (auto* view = self.get()) view->OnPressToggleButton(type, isOn);
            },
            state);
    }
    // The closed pose at once: the popup starts closed.
    if (auto* animator = _animator.get()) animator->Play(ANI_HIDE, 0, 1.0f);
    // Comparing with the button hooked last lets Init run repeatedly without stacking handlers,
    // and moves the handler over if _btnClose has been pointed at another button.
    if (_btnClose && _hookedClose.get() != _btnClose.get()) {
        UnhookClose();
        _closeToken = _btnClose->onClick.Add([self] {
            if (auto* view = self.get()) view->OnPressCloseButton();
        });
        _hookedClose = _btnClose;
    }
    SetTouchable(false);
}

void GameSettingsView::SetTouchable(bool touchable) {
    // Both flags change together: interactable stops the popup's own controls, while
    // blocksRaycasts decides whether touches reach what lies behind it.
    if (auto* group = _canvasGroup.get()) {
        group->interactable = touchable;
        group->blocksRaycasts = touchable;
    }
}

void GameSettingsView::OnPressToggleButton(ToggleOptionType optionType, bool isOn) {
    SoundManager* sound = SoundManager::Instance();
    // The click is requested before the switch is applied, so a press that turns sound off still
    // asks for it under the old setting.
    if (sound) sound->PlayButtonClick();
    switch (optionType) {
        case ToggleOptionType::Haptic:
            UserData::IsHapticOn = isOn;
            // A setting the player just chose is kept even if the app is closed before the
            // next save of the record.
            UserData::Save();
            engine::Debug::Log(engine::Format("SET HAPTIC ({0})", isOn));
            break;
        case ToggleOptionType::Sound: {
            // A switch turned off arrives as isOn = false and becomes mute = true.
            const bool mute = !isOn;
            if (sound) {
                sound->MuteControl(mute);
            } else {
                // No scene sound yet: the choice is still stored for the sources to come.
                UserData::IsMute = mute;
                UserData::Save();
            }
            // Sounds played through the library service follow the same switch.
            Korvane::Core::Audio::AudioManager::SetIsMuteBGM(mute);
            Korvane::Core::Audio::AudioManager::SetIsMuteSFX(mute);
            engine::Debug::Log(engine::Format("SET SOUND ({0})", mute));
            break;
        }
        default: break;
    }
}

void GameSettingsView::Show(Action onHide) {
    if (_coShow.IsRunning()) return;
    // Show on a popup that is already open replaces the earlier callback without running it.
    _onHide = std::move(onHide);
    _isShown = true;
    Korvane::Util::BehaviourExtensions::SwapCoroutine(this, _coShow, Co_Show());
    // Reopening during a close drops the closing coroutine, so the two never drive the animator in
    // turn.
    Korvane::Util::BehaviourExtensions::ReleaseCoroutine(this, _coHide);
    PopupHelper::Invoke(true);
}

void GameSettingsView::Hide() {
    if (_coHide.IsRunning() || !_isShown) return;
    // Cleared before Co_Hide is started, so an onHide callback that calls Hide again returns at
    // the check above and cannot start a second close.
    _isShown = false;
    Korvane::Util::BehaviourExtensions::ReleaseCoroutine(this, _coShow);
    Korvane::Util::BehaviourExtensions::SwapCoroutine(this, _coHide, Co_Hide());
    PopupHelper::Invoke(false);
}

engine::Routine GameSettingsView::WaitForStateEnd() {
    // A plain frame loop: the animator is read through the field each frame, and a missing or
    // stopped animator (which would never reach the end) ends the wait.
    do {
        // The wait comes before the test, so at least one frame passes after Play and the end time
        // of the state before it is not tested in the same step.
        co_await engine::NextFrame();
    } while (!StateEnded());
}

bool GameSettingsView::StateEnded() const {
    const engine::Animator* a = _animator.get();
    return !a || !a->isActiveAndEnabled() || a->GetCurrentAnimatorStateInfo(0).normalizedTime >= 1;
}

engine::Routine GameSettingsView::Co_Show() {
    SetTouchable(false);
    if (auto* animator = _animator.get()) animator->Play(ANI_SHOW, 0, 0.0f);
    co_await WaitForStateEnd();
    SetTouchable(true);
    // Emptying the handle marks the opening as finished; Show tests it to tell whether an opening
    // is still under way.
    _coShow = {};
}

engine::Routine GameSettingsView::Co_Hide() {
    // A closed popup lets touches through to the lobby again.
    SetTouchable(false);
    // Runs before the closing animation, so the owner reacts at the start of the close and not at
    // its end.
    if (_onHide) _onHide();
    if (auto* animator = _animator.get()) animator->Play(ANI_HIDE, 0, 0.0f);
    co_await WaitForStateEnd();
    _coHide = {};
}

void GameSettingsView::OnPressCloseButton() {
    if (SoundManager* sound = SoundManager::Instance()) sound->PlayButtonClick();
    Hide();
}

void GameSettingsView::UnhookClose() {
    // Removes just the handler Init added, through the button it was added to, which need not be
    // the current _btnClose.
    if (auto* b = _hookedClose.get()) b->onClick.Remove(_closeToken);
    _hookedClose = {};
    _closeToken = 0;
}

void GameSettingsView::Release() {
    for (auto& ref : _toggleList)
        if (auto* toggle = ref.get()) toggle->Release();
    // Clear drops all of the button's handlers, so the token has nothing left to remove. Emptying
    // _hookedClose lets a later Init attach again.
    if (auto* b = _btnClose.get()) b->onClick.Clear();
    _hookedClose = {};
    _closeToken = 0;
    // The handles are emptied after the stop because the stopped coroutines no longer reach the
    // lines that do it themselves.
    StopAllCoroutines();
    _coShow = {};
    _coHide = {};
}

void GameSettingsView::OnDestroy() { UnhookClose(); }

}  // namespace Ashgrove::UI
