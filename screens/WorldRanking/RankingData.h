#pragma once
// One entry of the world ranking and the result of the last ranking refresh.
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace Ashgrove::WorldRanking {

class RankingData {
public:
    static constexpr const char* KEY_SCORE_DELTA = "score_delta";
    static constexpr const char* KEY_NAME = "name";

    RankingData() = default;
    RankingData(int score, std::string name, int beginScore = 0)
        : Score(score), Name(std::move(name)), BeginScore(beginScore) {}

    int Score = 0;
    std::string Name;
    // A high ranker's configured starting score; 0 for every other entry.
    int BeginScore = 0;

    int ScoreDelta() const { return Score - BeginScore; }
    // -1, 0 or 1 by score.
    int CompareTo(const RankingData& other) const { return Score < other.Score ? -1 : Score > other.Score ? 1 : 0; }

    void Clear() {
        Score = 0;
        Name.clear();
    }
    // Takes score and name from data.
    void CopyTo(const RankingData& data) {
        Score = data.Score;
        Name = data.Name;
    }
    // {"score_delta": Score - BeginScore, "name": Name}
    nlohmann::ordered_json Save() const;
    // BeginScore = beginScore, Score = beginScore + "score_delta" (0 when absent), Name = "name"
    // (empty when absent). A delta that is not a number counts as absent; a negative one as 0
    // (high rankers only ever grow); the sum saturates at the largest 32-bit value.
    void Load(const nlohmann::json& node, int beginScore);
};

using RankingDataPtr = std::shared_ptr<RankingData>;

// Orders by the items' own comparison, lowest first.
template <class T>
struct AscendingComparer {
    bool operator()(const T& a, const T& b) const { return a.CompareTo(b) < 0; }
    bool operator()(const std::shared_ptr<T>& a, const std::shared_ptr<T>& b) const { return a->CompareTo(*b) < 0; }
};
// Highest first.
template <class T>
struct DescendingComparer {
    bool operator()(const T& a, const T& b) const { return a.CompareTo(b) > 0; }
    bool operator()(const std::shared_ptr<T>& a, const std::shared_ptr<T>& b) const { return a->CompareTo(*b) > 0; }
};

// What the ranking screen reads: rebuilt by every refresh.
struct RecentRankingInfo {
    // The player scores above the lowest high ranker.
    bool IsEntered = false;
    // Ascending by score: the six high rankers, and the player when entered.
    std::vector<RankingDataPtr> HighRankingDatas;
    // Ascending by score: the player and the generated neighbours (empty when entered).
    std::vector<RankingDataPtr> LowRankingDatas;
    // The rank of the best generated slot around the player.
    int LowTopRank = 0;
    // The player's name and score at the refresh; the entry of the lists that is the player.
    RankingDataPtr PlayerRankingData = std::make_shared<RankingData>();
    int PlayerRank = 0;

    void Clear() {
        IsEntered = false;
        HighRankingDatas.clear();
        LowRankingDatas.clear();
        LowTopRank = 0;
        PlayerRankingData = std::make_shared<RankingData>();
        PlayerRank = 0;
    }
};

}  // namespace Ashgrove::WorldRanking
