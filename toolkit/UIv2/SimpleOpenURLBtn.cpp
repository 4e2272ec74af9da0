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

void DefaultOpen(const std::string& url) {
    engine::Debug::Log("[SimpleOpenURLBtn.OpenURL] url: " + url);
    // Only with a desktop window: tests and the headless host never start a browser.
    if (engine::Application::isHeadless() || SDL_WasInit(SDL_INIT_VIDEO) == 0) return;
    if (SDL_OpenURL(url.c_str()) != 0)
        engine::Debug::LogWarning(std::string("[SimpleOpenURLBtn.OpenURL] 주소를 열지 못했습니다. ") + SDL_GetError());
}
}  // namespace

void SimpleOpenURLBtn::SetUrlOpener(UrlOpener opener) { Opener() = std::move(opener); }

void SimpleOpenURLBtn::OpenURL(const std::string& url) {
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
