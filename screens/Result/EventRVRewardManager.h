#pragma once
// The random bonuses offered on the event result screen: the "EventRVRewardData" rows by season
// event, drawn by weight without replacement, each with a count between the row's bounds.
#include <memory>
#include <utility>
#include <vector>

#include "appcore/Statics/Records.h"
#include "appcore/Statics/SeasonEventTypes.h"
#include "engine/render/Sprite.h"

namespace Ashgrove {

// One drawn bonus. An instance whose currency has no "SeasonEventCurrencyData" row stays empty
// (Unknown, 0, no picture).
class EventRVRewardInstance {
public:
    using ECurrencyType = SeasonEvent::ECurrencyType;

    EventRVRewardInstance() = default;
    EventRVRewardInstance(int id, ECurrencyType type, int count);

    ECurrencyType Type() const { return _type; }
    int Count() const { return _count; }
    const std::shared_ptr<engine::Sprite>& Thumbnail() const { return _thumbnail; }

private:
    ECurrencyType _type = ECurrencyType::Unknown;
    int _count = 0;
    std::shared_ptr<engine::Sprite> _thumbnail;
};

class EventRVRewardManager {
public:
    using ESeasonEventType = SeasonEvent::ESeasonEventType;
    using ECurrencyType = SeasonEvent::ECurrencyType;
    using Row = std::shared_ptr<Korvane::Statics::EventRVRewardData>;

    // Builds the table from the static data once per run (each play scene's root asks).
    static void Init();
    static bool IsInited() { return _isInited; }
    // The event's rows in id order, one per currency (a later row for the same currency replaces
    // the earlier one in its place); empty without rows.
    static std::vector<Row> RowsOf(ESeasonEventType eventType);

    // `rewardCount` bonuses drawn without replacement, fewer when the event has fewer rows; empty
    // (with an error line) when the event has no rows or a weighted pick lands on nothing.
    static std::vector<EventRVRewardInstance> GetRandomReward(ESeasonEventType eventType, int rewardCount);

    // The index chosen for a draw r in [0, sum of weights): the first at which r, less the weights
    // so far, drops below 0. A draw at or past the sum (rounding) takes the last weighted entry;
    // -1 only when no weight is above 0.
    static int PickIndex(const std::vector<float>& weights, float r);
    // A whole number in [min, max], both included; the bounds are taken in either order and a
    // negative count reads as 0.
    static int DrawCount(int minCount, int maxCount);

    static void ResetForTests();

private:
    static inline bool _isInited = false;
    static inline std::vector<std::pair<ESeasonEventType, std::vector<std::pair<ECurrencyType, Row>>>> _dataDict;
};

}  // namespace Ashgrove
