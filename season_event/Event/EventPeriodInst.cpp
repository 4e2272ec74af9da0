/*
 * Turns three dated rows of an event's sheet into midnights and compares them once with today to
 * set the two period flags.
 */
#include "season_event/Event/EventPeriodInst.h"

#include "engine/core/Clock.h"

namespace Ashgrove::SeasonEvent::Core {

using engine::DateTime;

bool EventPeriodInst::TryParseDate(std::string_view text, DateTime& out) {
    if (text.empty()) return false;
    for (const char* format : DATE_FORMATS)
        if (DateTime::TryParseExact(text, format, out)) {
            out = out.Date();
            return true;
        }
    return false;
}

EventPeriodInst::EventPeriodInst(const EventConfig& config) {
    using Keys = Korvane::Statics::SeasonEventSheetKeys;
    DateTime* targets[] = {&_eventStartDate, &_eventEndDate, &_rewardLastDate};
    const char* keys[] = {Keys::event_start_date, Keys::event_end_date, Keys::reward_last_date};
    for (int i = 0; i < 3; ++i) {
        auto row = config.sheetRow(keys[i]);
        DateTime date;
        if (!row || !TryParseDate(row->value, date)) return;  // the rest stay unset, the event out of period
        *targets[i] = date;
    }
    const DateTime today = engine::Clock::Today();
    // Both ends count. With a start on the 1st, an end on the 5th and a last reward date on the
    // 8th, the 5th sets both flags and the 6th only the second.
    _isOnLive = _eventStartDate <= today && today <= _eventEndDate;
    _isInEarningReward = _eventStartDate <= today && today <= _rewardLastDate;
}

}  // namespace Ashgrove::SeasonEvent::Core
