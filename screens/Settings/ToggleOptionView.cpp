/*
 * Keeps one switch's on/off state and passes it to a callback and an animator. Init sets all three
 * without a visible change; later presses go through OnPressButton, which flips the state, reports
 * it and then sets the animator's bool.
 */
#include "screens/Settings/ToggleOptionView.h"

#include "engine/resources/ComponentRegistry.h"
#include "engine/resources/Reflect.h"

namespace Ashgrove::UI {

namespace {
// The constant is there for its initialiser, which registers the names during static
// initialisation.
const bool kTypeNames = engine::RegisterEnumNames<ToggleOptionType>({
    {"Unknown", ToggleOptionType::Unknown},
    {"Sound", ToggleOptionType::Sound},
    {"Haptic", ToggleOptionType::Haptic},
});
}  // namespace

ENGINE_REGISTER_COMPONENT(ToggleOptionView, "Ashgrove::UI::ToggleOptionView");

void ToggleOptionView::Reflect(engine::FieldVisitor& v) {
    v.Field("_optionType", _optionType);
    v.Field("_imgIcon", _imgIcon);
    v.Field("_txtTitle", _txtTitle);
    v.Field("_btnAnimator", _btnAnimator);
    v.Field("_btn", _btn);
    v.Field("_imgBtnBG", _imgBtnBG);
    v.Field("_txtOn", _txtOn);
    v.Field("_txtOff", _txtOff);
    v.Field("_imgDot", _imgDot);
}

void ToggleOptionView::Init(OnPress onPress, bool isOn) {
    _onPressButton = std::move(onPress);
    _isOn = isOn;
    // Every opening of the popup comes here again: one handler per button, so that one press is
    // one flip.
    if (_btn && _hookedButton.get() != _btn.get()) {
        Unhook();
        engine::Ref<ToggleOptionView> self(this);
        _clickToken = _btn->onClick.Add([self] {
            if (auto* t = self.get()) t->OnPressButton();
        });
        _hookedButton = _btn;
    }
    if (auto* animator = _btnAnimator.get()) {
        // The bool is set along with the played state so that the two agree; a stale bool could
        // make the animator's transitions leave the state just shown.
        animator->SetBool(HASH_STATE, isOn);
        // At the end of the state: the switch shows its side without playing the change.
        animator->Play(isOn ? HASH_ON : HASH_OFF, 0, 1.0f);
    }
}

void ToggleOptionView::OnPressButton() {
    // Flipped first, so the callback receives the new state: a press on a switch that is on
    // reports false.
    _isOn = !_isOn;
    if (_onPressButton) _onPressButton(_optionType, _isOn);
    if (auto* animator = _btnAnimator.get()) animator->SetBool(HASH_STATE, _isOn);
}

void ToggleOptionView::Unhook() {
    // Takes off this row's handler only, leaving others on the button, whereas Release clears them
    // all.
    if (auto* b = _hookedButton.get()) b->onClick.Remove(_clickToken);
    _hookedButton = {};
    _clickToken = 0;
}

void ToggleOptionView::Release() {
    _onPressButton = nullptr;
    if (auto* b = _btn.get()) b->onClick.Clear();
    // With no hooked button remembered, the next Init attaches its handler again.
    _hookedButton = {};
    _clickToken = 0;
}

void ToggleOptionView::OnDestroy() { Unhook(); }

}  // namespace Ashgrove::UI
