#pragma once
// An event's dates ("event_start_date", "event_end_date", "reward_last_date" of its sheet, written
// "yyyy.M.d" with one or two digits for month and day) and whether today lies inside them. Both
// flags are fixed when the object is made; a new day is seen after the next launch.
#include "engine/core/DateTime.h"
#include "season_event/Event/EventConfig.h"

namespace Ashgrove::SeasonEvent::Core {

class IEventPeriodInst {
public:
    virtual ~IEventPeriodInst() = default;
    virtual engine::DateTime EventStartDate() const = 0;
    virtual engine::DateTime EventEndDate() const = 0;
    virtual engine::DateTime RewardLastDate() const = 0;
    virtual bool IsOnLive() const = 0;
    virtual bool IsInEarningReward() const = 0;

    // The first moment after the last live day: the end date's own day is still live.
    engine::DateTime LiveUntil() const {
        const engine::DateTime end = EventEndDate();
        return end == engine::DateTime::MinValue() ? end : end.AddDays(1);
    }
};

class EventPeriodInst : public IEventPeriodInst {
public:
    // Date forms tried in order, as exact patterns.
    static constexpr const char* DATE_FORMATS[] = {"yyyy.MM.dd", "yyyy.MM.d", "yyyy.M.dd", "yyyy.M.d"};

    explicit EventPeriodInst(const EventConfig& config);

    engine::DateTime EventStartDate() const override { return _eventStartDate; }
    engine::DateTime EventEndDate() const override { return _eventEndDate; }
    engine::DateTime RewardLastDate() const override { return _rewardLastDate; }
    bool IsOnLive() const override { return _isOnLive; }
    bool IsInEarningReward() const override { return _isInEarningReward; }

    // A sheet date at midnight; false for text in none of the forms (blanks included).
    static bool TryParseDate(std::string_view text, engine::DateTime& out);

private:
    engine::DateTime _eventStartDate = engine::DateTime::MinValue();
    engine::DateTime _eventEndDate = engine::DateTime::MinValue();
    engine::DateTime _rewardLastDate = engine::DateTime::MinValue();
    bool _isOnLive = false;
    bool _isInEarningReward = false;
};

}  // namespace Ashgrove::SeasonEvent::Core
