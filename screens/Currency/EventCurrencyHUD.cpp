/*
 * Shows one season-event currency, reaching its store through the LobbyLinks function slots.
 * Balance changes arrive through a listener made in RegistEvent and dropped in UnregistEvent,
 * whereas the regeneration listener is made by Init and stays until _OnDestroy. Init finds out
 * whether the currency regenerates, the listener then switches the badge, and Update writes the
 * time left. _currencyType must not change while either listener is registered, because removal
 * passes it again.
 */
#include "screens/Currency/EventCurrencyHUD.h"

#include <cmath>
#include <typeindex>

#include "appcore/BuildTools/BuildSetting.h"
#include "engine/core/Format.h"
#include "engine/resources/ComponentRegistry.h"
#include "screens/Currency/CurrencyText.h"
#include "screens/UI/LobbyLinks.h"

namespace Ashgrove {

using UI::LobbyLinks;

ENGINE_REGISTER_COMPONENT(EventCurrencyHUD, "Ashgrove::EventCurrencyHUD");

void EventCurrencyHUD::SetSpreadPoint(const engine::Vector3& canvasWorldPosition) {
    if (auto* hud = GetFocusedHUD(std::type_index(typeid(EventCurrencyHUD))))
        hud->SetSpreadPoint_FromUI(canvasWorldPosition);
}

void EventCurrencyHUD::ActiveShortcut(bool active) {
    if (auto* b = _shortcutButton.get()) b->gameObject()->SetActive(active);
}

void EventCurrencyHUD::Reflect(engine::FieldVisitor& v) {
    CurrencyHUDBase::Reflect(v);
    v.Field("_currencyType", _currencyType);
    v.Field("_regenTimer", _regenTimer);
    v.Field("_timeLeftToRegen", _timeLeftToRegen);
    v.Field("_shortcutButton", _shortcutButton);
    v.Field("_cheatButton", _cheatButton);
}

int EventCurrencyHUD::GetCurrencyValue_FromUserData() {
    return LobbyLinks::GetCurrencyValue ? LobbyLinks::GetCurrencyValue(_currencyType) : 0;
}

std::string EventCurrencyHUD::ValueToString(int value) { return CurrencyValueText(value); }

// The currency argument can be ignored because the listener was registered for _currencyType
// alone.
void EventCurrencyHUD::OnChangedCurrency(ECurrencyType, int balance) { RefreshAll_CurrentType(balance); }

// The base class's callback is not used; the store listener refreshes the counter through
// OnChangedCurrency instead.
void EventCurrencyHUD::RegistEvent(ValueCallback) {
    if (LobbyLinks::RegistOnChangedCurrency) {
        // The listener holds a Ref and tests it on each call, so a notification that comes after
        // the counter is gone does nothing.
        engine::Ref<EventCurrencyHUD> self(this);
        _storeToken = LobbyLinks::RegistOnChangedCurrency(_currencyType, [self](ECurrencyType c, int balance) {
            if (auto* h = self.get()) h->OnChangedCurrency(c, balance);
        });
        _storeRegistered = true;
    }
    if (auto* b = _shortcutButton.get())
        b->onClick.Add([] {
            if (LobbyLinks::ShowShop) LobbyLinks::ShowShop(nullptr, true);
        });
    if (auto* cheat = _cheatButton.get()) {
        cheat->gameObject()->SetActive(false);
        if (Korvane::BuildTools::BuildSetting::IS_DEV()) {
            cheat->gameObject()->SetActive(true);
            // Copied so that the click listener does not need this object.
            const ECurrencyType type = _currencyType;
            _cheatToken = cheat->onClick.Add([type] {
                if (LobbyLinks::TryAddCurrencyValue) LobbyLinks::TryAddCurrencyValue(type, 10);
            });
        }
    }
}

void EventCurrencyHUD::UnregistEvent() {
    // The flag, not the token's value, tells whether there is a listener to remove.
    if (_storeRegistered && LobbyLinks::UnregistOnChangedCurrency)
        LobbyLinks::UnregistOnChangedCurrency(_currencyType, _storeToken);
    _storeRegistered = false;
    if (auto* b = _shortcutButton.get()) b->onClick.Clear();
    if (auto* cheat = _cheatButton.get(); cheat && _cheatToken) cheat->onClick.Remove(_cheatToken);
    _cheatToken = 0;
}

void EventCurrencyHUD::SetRegenTimerOn(bool on) {
    _isOnUpdateAppleRegenTimer = on;
    if (auto* badge = _regenTimer.get()) badge->SetActive(on);
}

void EventCurrencyHUD::Init() {
    const std::optional<float> left =
        LobbyLinks::SecondsLeftToRegen ? LobbyLinks::SecondsLeftToRegen(_currencyType) : std::nullopt;
    // An empty result means the currency does not regenerate: Init stops here and leaves badge,
    // amount and shortcut as they were. A result of 0 does regenerate, but has no countdown to
    // show.
    _hasRegenInst = left.has_value();
    if (!_hasRegenInst) return;
    if (auto* t = _timeLeftToRegen.get()) t->SetText("");
    SetRegenTimerOn(*left > 0);
    // Init runs again whenever the counter is shown, so the flag prevents a second listener, whose
    // token would replace the first.
    if (!_registeredAppleRegenTimerListener && LobbyLinks::RegistChangedRegenOnOffState) {
        engine::Ref<EventCurrencyHUD> self(this);
        _regenToken = LobbyLinks::RegistChangedRegenOnOffState(_currencyType, [self](bool on) {
            if (auto* h = self.get()) h->SetRegenTimerOn(on);
        });
        _registeredAppleRegenTimerListener = true;
    }
    RefreshAll_CurrentType(GetCurrencyValue_FromUserData());
    ActiveShortcut(true);
}

void EventCurrencyHUD::Update() {
    // Does nothing until Init has found a regenerating currency and the badge is switched on.
    if (!_hasRegenInst || !_isOnUpdateAppleRegenTimer || !LobbyLinks::SecondsLeftToRegen) return;
    const std::optional<float> left = LobbyLinks::SecondsLeftToRegen(_currencyType);
    if (!left) return;
    // Whole seconds, rounded down: 125.9 gives 125 and the text "02:05". Minutes are not split
    // into hours, so 3725 gives "62:05".
    const int s = static_cast<int>(std::floor(*left));
    if (auto* t = _timeLeftToRegen.get()) t->SetText(engine::Format("{0:D2}:{1:D2}", s / 60, s % 60));
}

void EventCurrencyHUD::_OnDestroy() {
    if (_registeredAppleRegenTimerListener) {
        if (LobbyLinks::UnregistChangedRegenOnOffState)
            LobbyLinks::UnregistChangedRegenOnOffState(_currencyType, _regenToken);
        _registeredAppleRegenTimerListener = false;
    }
}

}  // namespace Ashgrove
