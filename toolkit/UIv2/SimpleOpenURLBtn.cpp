#include "toolkit/UIv2/SimpleOpenURLBtn.h"

#include <SDL.h>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/resources/Reflect.h"

namespace Korvane::UIv2 {

ENGINE_REGISTER_COMPONENT(SimpleOpenURLBtn, "Korvane::UIv2::SimpleOpenURLBtn");

namespace {
SimpleOpenURLBtn::UrlOpener& Opener() {
    static SimpleOpenURLBtn::UrlOpener opener;
    return opener;
}

bool IsAsciiAlnum(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != prefix[i]) return false;
    }
    return true;
}

// The refused text as it may go into the log: control bytes escaped, long texts cut.
std::string ForLog(std::string_view text) {
    constexpr size_t kMax = 200;
    std::string out;
    for (size_t i = 0; i < text.size() && i < kMax; ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c < 0x20 || c == 0x7f) {
            static const char* hex = "0123456789ABCDEF";
            out += "\\x";
            out += hex[c >> 4];
            out += hex[c & 0xf];
        } else {
            out += static_cast<char>(c);
        }
    }
    if (text.size() > kMax) out += "...";
    return out;
}

void DefaultOpen(const std::string& url) {
    engine::Debug::Log("[SimpleOpenURLBtn.OpenURL] url: " + url);
    // Only with a desktop window: tests and the headless host never start a browser. The system
    // opener gets the checked address as its one argument, without a shell in between.
    if (engine::Application::isHeadless() || SDL_WasInit(SDL_INIT_VIDEO) == 0) return;
    if (SDL_OpenURL(url.c_str()) != 0)
        engine::Debug::LogWarning(std::string("[SimpleOpenURLBtn.OpenURL] 주소를 열지 못했습니다. ") + SDL_GetError());
}
}  // namespace

void SimpleOpenURLBtn::SetUrlOpener(UrlOpener opener) { Opener() = std::move(opener); }

bool SimpleOpenURLBtn::IsOpenableUrl(std::string_view url) {
    size_t schemeEnd = 0;
    if (StartsWithNoCase(url, "https://"))
        schemeEnd = 8;
    else if (StartsWithNoCase(url, "http://"))
        schemeEnd = 7;
    else
        return false;
    for (const char c : url) {
        const unsigned char u = static_cast<unsigned char>(c);
        if (u <= 0x20 || u >= 0x7f) return false;
        if (std::string_view("\"<>\\^`{|}").find(c) != std::string_view::npos) return false;
    }
    // The host: letters, digits, dots and hyphens, or a bracketed address, then an optional port.
    // No user part, so the address shows the host it goes to.
    const std::string_view rest = url.substr(schemeEnd);
    const std::string_view authority = rest.substr(0, rest.find_first_of("/?#"));
    if (authority.empty() || !(IsAsciiAlnum(authority.front()) || authority.front() == '[')) return false;
    for (const char c : authority)
        if (!IsAsciiAlnum(c) && std::string_view(".-:[]").find(c) == std::string_view::npos) return false;
    return true;
}

void SimpleOpenURLBtn::OpenURL(const std::string& url) {
    if (!IsOpenableUrl(url)) {
        engine::Debug::LogWarning("[SimpleOpenURLBtn.OpenURL] refused: only absolute http and https addresses are "
                                  "opened: \"" + ForLog(url) + "\"");
        return;
    }
    if (Opener())
        Opener()(url);
    else
        DefaultOpen(url);
}

void SimpleOpenURLBtn::Reflect(engine::FieldVisitor& v) {
    v.Field("_url", _url);
    v.Field("_button", _button);
}

void SimpleOpenURLBtn::Awake() { HookButton(); }

// A button set after creation is taken up here.
void SimpleOpenURLBtn::Start() { HookButton(); }

void SimpleOpenURLBtn::OnDestroy() {
    if (engine::Button* b = _hookedButton.get()) b->onClick.Remove(_hookToken);
    _hookedButton.reset();
}

void SimpleOpenURLBtn::HookButton() {
    engine::Button* button = _button.get();
    if (!button || _hookedButton.get() == button) return;
    if (engine::Button* old = _hookedButton.get()) old->onClick.Remove(_hookToken);
    _hookedButton = button;
    engine::Ref<SimpleOpenURLBtn> self(this);
    _hookToken = button->onClick.Add([self, button] {
        if (SimpleOpenURLBtn* s = self.get()) s->OnClickButton_OpenUrlEvent(button);
    });
}

void SimpleOpenURLBtn::OnClickButton_OpenUrlEvent(engine::Button* button) {
    if (!button || button != _button.get() || _url.empty()) return;
    OpenURL(_url);
}

}  // namespace Korvane::UIv2
