#pragma once
// The coin counter of the top bar: the core user record's coins, a shortcut to the event shop's
// currency section, and a developer button that adds 10,000 coins.
#include "engine/ui/Selectable.h"
#include "toolkit/UI/CurrencyHUDBase.h"

namespace Ashgrove {

class CoinHUD : public Korvane::UI::CurrencyHUDBase {
public:
    // Moves the icon burst point of the most recently enabled coin counter (result screens).
    static void SetSpreadPoint(const engine::Vector3& canvasWorldPosition);
    void ActiveShortcut(bool active);

    void Reflect(engine::FieldVisitor& v) override;

    engine::Ref<engine::Button> _shortcutButton;
    engine::Ref<engine::Button> _cheatButton;

    using Korvane::UI::CurrencyHUDBase::ValueToString;

protected:
    void _OnDestroy() override {}
    void _Start() override;
    void _OnAbsorbParticle() override {}
    void PlayHaptic() override {}
    void RegistEvent(ValueCallback callback) override;
    void UnregistEvent() override;
    void _ApplyValue_ForUI(int) override {}
    int GetCurrencyValue_FromUserData() override;
    std::string ValueToString(int value) override;

private:
    engine::EventToken _coinToken = 0;
    engine::EventToken _cheatToken = 0;
};

}  // namespace Ashgrove
