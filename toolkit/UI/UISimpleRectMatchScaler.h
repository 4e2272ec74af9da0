#pragma once
// Scales its rectangle uniformly, once before its first frame, to match its parent's width,
// height, or (Expand) to fit inside the parent whole.
#include "engine/core/GameObject.h"
#include "engine/math/Math.h"

namespace Korvane::UI {

class UISimpleRectMatchScaler : public engine::Behaviour {
public:
    enum class EMatchMode { Width = 0, Height = 1, Expand = 2 };

    // Set in the editor.
    EMatchMode _matchMode = EMatchMode::Expand;

    void Start() override;
    void Reflect(engine::FieldVisitor& v) override;

    // The uniform scale for a child of `size` in a parent of `parentSize`.
    static float CalcScale(EMatchMode mode, engine::Vector2 parentSize, engine::Vector2 size);
};

}  // namespace Korvane::UI
