#pragma once
// A one-line text entry: a tap focuses it, typed text (Input::inputString) and backspace edit it,
// return or a tap elsewhere ends the edit (onEndEdit).
#include <string>

#include "engine/core/Event.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

namespace engine {

class InputField : public Selectable, public IPointerClickHandler {
public:
    const std::string& text() const { return text_; }
    void SetText(const std::string& t);
    void SetTextWithoutNotify(const std::string& t);
    int characterLimit = 0;  // code points; 0 = no limit
    Ref<Text> textComponent;
    Ref<Graphic> placeholder;

    Event<const std::string&> onValueChanged;
    Event<const std::string&> onEndEdit;
    Event<const std::string&> onSubmit;

    bool isFocused() const { return focused_; }
    void ActivateInputField();
    void DeactivateInputField();

    void OnPointerClick(PointerEventData& e) override;
    void Press() override { ActivateInputField(); }
    void Update() override;
    void OnEnable() override;
    void OnDisable() override;
    void Reflect(FieldVisitor& v) override;

private:
    void Apply(std::string t, bool notify);
    void RefreshDisplay();
    bool focused_ = false;
    int focusFrame_ = -1;
    std::string text_;
};

using TMP_InputField = InputField;

}  // namespace engine
