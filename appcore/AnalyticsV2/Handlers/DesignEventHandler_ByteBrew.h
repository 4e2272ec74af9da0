#pragma once
// Design events as ByteBrew custom events named after their first argument, carrying the
// categories, the event name, the value (when given) and a per-event-name call counter kept in
// the stored preferences.

#include <optional>

#include "appcore/AnalyticsV2/Handlers/EventHandlers.h"

namespace Korvane::Core::AnalyticsV2::Handlers {

class DesignEventHandler_ByteBrew final : public IDesignEventHandler {
public:
    static constexpr const char* KEY_CALL_COUNT = "call_cnt";
    static constexpr const char* KEY_CATEGORY_MAIN = "category_main";
    static constexpr const char* KEY_CATEGORY_SUB_1 = "category_sub_1";
    static constexpr const char* KEY_CATEGORY_SUB_2 = "category_sub_2";
    static constexpr const char* KEY_EVENT_NAME = "event_name";
    static constexpr const char* KEY_EVENT_VALUE = "event_value";
    // The counter of an event name is the preference integer under this prefix + the name.
    static constexpr const char* CALL_COUNT_PREF_PREFIX = "deh_bb_";

    void SendEvent(const std::string& eventName) override;
    void SendEvent(const std::string& eventName, float eventValue) override;
    void SendEvent(const std::string& category, const std::string& eventName) override;
    void SendEvent(const std::string& category, const std::string& eventName, float eventValue) override;
    void SendEvent(const std::string& mainCategory, const std::string& subCategory,
                   const std::string& eventName) override;
    void SendEvent(const std::string& mainCategory, const std::string& subCategory, const std::string& eventName,
                   float eventValue) override;
    void SendEvent(const std::string& mainCategory, const std::string& subCategory1, const std::string& subCategory2,
                   const std::string& eventName) override;
    void SendEvent(const std::string& mainCategory, const std::string& subCategory1, const std::string& subCategory2,
                   const std::string& eventName, float eventValue) override;

    // Raises the stored counter of eventName by one and returns its value from before (0 the
    // first time). The counter is keyed by the event name alone, whatever the categories.
    int AddCallCount(const std::string& eventName);

private:
    void Send(const std::string* mainCategory, const std::string* subCategory1, const std::string* subCategory2,
              const std::string& eventName, std::optional<float> eventValue);
};

}  // namespace Korvane::Core::AnalyticsV2::Handlers
