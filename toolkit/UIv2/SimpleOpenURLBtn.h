#pragma once
// Opens a web address when its button is pressed.
#include <functional>
#include <string>
#include <string_view>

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
    // Hands url to the opener when IsOpenableUrl; anything else is refused with a warning line.
    static void OpenURL(const std::string& url);

    // An absolute http or https address with a host, in printable ASCII without blanks or the
    // characters a URL never holds (quotes, angle brackets, back-slash, back-tick, braces, bar,
    // caret). Such a text starts with its scheme, so it can never read as an option of the
    // system's opener, and the opener gets it as one argument, never through a shell.
    static bool IsOpenableUrl(std::string_view url);

private:
    void HookButton();
    engine::Ref<engine::Button> _hookedButton;
    engine::EventToken _hookToken = 0;
};

}  // namespace Korvane::UIv2
