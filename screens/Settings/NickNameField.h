#pragma once
// The nickname entry of the settings popup: shows the stored nickname whenever it is enabled and
// renames the player at the end of every edit.
#include <string>

#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "toolkit/UIv2/UIBase.h"

namespace Ashgrove {

class NickNameField_Base : public Korvane::UIv2::UIBase {
public:
    engine::Ref<engine::TMP_Text> TMP_Placeholder;
    void Reflect(engine::FieldVisitor& v) override;
};

class NickNameField : public NickNameField_Base {
public:
    // Any text is taken, an empty one too (a later load of the record reads it as "Player").
    void TryRegistNickName(const std::string& text);

    void Start() override;
    void OnEnable() override;
    void OnDestroy() override;
    void Reflect(engine::FieldVisitor& v) override;

    engine::Ref<engine::TMP_InputField> _inputField;

private:
    engine::Ref<engine::TMP_InputField> _hookedField;
    engine::EventToken _endEditToken = 0;
};

}  // namespace Ashgrove
