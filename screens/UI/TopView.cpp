/*
 * Keeps the lobby's top bar in step with the screen around it. Instance makes the bar, and Awake
 * ties it to the lobby's popup signal, which OnPopup turns into shown or hidden buttons. Show,
 * OnStart and OnEndView set it up for the lobby, a match and a result screen. The LobbyLinks hooks
 * may be unset, so they are tested before use.
 */
#include "screens/UI/TopView.h"

#include "appcore/UserData.h"
#include "engine/core/Log.h"
#include "engine/resources/ComponentRegistry.h"
#include "gameplay/SoundManager.h"
#include "screens/Settings/GameSettingsView.h"
#include "screens/UI/LobbyLinks.h"
#include "toolkit/Util/ObjectUtil.h"

namespace Ashgrove::UI {

ENGINE_REGISTER_COMPONENT(TopView, "Ashgrove::UI::TopView");

// _instance is set only on success, so after a missing template the next call tries to load it
// again, and callers must be ready for null.
TopView* TopView::Instance() {
    if (TopView* v = _instance.get()) return v;
    auto* view = Korvane::Util::ObjectUtil::LoadAndInstantiate<TopView>(PATH, nullptr);
    if (!view) {
        engine::Debug::Log(std::string("TopView ") + PATH + "에 프리팹이 없습니다.");
        return nullptr;
    }
    engine::GameObject::DontDestroyOnLoad(view->gameObject());
    _instance = view;
    return view;
}

void TopView::Awake() {
    UIBase::Awake();
    if (LobbyLinks::AddPopupListener) {
        engine::Ref<TopView> self(this);
        // The listener is held outside this object, so it captures a reference it can test instead
        // of a bare this.
        _popupToken = LobbyLinks::AddPopupListener([self](bool active) {
            if (auto* v = self.get()) v->OnPopup(active);
        });
        _popupRegistered = true;
    }
}

void TopView::OnDestroy() {
    // The flag, not the token, tells whether there is a listener to remove, as 0 is merely the
    // token's starting value.
    if (_popupRegistered && LobbyLinks::RemovePopupListener) LobbyLinks::RemovePopupListener(_popupToken);
    _popupRegistered = false;
}

void TopView::Reflect(engine::FieldVisitor& v) {
    TopView_Base::Reflect(v);
    v.Field("_coinHud", _coinHud);
    v.Field("_jamHud", _jamHud);
    v.Field("_appleHud", _appleHud);
}

void TopView::SetAppleHudActive(bool active) {
    if (auto* apple = _appleHud.get()) apple->gameObject()->SetActive(active);
}

void TopView::Show() {
    if (auto* b = BTN_GameSetting.get()) b->gameObject()->SetActive(true);
    if (auto* coin = _coinHud.get()) coin->ActiveShortcut(true);
    // An unset hook counts as no live event, which leaves the apple counter hidden.
    const bool eventLive = LobbyLinks::IsAnyEventOnLive && LobbyLinks::IsAnyEventOnLive();
    if (UserData::Onboarding_Done && eventLive) {
        ShowAppleHUD();
    } else {
        SetAppleHudActive(false);
    }
    gameObject()->SetActive(true);
}

void TopView::Hide() { gameObject()->SetActive(false); }

void TopView::OnPopup(bool active) {
    if (auto* b = BTN_GameSetting.get()) b->gameObject()->SetActive(!active);
    if (auto* coin = _coinHud.get()) coin->ActiveShortcut(!active);
    if (auto* apple = _appleHud.get()) apple->ActiveShortcut(!active);
}

void TopView::OnStart() {
    // The buttons are switched off as well as the bar, so they stay off if the bar is made active
    // by something other than Show.
    OnPopup(true);
    Hide();
}

void TopView::OnEndView() {
    // Show must come first: it turns the settings button, the coin shortcut and perhaps the apple
    // counter on, and the next two calls take them away again.
    Show();
    SetAppleHudActive(false);
    OnPopup(true);
}

void TopView::ShowAppleHUD() {
    SetAppleHudActive(true);
    if (auto* apple = _appleHud.get()) apple->Init();
}

void TopView::CreateSettingView() {
    // The view is loaded once and reused, but Init runs on every call. On failure _settingView
    // stays empty, which OnButtonEvent checks for.
    if (!_settingView.get()) {
        auto prefab = engine::Resources::Load<engine::Template>(PATH_SETTINGVIEW);
        engine::GameObject* go = prefab ? Korvane::Util::ObjectUtil::Instantiate(prefab, nullptr) : nullptr;
        if (!go) {
            engine::Debug::LogError(std::string("SettingView ") + PATH_SETTINGVIEW + "에 프리팹이 없습니다.");
            return;
        }
        _settingView = go;
    }
    if (auto* view = _settingView->GetComponent<GameSettingsView>()) view->Init();
}

void TopView::OnButtonEvent(engine::Button* button) {
    if (auto* sound = SoundManager::Instance()) sound->PlayButtonClick();
    if (button != BTN_GameSetting.get()) return;
    gameObject()->SetActive(false);
    CreateSettingView();
    engine::Ref<TopView> self(this);
    // Handed to the settings view as its closing callback; it undoes the SetActive(false) above.
    auto onHide = [self] {
        if (auto* v = self.get()) v->gameObject()->SetActive(true);
    };
    // Without a settings view the bar comes straight back instead of staying hidden for good.
    GameSettingsView* view = _settingView.get() ? _settingView->GetComponent<GameSettingsView>() : nullptr;
    if (!view) {
        onHide();
        return;
    }
    view->Show(onHide);
}

}  // namespace Ashgrove::UI
