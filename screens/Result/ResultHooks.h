#pragma once
// What the result screens read of the finished match and call in services built elsewhere: the
// match's player and snake ranking, the coin and gem counters' fly-in start points and the
// rewarded video. Unset, the match reads as rank 1, level 0, no coins and no other snake, a
// spread point goes nowhere and a rewarded video answers "not earned" on the next frame.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/MainThread.h"
#include "engine/math/Math.h"

namespace Ashgrove {

struct ResultHooks {
    // ERewardedPlacement values these screens ask for.
    static constexpr int kPlacementMoneyX2 = 4;
    static constexpr int kPlacementShadowReward = 22;

    // IngameManager::Player: its Rank (1-based), level and EarnedCoin.
    static inline std::function<int()> PlayerRank;
    static inline std::function<int()> PlayerLevel;
    static inline std::function<int()> PlayerEarnedCoin;
    // IngameManager::SnakeRanking: scene-object names of all snakes, highest level first.
    static inline std::function<std::vector<std::string>()> RankedSnakeNames;
    // CoinHUD::SetSpreadPoint / JamHUD::SetSpreadPoint (world position).
    static inline std::function<void(const engine::Vector3&)> CoinSpreadPoint;
    static inline std::function<void(const engine::Vector3&)> JamSpreadPoint;
    // AdsHelper::RewardedVideo::Show(placement, answer): one answer, true only when earned.
    static inline std::function<void(int placement, std::function<void(bool)>)> ShowRewardedVideo;

    static int Rank() { return PlayerRank ? PlayerRank() : 1; }
    static int Level() { return PlayerLevel ? PlayerLevel() : 0; }
    static int EarnedCoin() { return PlayerEarnedCoin ? PlayerEarnedCoin() : 0; }
    static std::vector<std::string> Ranking() { return RankedSnakeNames ? RankedSnakeNames() : std::vector<std::string>{}; }
    static void SpreadCoin(const engine::Vector3& p) {
        if (CoinSpreadPoint) CoinSpreadPoint(p);
    }
    static void SpreadJam(const engine::Vector3& p) {
        if (JamSpreadPoint) JamSpreadPoint(p);
    }
    static void RewardedVideo(int placement, std::function<void(bool)> answer) {
        if (ShowRewardedVideo) ShowRewardedVideo(placement, std::move(answer));
        else engine::MainThread::Post([answer = std::move(answer)] {
            if (answer) answer(false);
        });
    }

    static void Reset() {
        PlayerRank = PlayerLevel = PlayerEarnedCoin = nullptr;
        RankedSnakeNames = nullptr;
        CoinSpreadPoint = JamSpreadPoint = nullptr;
        ShowRewardedVideo = nullptr;
    }
};

}  // namespace Ashgrove
