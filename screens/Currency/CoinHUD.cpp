/*
 * Connects the shared currency counter to the coins of User. RegistEvent subscribes the base
 * class's callback to coin changes and wires the buttons, and UnregistEvent undoes this. The two
 * must run in pairs, because a second RegistEvent would overwrite the tokens needed for removal.
 */
#include "screens/Currency/CoinHUD.h"

#include <typeindex>

#include "appcore/BuildTools/BuildSetting.h"
#include "appcore/Core/User.h"
#include "engine/resources/ComponentRegistry.h"
#include "screens/Currency/CurrencyText.h"
#include "screens/UI/LobbyLinks.h"

namespace Ashgrove {

using Korvane::Core::User;

ENGINE_REGISTER_COMPONENT(CoinHUD, "Ashgrove::CoinHUD");

void CoinHUD::SetSpreadPoint(const engine::Vector3& canvasWorldPosition) {
    // The lookup is by exact type, so other kinds of counter are not moved; with no focused
    // CoinHUD nothing happens.
    if (auto* hud = GetFocusedHUD(std::type_index(typeid(CoinHUD)))) hud->SetSpreadPoint_FromUI(canvasWorldPosition);
}

void CoinHUD::ActiveShortcut(bool active) {
    if (auto* b = _shortcutButton.get()) b->gameObject()->SetActive(active);
}

void CoinHUD::Reflect(engine::FieldVisitor& v) {
    CurrencyHUDBase::Reflect(v);
    v.Field("_shortcutButton", _shortcutButton);
    v.Field("_cheatButton", _cheatButton);
}

// Before User is initialised the counter shows 0 instead of reading the record.
void CoinHUD::_Start() { RefreshAll_CurrentType(User::IsInitialize() ? User::Coin() : 0); }

int CoinHUD::GetCurrencyValue_FromUserData() { return User::IsInitialize() ? User::Coin() : 0; }

std::string CoinHUD::ValueToString(int value) { return CurrencyValueText(value); }

void CoinHUD::RegistEvent(ValueCallback callback) {
    _coinToken = User::OnChangedCoinEvent.Add(std::move(callback));
    if (auto* b = _shortcutButton.get())
        b->onClick.Add([] {
            // The link is tested at the click, not at registration, so a ShowShop set later still
            // works.
            if (UI::LobbyLinks::ShowShop) UI::LobbyLinks::ShowShop(nullptr, true);
        });
    if (auto* cheat = _cheatButton.get()) {
        // Hidden first, so that outside developer builds the button stays off whatever the prefab
        // says.
        cheat->gameObject()->SetActive(false);
        if (Korvane::BuildTools::BuildSetting::IS_DEV()) {
            cheat->gameObject()->SetActive(true);
            _cheatToken = cheat->onClick.Add([] { User::SetCoin(User::Coin() + 10000); });
        }
    }
}

void CoinHUD::UnregistEvent() {
    User::OnChangedCoinEvent.Remove(_coinToken);
    _coinToken = 0;
    // Removes every listener of the shortcut button, including any added elsewhere.
    if (auto* b = _shortcutButton.get()) b->onClick.Clear();
    // Also the developer button's listener, so that enabling again does not add a second one.
    if (auto* cheat = _cheatButton.get(); cheat && _cheatToken) cheat->onClick.Remove(_cheatToken);
    _cheatToken = 0;
}

}  // namespace Ashgrove
