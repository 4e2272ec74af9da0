#pragma once
// A named pose placed in the scene: the object's own transform, found by its key.
#include <string>

#include "engine/core/GameObject.h"

namespace Korvane::Util::SimpleTF {

class SimpleTransformInfo : public engine::Behaviour {
public:
    std::string Key;

    void Reflect(engine::FieldVisitor& v) override;
};

}  // namespace Korvane::Util::SimpleTF
