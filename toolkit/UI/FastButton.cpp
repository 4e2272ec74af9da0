#include "toolkit/UI/FastButton.h"

#include "engine/core/Time.h"
#include "engine/resources/ComponentRegistry.h"

namespace Korvane::UI {

ENGINE_REGISTER_COMPONENT(FastButton, "Korvane::UI::FastButton");

void FastButton::OnPointerDown(engine::PointerEventData& e) {
    engine::Button::OnPointerDown(e);
    TryFire();
}

void FastButton::OnPointerClick(engine::PointerEventData&) {}

void FastButton::Press() { TryFire(); }

void FastButton::TryFire() {
    // A button that a player could not press does not fire either.
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    const float now = engine::Time::realtimeSinceStartup();
    // The guard starts with the first firing, so a press right after start-up counts.
    if (_hasFired && now - sec < GUARD_SECONDS) return;
    _hasFired = true;
    sec = now;
    onClick.Invoke();
}

}  // namespace Korvane::UI
