#pragma once
// A counter of one kind of event item collected in this season-event match; fed by the player,
// so the icons fly from the snake to the counter.
#include "appcore/Statics/SeasonEventTypes.h"
#include "toolkit/UI/CurrencyHUDBase.h"

namespace Ashgrove::UI {

class EventItemHUD : public Korvane::UI::CurrencyHUDBase {
public:
    using ECurrencyType = SeasonEvent::ECurrencyType;

    static void SetSpreadPoint(const engine::Vector3& canvasWorldPosition);
    void OnChangedCurrency(int count);

    void Reflect(engine::FieldVisitor& v) override;

    ECurrencyType _currencyType = ECurrencyType::Unknown;

protected:
    void _OnDestroy() override;
    void _Start() override;
    void _OnAbsorbParticle() override {}
    void PlayHaptic() override {}
    void RegistEvent(ValueCallback) override {}
    void UnregistEvent() override {}
    void _ApplyValue_ForUI(int) override {}
    int GetCurrencyValue_FromUserData() override;
    std::string ValueToString(int value) override;

private:
    bool _registered = false;
    int _token = 0;
};

}  // namespace Ashgrove::UI
