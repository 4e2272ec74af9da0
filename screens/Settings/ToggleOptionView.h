#pragma once
// One on/off row of the settings popup (sound or haptic). The row keeps its own state; a press
// flips it, tells the popup and lets the switch's animator play the change.
#include <functional>

#include "engine/anim/Animator.h"
#include "engine/ui/UI.h"
#include "gameplay/Helper.h"

namespace Ashgrove::UI {

enum class ToggleOptionType : int32_t { Unknown = -1, Sound = 0, Haptic = 1 };

class ToggleOptionView : public BehaviourBase {
public:
    using OnPress = std::function<void(ToggleOptionType, bool)>;

    static inline const int HASH_ON = engine::Animator::StringToHash("On");
    static inline const int HASH_OFF = engine::Animator::StringToHash("Off");
    static inline const int HASH_STATE = engine::Animator::StringToHash("bState");

    ToggleOptionType OptionType() const { return _optionType; }
    bool IsOn() const { return _isOn; }

    // Stores the callback and the state, shows the state at once. The button's handler is
    // attached once however often this runs.
    void Init(OnPress onPress, bool isOn);
    void OnPressButton();
    // Drops the callback and the button's handlers.
    void Release();

    void OnDestroy() override;
    void Reflect(engine::FieldVisitor& v) override;

    // Editor parts; code uses only the button and its animator.
    engine::Ref<engine::Image> _imgIcon;
    engine::Ref<engine::Text> _txtTitle;
    engine::Ref<engine::Animator> _btnAnimator;
    engine::Ref<engine::Button> _btn;
    engine::Ref<engine::Image> _imgBtnBG;
    engine::Ref<engine::Text> _txtOn;
    engine::Ref<engine::Text> _txtOff;
    engine::Ref<engine::Image> _imgDot;

private:
    void Unhook();

    OnPress _onPressButton;
    ToggleOptionType _optionType = ToggleOptionType::Unknown;
    bool _isOn = false;
    engine::Ref<engine::Button> _hookedButton;
    engine::EventToken _clickToken = 0;
};

}  // namespace Ashgrove::UI
