/*
 * Turns each design event into a single GameAnalytics design event whose id is the given parts
 * joined with colons, broadest first. The handler keeps no state and makes no readiness check of
 * its own. Overloads with a float pass it as a separate argument, so an event without a value
 * stays distinct from one whose value is 0.
 */
#include "appcore/AnalyticsV2/Handlers/DesignEventHandler_GameAnalytics.h"

#include "platform/analytics/AnalyticsPlatform.h"

namespace Korvane::Core::AnalyticsV2::Handlers {

namespace ga = platform::analytics::GameAnalytics;

// The name is passed on unchanged, so a colon already inside it acts as another level of the id.
void DesignEventHandler_GameAnalytics::SendEvent(const std::string& eventName) { ga::NewDesignEvent(eventName); }
void DesignEventHandler_GameAnalytics::SendEvent(const std::string& eventName, float eventValue) {
    ga::NewDesignEvent(eventName, eventValue);
}
void DesignEventHandler_GameAnalytics::SendEvent(const std::string& category, const std::string& eventName) {
    // For example, ("shop", "open") becomes "shop:open".
    ga::NewDesignEvent(category + ":" + eventName);
}
void DesignEventHandler_GameAnalytics::SendEvent(const std::string& category, const std::string& eventName,
                                                 float eventValue) {
    ga::NewDesignEvent(category + ":" + eventName, eventValue);
}
void DesignEventHandler_GameAnalytics::SendEvent(const std::string& mainCategory, const std::string& subCategory,
                                                 const std::string& eventName) {
    // An empty middle part is not skipped: ("shop", "", "open") gives "shop::open". The shorter
    // overload is the one that leaves the level out.
    ga::NewDesignEvent(mainCategory + ":" + subCategory + ":" + eventName);
}
void DesignEventHandler_GameAnalytics::SendEvent(const std::string& mainCategory, const std::string& subCategory,
                                                 const std::string& eventName, float eventValue) {
    ga::NewDesignEvent(mainCategory + ":" + subCategory + ":" + eventName, eventValue);
}
void DesignEventHandler_GameAnalytics::SendEvent(const std::string& mainCategory, const std::string& subCategory1,
                                                 const std::string& subCategory2, const std::string& eventName) {
    // This is the deepest form, with four levels: ("world", "1", "boss", "win") gives
    // "world:1:boss:win".
    ga::NewDesignEvent(mainCategory + ":" + subCategory1 + ":" + subCategory2 + ":" + eventName);
}
void DesignEventHandler_GameAnalytics::SendEvent(const std::string& mainCategory, const std::string& subCategory1,
                                                 const std::string& subCategory2, const std::string& eventName,
                                                 float eventValue) {
    ga::NewDesignEvent(mainCategory + ":" + subCategory1 + ":" + subCategory2 + ":" + eventName, eventValue);
}

}  // namespace Korvane::Core::AnalyticsV2::Handlers
