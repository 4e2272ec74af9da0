/*
 * A single-line text box that takes keyboard input while focused. A click focuses it, Update turns
 * each frame's typing into a new string, and Apply enforces the limit, refreshes the display and
 * notifies listeners. Enter, escape, a press elsewhere or disabling the field ends the edit
 * through DeactivateInputField.
 */
#include "engine/ui/InputField.h"

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/ui/UISystem.h"

namespace engine {

// Both names create the same class.
ENGINE_REGISTER_COMPONENT(InputField, "engine::TMP_InputField");
ENGINE_REGISTER_COMPONENT(InputField, "engine::InputField");

namespace {
size_t CodePoints(const std::string& s) {
    size_t n = 0;
    // UTF-8 continuation bytes look like 10xxxxxx, so counting the others counts code points: a
    // two-byte "é" is one.
    for (unsigned char c : s)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}
// Keeps the first `limit` code points.
std::string ClampCodePoints(const std::string& s, size_t limit) {
    size_t n = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) {
            // Cuts where the next code point starts, so no character is split.
            if (n == limit) return s.substr(0, i);
            ++n;
        }
    }
    return s;
}
void PopCodePoint(std::string& s) {
    while (!s.empty()) {
        unsigned char c = static_cast<unsigned char>(s.back());
        s.pop_back();
        // Stops after removing the lead byte, so a multi-byte character goes whole.
        if ((c & 0xC0) != 0x80) break;
    }
}
}  // namespace

void InputField::SetText(const std::string& t) { Apply(t, true); }
void InputField::SetTextWithoutNotify(const std::string& t) { Apply(t, false); }

void InputField::Apply(std::string t, bool notify) {
    // Zero or less means no limit. Clamping comes before the comparison, so typing into a full
    // field raises no event.
    if (characterLimit > 0 && CodePoints(t) > static_cast<size_t>(characterLimit))
        t = ClampCodePoints(t, static_cast<size_t>(characterLimit));
    if (t == text_) return;
    text_ = std::move(t);
    RefreshDisplay();
    if (notify) onValueChanged.Invoke(text_);
}

void InputField::RefreshDisplay() {
    if (Text* tc = textComponent.get()) tc->SetText(text_);
    if (Graphic* ph = placeholder.get()) ph->SetEnabled(text_.empty());
}

void InputField::ActivateInputField() {
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    focused_ = true;
    focusFrame_ = Time::frameCount();
}

void InputField::DeactivateInputField() {
    if (!focused_) return;
    // Cleared before the event, so a listener that disables the field does not raise onEndEdit
    // twice.
    focused_ = false;
    onEndEdit.Invoke(text_);
}

void InputField::OnPointerClick(PointerEventData&) { ActivateInputField(); }

void InputField::Update() {
    Selectable::Update();
    if (!focused_) return;
    // A press elsewhere ends the edit (not the press that focused it).
    if (Input::GetMouseButtonDown(0) && Time::frameCount() != focusFrame_) {
        Graphic* hit = UISystem::Raycast(Input::mousePosition());
        if (!hit || !hit->transform()->IsChildOf(transform())) {
            DeactivateInputField();
            return;
        }
    }
    // Edits collect in a copy, so one frame's typing and backspace raise at most one change event.
    std::string t = text_;
    if (!Input::inputString().empty()) {
        // These characters are dropped because their keys are handled below.
        for (char c : Input::inputString())
            if (c != '\n' && c != '\r' && c != '\b') t += c;
    }
    if (Input::GetKeyDown("backspace")) PopCodePoint(t);
    if (t != text_) Apply(t, true);
    if (Input::GetKeyDown("return") || Input::GetKeyDown("enter") || Input::GetKeyDown("keypad enter")) {
        onSubmit.Invoke(text_);
        DeactivateInputField();
    } else if (Input::GetKeyDown("escape")) {
        DeactivateInputField();
    }
}

void InputField::OnEnable() {
    Selectable::OnEnable();
    RefreshDisplay();
}

void InputField::OnDisable() {
    Selectable::OnDisable();
    DeactivateInputField();
}

void InputField::Reflect(FieldVisitor& v) {
    Selectable::Reflect(v);
    v.Field("text", text_);
    v.Field("characterLimit", characterLimit);
    v.Field("textComponent", textComponent);
    v.Field("placeholder", placeholder);
    // Loading writes text_ without Apply, so the display is refreshed here and no change event is
    // raised.
    if (v.reading()) RefreshDisplay();
}

}  // namespace engine
