#pragma once
// A segment of a snake (its head or a body segment). The snake model fills in its behaviour.
#include "engine/core/GameObject.h"

namespace Ashgrove {

class SnakePart : public engine::Behaviour {};

}  // namespace Ashgrove
