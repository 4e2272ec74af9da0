#pragma once
// The match state, and where code outside the scene root reads it.
#include <cstdint>
#include <functional>

namespace Ashgrove {

enum class EGameState : int32_t { Ready = 0, Playing = 1, End = 2 };

// The scene root publishes its state here; without a source there is no match, which reads as
// Ready (nothing steers, nothing counts).
struct GameStateSource {
    static inline std::function<EGameState()> Get;
    static EGameState Current() { return Get ? Get() : EGameState::Ready; }
    static bool IsPlaying() { return Current() == EGameState::Playing; }
};

}  // namespace Ashgrove
