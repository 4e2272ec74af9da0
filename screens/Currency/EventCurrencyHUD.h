#pragma once
// The season events' entry-currency counter (apples in the top bar), with the badge that counts
// down to the next regenerated unit.
#include "appcore/Statics/SeasonEventTypes.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "toolkit/UI/CurrencyHUDBase.h"

namespace Ashgrove {

class EventCurrencyHUD : public Korvane::UI::CurrencyHUDBase {
public:
    using ECurrencyType = SeasonEvent::ECurrencyType;

    static void SetSpreadPoint(const engine::Vector3& canvasWorldPosition);
    void ActiveShortcut(bool active);
    // Called whenever the top bar shows the counter: takes the currency's regeneration state;
    // without one nothing changes.
    void Init();
    void OnChangedCurrency(ECurrencyType currency, int balance);

    void Update() override;
    void Reflect(engine::FieldVisitor& v) override;

    ECurrencyType _currencyType = ECurrencyType::Apple;
    engine::Ref<engine::GameObject> _regenTimer;
    engine::Ref<engine::Text> _timeLeftToRegen;
    engine::Ref<engine::Button> _shortcutButton;
    engine::Ref<engine::Button> _cheatButton;

    bool HasRegenInst() const { return _hasRegenInst; }
    bool IsOnUpdateAppleRegenTimer() const { return _isOnUpdateAppleRegenTimer; }

protected:
    void _OnDestroy() override;
    void _Start() override {}
    void _OnAbsorbParticle() override {}
    void PlayHaptic() override {}
    void RegistEvent(ValueCallback callback) override;
    void UnregistEvent() override;
    void _ApplyValue_ForUI(int) override {}
    int GetCurrencyValue_FromUserData() override;
    std::string ValueToString(int value) override;

private:
    void SetRegenTimerOn(bool on);

    bool _hasRegenInst = false;  // the currency regenerates (ICurrencyRegenInst of the store)
    bool _isOnUpdateAppleRegenTimer = false;
    bool _registeredAppleRegenTimerListener = false;
    int _regenToken = 0;
    int _storeToken = 0;
    bool _storeRegistered = false;
    engine::EventToken _cheatToken = 0;
};

}  // namespace Ashgrove
