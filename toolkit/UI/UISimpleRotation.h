#pragma once
// Turns its object about the screen axis at a constant speed (scaled time).
#include "engine/core/GameObject.h"

namespace Korvane::UI {

class UISimpleRotation : public engine::Behaviour {
public:
    // Degrees per second; set in the editor.
    float _rotationSpeed = 0;
    // The current angle in degrees, kept within [0, 360].
    float _rot = 0;

    float RotationSpeed() const { return _rotationSpeed; }
    void SetRotationSpeed(float degreesPerSecond) { _rotationSpeed = degreesPerSecond; }

    void Update() override;
    void Reflect(engine::FieldVisitor& v) override;
};

}  // namespace Korvane::UI
