#pragma once
// The gem counter of the top bar: the progress record's gems, and a developer button that adds 10.
#include "engine/ui/Selectable.h"
#include "toolkit/UI/CurrencyHUDBase.h"

namespace Ashgrove {

class JamHUD : public Korvane::UI::CurrencyHUDBase {
public:
    static void SetSpreadPoint(const engine::Vector3& canvasWorldPosition);

    void Reflect(engine::FieldVisitor& v) override;

    engine::Ref<engine::Button> _cheatButton;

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
    engine::EventToken _jamToken = 0;
    engine::EventToken _cheatToken = 0;
};

}  // namespace Ashgrove
