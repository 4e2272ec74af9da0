#pragma once
// An empty scene component; scenes may carry it as a marker.
#include "engine/core/GameObject.h"

namespace Korvane::Core {

class Menu : public engine::Behaviour {};

}  // namespace Korvane::Core
