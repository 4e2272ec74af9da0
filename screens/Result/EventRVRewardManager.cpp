/*
 * Groups the reward rows by season event and currency, then draws random bonuses from one event's
 * group. Init has to run before RowsOf or GetRandomReward, which otherwise find an empty table.
 * Each draw works on a copy of the event's rows, so removing picked rows leaves the shared table
 * whole for the next call.
 */
#include "screens/Result/EventRVRewardManager.h"

#include <algorithm>
#include <limits>

#include "appcore/Statics/DataBase.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/resources/Reflect.h"

namespace Ashgrove {

using Korvane::Statics::DataBase;
using Korvane::Statics::EventRVRewardData;
using Korvane::Statics::SeasonEventCurrencyData;

EventRVRewardInstance::EventRVRewardInstance(int id, ECurrencyType type, int count) {
    auto row = DataBase::Get<SeasonEventCurrencyData>(id);
    if (!row) {
        engine::Debug::LogError(engine::Format("{0}의 Event Currency Data가 없습니다.", id));
        // Leaving before the assignments keeps the default values; GetRandomReward still counts
        // such an instance as drawn.
        return;
    }
    _type = type;
    _count = count;
    _thumbnail = row->ThumbnailSprite();
}

void EventRVRewardManager::Init() {
    if (_isInited) return;
    _isInited = true;
    auto rows = DataBase::GetValues<EventRVRewardData>(DataBase::TYPE_BY::ID);
    // The id order decides both the order of the currencies and which duplicate wins, namely the
    // one with the highest id.
    std::stable_sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) { return a->id < b->id; });
    for (const Row& row : rows) {
        auto ev = std::find_if(_dataDict.begin(), _dataDict.end(),
                               [&](const auto& e) { return e.first == row->SeasonEventType; });
        // The iterator is taken anew from insert, since growing the vector can invalidate the old
        // one.
        if (ev == _dataDict.end()) ev = _dataDict.insert(_dataDict.end(), {row->SeasonEventType, {}});
        auto& byCurrency = ev->second;
        auto same = std::find_if(byCurrency.begin(), byCurrency.end(),
                                 [&](const auto& c) { return c.first == row->CurrencyType; });
        // Rows 1 (currency A), 2 (B) and 3 (A) end up as 3, 2: row 3 takes over the place of row
        // 1.
        if (same != byCurrency.end())
            same->second = row;
        else
            byCurrency.emplace_back(row->CurrencyType, row);
    }
}

std::vector<EventRVRewardManager::Row> EventRVRewardManager::RowsOf(ESeasonEventType eventType) {
    std::vector<Row> out;
    for (const auto& [type, rows] : _dataDict)
        if (type == eventType)
            for (const auto& [currency, row] : rows) out.push_back(row);
    return out;
}

int EventRVRewardManager::PickIndex(const std::vector<float>& weights, float r) {
    int lastWeighted = -1;
    for (size_t i = 0; i < weights.size(); ++i) {
        if (weights[i] > 0) lastWeighted = static_cast<int>(i);
        // With weights 2, 3, 5 and r = 4 the remainder goes 2, then -1, so index 1 is chosen. With
        // r = 10 it ends at 0 and the last weighted index, 2, is returned.
        r -= weights[i];
        if (r < 0) return static_cast<int>(i);
    }
    return lastWeighted;
}

int EventRVRewardManager::DrawCount(int minCount, int maxCount) {
    const int lo = std::min(minCount, maxCount), hi = std::max(minCount, maxCount);
    // The int draw leaves out its upper end; at the largest int that one value cannot be drawn.
    const int count = hi == std::numeric_limits<int>::max() ? engine::Random::Range(lo, hi)
                                                             : engine::Random::Range(lo, hi + 1);
    // The clamp comes after the draw: bounds -2 and 1 give 0 for three of the four possible
    // values.
    return std::max(0, count);
}

std::vector<EventRVRewardInstance> EventRVRewardManager::GetRandomReward(ESeasonEventType eventType, int rewardCount) {
    std::vector<Row> candidates = RowsOf(eventType);
    if (candidates.empty()) {
        engine::Debug::LogError(engine::Format("EventRVRewardManger.GetRandomReward {0}에 대한 데이터가 없습니다.",
                                               engine::EnumToString(eventType)));
        return {};
    }
    if (rewardCount != static_cast<int>(candidates.size()))
        engine::Debug::LogWarning("요청된 리워드 개수와 갖고 있는 리워드 개수가 다릅니다.");

    std::vector<EventRVRewardInstance> drawn;
    while (static_cast<int>(drawn.size()) < rewardCount && !candidates.empty()) {
        int pick = 0;
        // A single remaining row is taken without weighing, even if its prob is 0.
        if (candidates.size() > 1) {
            std::vector<float> weights;
            weights.reserve(candidates.size());
            float total = 0;
            for (const Row& c : candidates) {
                weights.push_back(c->prob);
                total += c->prob;
            }
            // The total is summed anew each round because the row picked before no longer takes
            // part.
            pick = PickIndex(weights, engine::Random::Range(0.0f, total));
        }
        if (pick < 0) {
            engine::Debug::LogError("확률로 뽑은 데이터가 없습니다.");
            return {};
        }
        // The pointer is copied before the erase, which would leave a reference naming a different
        // row or none.
        const Row row = candidates[static_cast<size_t>(pick)];
        candidates.erase(candidates.begin() + pick);
        const int count = DrawCount(row->min_item_count, row->max_item_count);
        drawn.emplace_back(row->item_id, row->CurrencyType, count);
    }
    return drawn;
}

void EventRVRewardManager::ResetForTests() {
    _isInited = false;
    _dataDict.clear();
}

}  // namespace Ashgrove
