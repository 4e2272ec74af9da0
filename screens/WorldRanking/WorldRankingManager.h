#pragma once
// The world ranking, simulated on the device: six named high rankers with scores that grow as
// the player plays, every other rank a straight line between score 0 (the last rank) and the
// lowest high ranker, and the player placed on it by the cumulative score of all matches.
// Target ranks pay coins or gems once each, in order of improving rank.
//
//     WorldRankingManager::Refresh(true, true);          // every play scene's start
//     WorldRankingManager::Show();                       // the lobby's middle bar
//     bool claimable; auto row = WorldRankingManager::GetNextRewardData(claimable);
//
// The manager is created on first use and lives for the process; the high rankers and the last
// claimed reward are kept in the file "world_ranking" (file store, name and content encoded).
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "appcore/Statics/Records.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "screens/WorldRanking/RankingData.h"
#include "toolkit/Util/LogClassPrinter.h"

namespace Ashgrove::WorldRanking {

namespace UI {
class WorldRankingView;
}

class WorldRankingManager {
public:
    using WorldRankingData = Korvane::Statics::WorldRankingData;
    using WorldRankingRewardData = Korvane::Statics::WorldRankingRewardData;
    using RewardPtr = std::shared_ptr<WorldRankingRewardData>;

    static constexpr int HRC = 6;  // high rankers
    static constexpr int LRC = 3;  // entries shown around the player
    static constexpr const char* PATH_VIEW = "WorldRanking/WorldRankingView";
    static constexpr const char* FILE_NAME = "world_ranking";
    static constexpr const char* KEY_PLAY_COUNT = "play_count";
    static constexpr const char* KEY_RNR = "player_recent_rewarded_normalized_rank";
    static constexpr const char* KEY_SCORE_AVG = "player_earn_score_average";
    static constexpr const char* KEY_RATE_MIN = "high_ranker_increase_rate_min";
    static constexpr const char* KEY_RATE_MAX = "high_ranker_increase_rate_max";
    static constexpr const char* KEY_HIGH_RANKER_LIST = "high_ranker_list";
    // A configuration row needs room for the high rankers and the player's group below them.
    static constexpr int MIN_RANKER_COUNT = HRC + LRC;

    // Recomputes the ranking, creating the manager first when there is none. isSave writes the
    // file; isRefreshHighRanker lets the high rankers grow by the score played since the last
    // growth.
    static void Refresh(bool isSave = true, bool isRefreshHighRanker = true);
    // Opens the ranking screen.
    static void Show(std::function<void()> onHide = {});
    // Hands the lobby's red-dot switch to the screen's reward board (the first one only).
    static void RegistReddotAction(std::function<void(bool)> action);
    // The next rank reward (none when every one was claimed), and whether the player ranks at or
    // above its target now.
    static RewardPtr GetNextRewardData(bool& isRewardable);
    // Records a claimed reward and saves; paying it is the caller's. None does nothing.
    static void CompleteReward(const RewardPtr& data);

    static const RecentRankingInfo& RecentInfo();
    static bool IsInitlailzed();
    // Above the lowest high ranker.
    static bool IsHighRank(int score);
    // An entry with that score and a random name.
    static RankingDataPtr OnCreateRankerByScore(int score);
    // Forgets the configuration and the high rankers.
    static void Release();

    // The manager, created and initialised on first use.
    static WorldRankingManager* Instance();
    // The ranking screen when it was built and still exists.
    static UI::WorldRankingView* View();
    // Points the lobby's world-ranking links at this manager (done at start-up; tests that reset
    // the links call it again).
    static void InstallLobbyLinks();
    // Drops the manager and the screen (tests).
    static void ResetForTests();

    // The conversions between rank and score on the line below the high rankers.
    int OnScoreToRanking(int score);
    int OnRankingToScore(int ranking);
    // RC: the configured number of ranked players, -1 without a configuration.
    int RankerCount() const;
    // The current score of the high ranker with the lowest starting score (0 without any).
    int HRScoreMin() const;
    const std::shared_ptr<WorldRankingData>& Data() const { return _data; }
    const std::vector<RewardPtr>& RewardList() const { return _rewardList; }
    const std::vector<RankingDataPtr>& HighRankers() const { return _highRankerDataList; }
    int PlayCount() const { return _playCount; }
    float RewardedNormalizedRank() const { return _rewardedNormalizedRank; }

    // Never raised; kept for listeners of popup activity.
    engine::Event<bool> OnActivePopup;

private:
    WorldRankingManager();
    void Init();
    bool LoadConfiguration();
    bool OnTryLoad();
    bool OnTrySave();
    void OnRefresh(bool isSave, bool isRefreshHighRanker);
    void ResetHighRankers();
    RankingDataPtr OnCreateRankerByRanking(int ranking);
    nlohmann::ordered_json ToJson() const;
    static void EnsureView();

    std::shared_ptr<WorldRankingData> _data;
    std::vector<RewardPtr> _rewardList;  // ascending by target rank
    Korvane::Util::LogClassPrinter _logger{"WorldRankingManager", "00FF00"};
    bool _isInitlailzed = false;
    std::vector<RankingDataPtr> _highRankerDataList;  // lowest starting score first; never re-sorted
    RankingDataPtr _playerData;
    RecentRankingInfo _recentInfo;
    int _playCount = 0;
    int _playerEarnScoreAVG = 0;
    float _HRRateMin = 0;
    float _HRRateMax = 0;
    float _rewardedNormalizedRank = 1;
    // The cumulative score at the last growth of the high rankers.
    int _scoreAtLastGrowth = 0;

    static inline std::unique_ptr<WorldRankingManager> _instance;
    static inline engine::Ref<UI::WorldRankingView> _worldRankingView;
};

}  // namespace Ashgrove::WorldRanking
