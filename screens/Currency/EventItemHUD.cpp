/*
 * Counts one kind of event item during a match. It does not use the base class's RegistEvent and
 * UnregistEvent, which are empty here: _Start subscribes through LobbyLinks and _OnDestroy
 * unsubscribes, so the listener survives the counter being hidden. The link must be set before
 * _Start, which tries just once.
 */
#include "screens/Currency/EventItemHUD.h"

#include <optional>

#include <typeindex>

#include "engine/core/Log.h"
#include "engine/resources/ComponentRegistry.h"
#include "screens/Currency/CurrencyText.h"
#include "screens/UI/LobbyLinks.h"

namespace Ashgrove::UI {

ENGINE_REGISTER_COMPONENT(EventItemHUD, "Ashgrove::UI::EventItemHUD");

void EventItemHUD::SetSpreadPoint(const engine::Vector3& canvasWorldPosition) {
    if (auto* hud = GetFocusedHUD(std::type_index(typeid(EventItemHUD)))) hud->SetSpreadPoint_FromUI(canvasWorldPosition);
}

void EventItemHUD::Reflect(engine::FieldVisitor& v) {
    CurrencyHUDBase::Reflect(v);
    v.Field("_currencyType", _currencyType);
}

int EventItemHUD::GetCurrencyValue_FromUserData() {
    const std::optional<int> count =
        LobbyLinks::GetEventItemCount ? LobbyLinks::GetEventItemCount(_currencyType) : std::nullopt;
    // No value means there is no match to ask, which is logged; a match with nothing collected
    // yields 0 without a log.
    if (!count) {
        engine::Debug::Log("LevelManager.Instance가 없습니다.");
        return 0;
    }
    return *count;
}

std::string EventItemHUD::ValueToString(int value) { return CurrencyValueText(value); }

void EventItemHUD::_Start() {
    Refresh(0, true);
    if (LobbyLinks::RegistOnGetEventItem) {
        // The Ref lets a late notification find the counter gone and do nothing.
        engine::Ref<EventItemHUD> self(this);
        _token = LobbyLinks::RegistOnGetEventItem(_currencyType, [self](int count) {
            if (auto* h = self.get()) h->OnChangedCurrency(count);
        });
        _registered = true;
    }
}

void EventItemHUD::_OnDestroy() {
    if (_registered && LobbyLinks::UnregistOnGetEventItem) LobbyLinks::UnregistOnGetEventItem(_currencyType, _token);
    _registered = false;
}

void EventItemHUD::OnChangedCurrency(int count) {
    // The listener still fires while the counter is hidden, and such changes are not drawn.
    if (!gameObject()->activeInHierarchy()) return;
    // The start point must be set before Refresh, so that the icons leave from the head's current
    // position.
    if (LobbyLinks::GetPlayerHeadScreenPos) SetSpreadPoint_FromUI(LobbyLinks::GetPlayerHeadScreenPos());
    Refresh(count, false);
}

}  // namespace Ashgrove::UI
