#pragma once
// Both season events live from the shipped sheets, for tests of screens and matches that feed
// them: the clock stands on 22 December 2026 and the events are built afresh.
#include <gtest/gtest.h>

#include <string>

#include "appcore/Statics/DataBase.h"
#include "engine/core/Clock.h"
#include "engine/core/Files.h"
#include "season_event/CurrencyManager.h"
#include "season_event/SeasonEventManager.h"

namespace season_event_test {

inline void ParseShippedSheet(const std::string& file, void (*parse)(const std::string&)) {
    std::string text;
    ASSERT_TRUE(engine::ReadFile(engine::JoinPath(ASHGROVE_RESOURCE_DIR, "text/statics/" + file + ".json"), text)) << file;
    parse(text);
}

// Loads the events' sheets (on top of what the test has loaded) and forgets earlier events.
inline void MakeBothEventsLive() {
    using namespace Korvane::Statics;
    ParseShippedSheet("SnackEventData_1", [](const std::string& t) { DataBase::Parse<SnackEventData>(t); });
    ParseShippedSheet("ChristmasEventData_1", [](const std::string& t) { DataBase::Parse<ChristmasEventData>(t); });
    ParseShippedSheet("SeasonEventCurrencyData_1",
                      [](const std::string& t) { DataBase::Parse<SeasonEventCurrencyData>(t); });
    engine::Clock::SetFixed(engine::DateTime(2026, 12, 22, 8, 0, 0));
    Ashgrove::SeasonEvent::SeasonEventManager::ResetForTests();
    Ashgrove::SeasonEvent::CurrencyManager::ResetForTests();
}

inline void ForgetEvents() {
    Ashgrove::SeasonEvent::SeasonEventManager::ResetForTests();
    Ashgrove::SeasonEvent::CurrencyManager::ResetForTests();
    engine::Clock::UseSystemTime();
}

// The amount the event's quest on that currency has counted; -1 when it has none.
inline int QuestAmount(Ashgrove::SeasonEvent::Core::EventManager& event, Ashgrove::SeasonEvent::ECurrencyType type) {
    for (auto* q : event.Quests())
        if (q->CurrencyTypeEnum() == type) return q->CurrentAmount();
    return -1;
}
inline int SnackQuest(Ashgrove::SeasonEvent::ECurrencyType type) {
    return QuestAmount(Ashgrove::SeasonEvent::SnackEvent::SnackEventManager::Instance(), type);
}
inline int ChristmasQuest(Ashgrove::SeasonEvent::ECurrencyType type) {
    return QuestAmount(Ashgrove::SeasonEvent::ChristmasEvent::ChristmasEventManager::Instance(), type);
}

}  // namespace season_event_test
