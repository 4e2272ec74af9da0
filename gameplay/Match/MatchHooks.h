#pragma once
// Small seams between the match manager and pieces that plug in from elsewhere.
#include <functional>

namespace Ashgrove {

class MatchHooks {
public:
    // The scene-change listener the match registers exactly once: empties the registry that maps
    // colliders to snake segments, through `ClearPartRegistry` (the snake model sets it).
    static void ClearSnakePartIdentifier() {
        if (ClearPartRegistry) ClearPartRegistry();
    }
    static inline std::function<void()> ClearPartRegistry;
};

}  // namespace Ashgrove
