#include "gameplay/IngameManager.h"

namespace Ashgrove {

IngameManager* IngameManager::Instance() {
    static IngameManager instance;
    return &instance;
}

}  // namespace Ashgrove
