#pragma once
// Design events as GameAnalytics design events: the given parts joined with ":" in argument
// order, with the float value when the form has one.

#include "appcore/AnalyticsV2/Handlers/EventHandlers.h"

namespace Korvane::Core::AnalyticsV2::Handlers {

class DesignEventHandler_GameAnalytics final : public IDesignEventHandler {
public:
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
};

}  // namespace Korvane::Core::AnalyticsV2::Handlers
