#pragma once
// The game's own analytics events. Each call reads what it reports from the saved state at that
// moment (the progress record, the core user record, the live match, the season events) and
// hands one event to the analytics facade. Callers only choose the moment.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <type_traits>
#include <typeindex>

#include "engine/resources/Reflect.h"

namespace Korvane::Tidewell::Analytics {

// Second part of a design event.
enum class SubCategory : int32_t {
    PC = 0,    // a match started
    ISVC = 1,  // an interstitial was watched
    RVVC = 2,  // a rewarded video was watched
};

// How a match ended.
enum class EndReasonType : int32_t { Clear = 0, KilledByBoss = 1, KilledByEnemy = 2 };

std::string ToString(SubCategory v);
std::string ToString(EndReasonType v);

// The value name from the enum's registered name table; the decimal value when it has none.
template <class E>
requires std::is_enum_v<E> std::string EnumValueName(E value) {
    const auto raw = static_cast<long long>(value);
    if (const engine::EnumNames* names = engine::FindEnumNames(std::type_index(typeid(E))))
        if (const std::string* name = names->NameOf(raw)) return *name;
    return std::to_string(raw);
}

class AnalyticsHelper {
public:
    // What the events read from the live match and the season events. The match and the season
    // events fill these in when they exist; unset, a level or coin count reads 0 and no season
    // event is live.
    struct LiveSources {
        std::function<int32_t()> PlayerLevel;       // level of the match's player snake
        std::function<int32_t()> PlayerEarnedCoin;  // coins the player earned in this match
        // Completed-quest count of the latest live season event; none when no event is live.
        std::function<std::optional<int32_t>()> LiveEventCompletedQuestCount;
    };
    static inline LiveSources Sources;

    // Stage delegator StartStage(UserData::Stage).
    static void SendStageEventStart();
    // Stage delegator CompleteStage(UserData::Stage, 0).
    static void SendStageEventClear();

    // Design event (category = the mode's value name, event name = the sub-category's).
    static void SendDesignEvent(const std::string& mainCategory, SubCategory subCategory);
    template <class Mode>
    requires std::is_enum_v<Mode>
    static void SendDesignEvent(Mode mainCategory, SubCategory subCategory) {
        SendDesignEvent(EnumValueName(mainCategory), subCategory);
    }

    // Custom events.
    static void SendCustomEventStart();                                  // "Stage_Start"
    static void SendCustomEventShopEnter();                              // "ShopEnter"
    static void SendCustomEventSkinShopEnter();                          // "SkinShopEnter"
    static void SendCustomEventWorldRankingEnter();                      // "RankingEnter"
    static void SendCustomEventSnackEventEnter();                        // "SnackEventEnter"
    static void SendCustomEventSkinStatus(const std::string& itemName);  // "SkinSTATUS"
    static void SendCustomEventCloseEventOnboardingPopup(bool start);    // "Event_1st_popupSTATUS"
    static void SendCustomEventSnackEventExit(bool start);               // "SnackEventExit"
    static void SendCustomEventInvoluntaryEventPopupClose(bool start);   // "Event_popup_STATUS"

    // "Try_End"; "EventID" is the mode's value name.
    static void SendCustomEventTryEnd(const std::string& mode, EndReasonType endReasonType);
    template <class Mode>
    requires std::is_enum_v<Mode>
    static void SendCustomEventTryEnd(Mode mode, EndReasonType endReasonType) {
        SendCustomEventTryEnd(EnumValueName(mode), endReasonType);
    }
    // "Try_End_STATUS"; the mode is not reported.
    template <class Mode>
    static void SendCustomEventTryEnd2(Mode) {
        SendCustomEventTryEnd2();
    }
    static void SendCustomEventTryEnd2();

    static void SendCustomEventStageClear();   // "Stage_Clear"
    static void SendCustomEventStageClear2();  // "Stage_Clear_STATUS"

    // A play time in float seconds as whole seconds, truncated toward zero.
    static int64_t WholeSeconds(float seconds);
};

}  // namespace Korvane::Tidewell::Analytics
