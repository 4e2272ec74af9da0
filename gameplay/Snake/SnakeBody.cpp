#include "gameplay/Snake/SnakeBody.h"

#include "engine/resources/ComponentRegistry.h"

namespace Ashgrove {

ENGINE_REGISTER_COMPONENT(SnakeBody, "Ashgrove::SnakeBody");

}  // namespace Ashgrove
