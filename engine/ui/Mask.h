#pragma once
// Clipping of children to a rect (drawn through Painter::PushClip; raycasts outside miss).
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine {

// Clips to its own rect; its graphic is drawn only with showMaskGraphic.
class Mask : public Behaviour {
public:
    bool showMaskGraphic = true;
    void Reflect(FieldVisitor& v) override;
};

class RectMask2D : public Behaviour {
public:
    void Reflect(FieldVisitor&) override {}
};

// The screen rect a mask on `go` clips its children to, when `go` has an enabled one.
bool ClipRectOf(const GameObject* go, Rect& screenRect);

}  // namespace engine
