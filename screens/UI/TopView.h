#pragma once
// The lobby's top bar: the settings button and the currency counters (coins, gems and, during a
// season event, apples). It stays on screen in a reduced result form while the result screens are
// open, and hides its buttons while a full-screen popup is open. One bar per run, made on first
// use and kept across scene loads.
#include "engine/ui/Selectable.h"
#include "screens/Currency/CoinHUD.h"
#include "screens/Currency/EventCurrencyHUD.h"
#include "screens/Currency/JamHUD.h"
#include "toolkit/UIv2/UIBase.h"

namespace Ashgrove {

class TopView_Base : public Korvane::UIv2::UIBase {
public:
    engine::Ref<engine::Button> BTN_GameSetting;
    void Reflect(engine::FieldVisitor& v) override { v.Field("BTN_GameSetting", BTN_GameSetting); }
};

namespace UI {

class TopView : public TopView_Base {
public:
    static constexpr const char* PATH = "UI/TopView";
    static constexpr const char* PATH_SETTINGVIEW = "UI/SettingView";

    // The bar, made from PATH on first use; null (and an info line) when the template is missing.
    static TopView* Instance();
    static bool HasInstance() { return _instance.get() != nullptr; }

    void Show();
    void Hide();
    // A match starts.
    void OnStart();
    // A result screen opens: coins and gems without any button.
    void OnEndView();
    void ShowAppleHUD();
    // The popup listener: buttons and shortcuts are shown exactly when no popup is open.
    void OnPopup(bool active);
    void CreateSettingView();
    void OnButtonEvent(engine::Button* button) override;

    engine::GameObject* SettingView() const { return _settingView.get(); }

    void Awake() override;
    void OnDestroy() override;
    void Reflect(engine::FieldVisitor& v) override;

    engine::Ref<CoinHUD> _coinHud;
    engine::Ref<JamHUD> _jamHud;
    engine::Ref<EventCurrencyHUD> _appleHud;

private:
    void SetAppleHudActive(bool active);

    static inline engine::Ref<TopView> _instance;
    engine::Ref<engine::GameObject> _settingView;
    int _popupToken = 0;
    bool _popupRegistered = false;
};

}  // namespace UI
}  // namespace Ashgrove
