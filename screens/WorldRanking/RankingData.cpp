/*
 * Stores an entry's score as its growth over BeginScore: saved at 1250 over 1000 it keeps 250, and
 * loading that with beginScore 1100 gives 1350.
 */
#include "screens/WorldRanking/RankingData.h"

#include <climits>
#include <cmath>

namespace Ashgrove::WorldRanking {

nlohmann::ordered_json RankingData::Save() const {
    nlohmann::ordered_json node = nlohmann::ordered_json::object();
    node[KEY_SCORE_DELTA] = ScoreDelta();
    node[KEY_NAME] = Name;
    return node;
}

void RankingData::Load(const nlohmann::json& node, int beginScore) {
    BeginScore = beginScore;
    long long delta = 0;
    if (node.is_object()) {
        if (auto it = node.find(KEY_SCORE_DELTA); it != node.end() && it->is_number()) {
            const double d = it->get<double>();
            // The limits are tested before the cast, which is undefined for values out of range.
            // Fractions round down, so 12.7 adds 12.
            delta = d <= 0 ? 0 : d >= static_cast<double>(INT_MAX) ? INT_MAX : static_cast<long long>(std::floor(d));
        }
        if (auto it = node.find(KEY_NAME); it != node.end() && it->is_string())
            Name = it->get<std::string>();
        else
            Name.clear();
    } else {
        Name.clear();
    }
    // Added in 64 bits so the sum cannot overflow before it is capped.
    const long long sum = static_cast<long long>(beginScore) + delta;
    Score = sum > INT_MAX ? INT_MAX : static_cast<int>(sum);
}

}  // namespace Ashgrove::WorldRanking
