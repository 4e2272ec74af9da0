#pragma once
// A button that fires on press instead of on release, at most once per half second of real time.
#include "engine/ui/Selectable.h"

namespace Korvane::UI {

class FastButton : public engine::Button {
public:
    static constexpr float GUARD_SECONDS = 0.5f;

    // Real time of the last firing.
    float sec = 0;

    void OnPointerDown(engine::PointerEventData& e) override;
    // The click already fired on press.
    void OnPointerClick(engine::PointerEventData& e) override;
    // What a tap does: the guarded firing.
    void Press() override;

private:
    void TryFire();
    bool _hasFired = false;
};

}  // namespace Korvane::UI
