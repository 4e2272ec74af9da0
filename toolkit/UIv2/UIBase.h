#pragma once
// The base of every generated screen.
//
// A generated holder `<Screen>_Base : UIBase` lists its parts in Reflect (BTN_Play, TMP_Title,
// CLS_Row, LIST_CLS_Item, ...); the template loader binds the unset ones by child name. UIBase then
// sends every press of a button held in a BTN_ field (also inside CLS_ groups and LIST_ lists) to
// OnButtonEvent, and every change of a toggle held in a TGL_ field to OnToggleEvent:
//
//     void OnButtonEvent(engine::Button* button) override {
//         if (button == BTN_Close.get()) Close();
//     }
//
// The wiring happens in Awake and again in OnEnable (each button once); a screen that overrides
// Awake calls UIBase::Awake() first. A screen that fills its holder later (rows created at run
// time) calls HookButtons() again.
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"

namespace engine {
class Button;
class Toggle;
class Selectable;
}  // namespace engine

namespace Korvane::UIv2 {

// Marks a behaviour whose parts are assigned from its template.
class IAssignable {
public:
    virtual ~IAssignable() = default;
};

class IClickEventable {
public:
    virtual ~IClickEventable() = default;
    virtual void OnButtonEvent(engine::Button* button) = 0;
    virtual void OnToggleEvent(engine::Toggle* toggle) = 0;
};

class UIBase : public engine::Behaviour, public IAssignable, public IClickEventable {
public:
    // Empty here; screens compare `button` with their BTN_ fields by identity.
    void OnButtonEvent(engine::Button* button) override;
    void OnToggleEvent(engine::Toggle* toggle) override;

    void Awake() override;
    void OnEnable() override;

    // Wires the BTN_ buttons and TGL_ toggles of the holder that are not wired yet. Returns how
    // many were wired by this call.
    int HookButtons();

private:
    struct Hooked {
        engine::Ref<engine::Selectable> target;
        engine::EventToken token = 0;
    };
    std::vector<Hooked> hooked_;
};

}  // namespace Korvane::UIv2
