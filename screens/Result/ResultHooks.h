#pragma once
// What the result screens read of the finished match and the calls they make into the counters
// and the ad API. Unset, the match (built later) reads as rank 1, level 0, no coins and no other
// snake; unset spread points and rewarded videos go to the real counters and ad API.
#include <functional>
#include <string>
#include <vector>

#include "ads/Tidewell/Ads/AdsHelper.h"
#include "screens/Currency/CoinHUD.h"
#include "screens/Currency/JamHUD.h"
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
        else CoinHUD::SetSpreadPoint(p);
    }
    static void SpreadJam(const engine::Vector3& p) {
        if (JamSpreadPoint) JamSpreadPoint(p);
        else JamHUD::SetSpreadPoint(p);
    }
    static void RewardedVideo(int placement, std::function<void(bool)> answer) {
        if (ShowRewardedVideo) ShowRewardedVideo(placement, std::move(answer));
        else
            Korvane::Tidewell::Ads::AdsHelper::RewardedVideo::Show(
                static_cast<Korvane::Tidewell::Ads::ERewardedPlacement>(placement), std::move(answer));
    }

    static void Reset() {
        PlayerRank = PlayerLevel = PlayerEarnedCoin = nullptr;
        RankedSnakeNames = nullptr;
        CoinSpreadPoint = JamSpreadPoint = nullptr;
        ShowRewardedVideo = nullptr;
    }
};

}  // namespace Ashgrove
