/*
 * Connects the shared currency counter to the gems in UserData. RegistEvent subscribes the base
 * class's callback to gem changes and UnregistEvent removes it by token, so they must run in
 * pairs.
 */
#include "screens/Currency/JamHUD.h"

#include <typeindex>

#include "appcore/BuildTools/BuildSetting.h"
#include "appcore/UserData.h"
#include "engine/resources/ComponentRegistry.h"
#include "screens/Currency/CurrencyText.h"

namespace Ashgrove {

ENGINE_REGISTER_COMPONENT(JamHUD, "Ashgrove::JamHUD");

void JamHUD::SetSpreadPoint(const engine::Vector3& canvasWorldPosition) {
    if (auto* hud = GetFocusedHUD(std::type_index(typeid(JamHUD)))) hud->SetSpreadPoint_FromUI(canvasWorldPosition);
}

void JamHUD::Reflect(engine::FieldVisitor& v) {
    CurrencyHUDBase::Reflect(v);
    v.Field("_cheatButton", _cheatButton);
}

// Draws the current amount at once, without waiting for the first change event.
void JamHUD::_Start() { RefreshAll_CurrentType(UserData::Jam); }

int JamHUD::GetCurrencyValue_FromUserData() { return UserData::Jam; }

std::string JamHUD::ValueToString(int value) { return CurrencyValueText(value); }

void JamHUD::RegistEvent(ValueCallback callback) {
    _jamToken = UserData::OnChangedJamEvent.Add(std::move(callback));
    if (auto* cheat = _cheatButton.get()) {
        // Off by default; the lines below show the button and give it a listener in developer
        // builds alone.
        cheat->gameObject()->SetActive(false);
        if (Korvane::BuildTools::BuildSetting::IS_DEV()) {
            cheat->gameObject()->SetActive(true);
            _cheatToken = cheat->onClick.Add([] { UserData::SetJamCoin(UserData::JamCoin() + 10); });
        }
    }
}

void JamHUD::UnregistEvent() {
    UserData::OnChangedJamEvent.Remove(_jamToken);
    _jamToken = 0;
    // The token stays 0 when no developer listener was added, so there is nothing to remove then.
    if (auto* cheat = _cheatButton.get(); cheat && _cheatToken) cheat->onClick.Remove(_cheatToken);
    _cheatToken = 0;
}

}  // namespace Ashgrove
