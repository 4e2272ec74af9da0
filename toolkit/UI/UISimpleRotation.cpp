#include "toolkit/UI/UISimpleRotation.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/resources/Reflect.h"

namespace Korvane::UI {

ENGINE_REGISTER_COMPONENT(UISimpleRotation, "Korvane::UI::UISimpleRotation");

void UISimpleRotation::Reflect(engine::FieldVisitor& v) { v.Field("_rotationSpeed", _rotationSpeed); }

void UISimpleRotation::Update() {
    _rot += engine::Time::deltaTime() * _rotationSpeed;
    // Wrapped whole, so that a turn of more than 360 degrees in one frame still stays in range.
    if (_rot < 0 || _rot > 360) {
        _rot = std::fmod(_rot, 360.0f);
        if (_rot < 0) _rot += 360.0f;
    }
    transform()->SetLocalRotation(engine::Quaternion::Euler(0, 0, _rot));
}

}  // namespace Korvane::UI
