#pragma once
// Fits a rectangle to the device's safe area once, when the object is created: its anchors
// become the safe area's share of the screen.
#include "engine/ui/RectTransform.h"
#include "engine/core/GameObject.h"

namespace Ashgrove {

class SafeAreaRectTransform : public engine::Behaviour {
public:
    engine::Ref<engine::RectTransform> _rectTF;

    // Sets the anchors from the screen's current safe area (Awake does it once).
    void Fit();
    void Awake() override { Fit(); }
    void Reflect(engine::FieldVisitor& v) override;
};

}  // namespace Ashgrove
