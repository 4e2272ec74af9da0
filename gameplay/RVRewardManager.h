#pragma once
// The rewarded pre-match boosts. For now a stub: Init only remembers the mode.
#include "gameplay/EGameMode.h"

namespace Ashgrove {

class RVRewardManager {
public:
    static void Init(EGameMode mode) { _mode = mode; }
    static EGameMode Mode() { return _mode; }

private:
    static inline EGameMode _mode = EGameMode::Unknown;
};

}  // namespace Ashgrove
