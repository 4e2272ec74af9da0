#pragma once
// The world ranking simulation. For now a stub: Refresh only counts.
namespace Ashgrove::WorldRanking {

class WorldRankingManager {
public:
    static void Refresh(bool isSave, bool isRefreshHighRanker) {
        (void)isSave;
        (void)isRefreshHighRanker;
        ++_refreshCount;
    }
    static int RefreshCount() { return _refreshCount; }

private:
    static inline int _refreshCount = 0;
};

}  // namespace Ashgrove::WorldRanking
