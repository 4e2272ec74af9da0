/*
 * Ties a text input to the stored nickname in both directions. Start hooks the end of an edit to
 * TryRegistNickName, which writes to UserData, and OnEnable copies the stored name back into the
 * input and its placeholder.
 */
#include "screens/Settings/NickNameField.h"

#include "appcore/UserData.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/resources/Reflect.h"
#include "screens/UI/PlainText.h"
#include "toolkit/Util/STM/SimpleToastMessage.h"

namespace Ashgrove {

ENGINE_REGISTER_COMPONENT(NickNameField, "Ashgrove::NickNameField");

void NickNameField_Base::Reflect(engine::FieldVisitor& v) { v.Field("TMP_Placeholder", TMP_Placeholder); }

void NickNameField::Reflect(engine::FieldVisitor& v) {
    NickNameField_Base::Reflect(v);
    v.Field("_inputField", _inputField);
}

void NickNameField::Start() {
    auto* field = _inputField.get();
    if (!field) return;
    engine::Ref<NickNameField> self(this);
    _endEditToken = field->onEndEdit.Add([self](const std::string& text) {
        if (auto* f = self.get()) f->TryRegistNickName(text);
    });
    // Remembered apart from _inputField so that OnDestroy takes the handler off the very field it
    // was added to.
    _hookedField = _inputField;
}

void NickNameField::OnEnable() {
    UIBase::OnEnable();
    if (auto* placeholder = TMP_Placeholder.get()) placeholder->SetText(UserData::NickName);
    // Filled without notifying, so showing the stored name does not set off the input's change
    // handlers.
    if (auto* field = _inputField.get()) field->SetTextWithoutNotify(UserData::NickName);
}

void NickNameField::OnDestroy() {
    if (auto* field = _hookedField.get()) field->onEndEdit.Remove(_endEditToken);
    _hookedField = {};
}

void NickNameField::TryRegistNickName(const std::string& text) {
    UserData::SetPlayer_NickName(text);
    // PlainText is applied for the toast alone; the record receives the text as typed.
    Korvane::Util::STM::SimpleToastMessage::Show("REGISTED [" + UI::PlainText(text) + "]", nullptr);
}

}  // namespace Ashgrove
