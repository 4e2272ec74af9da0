#pragma once
// Opens a web address when its button is pressed.
#include <functional>
#include <string>

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Selectable.h"

namespace Korvane::UIv2 {

class SimpleOpenURLBtn : public engine::Behaviour {
public:
    using UrlOpener = std::function<void(const std::string& url)>;

    // Set in the editor.
    std::string _url;
    engine::Ref<engine::Button> _button;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void Reflect(engine::FieldVisitor& v) override;

    // Opens _url when the pressed button is _button.
    void OnClickButton_OpenUrlEvent(engine::Button* button);

    // How the system opens an address. By default the desktop's browser when a window is open;
    // otherwise (headless, tests) the address is only logged. Empty restores the default.
    static void SetUrlOpener(UrlOpener opener);
    static void OpenURL(const std::string& url);

private:
    void HookButton();
    engine::Ref<engine::Button> _hookedButton;
    engine::EventToken _hookToken = 0;
};

}  // namespace Korvane::UIv2
