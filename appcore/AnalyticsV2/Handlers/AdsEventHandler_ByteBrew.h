/*
 * Declares a common ad handler whose behaviour depends on one string, the event name fixed at
 * construction. The overridden steps feed protected helpers that fill a parameter set and send it,
 * so a subclass for an ad kind has little to add beyond its name.
 */
#pragma once
// What the three ByteBrew ad handlers share: every ad step is one custom event under the ad
// kind's name, its first parameter "action" the step's name.

#include <string>

#include "appcore/AnalyticsV2/Handlers/EventHandlers.h"
#include "platform/remoteconfig/ByteBrew.h"

namespace Korvane::Core::AnalyticsV2::Handlers {

class AdsEventHandler_ByteBrew : public IAdsEventHandler {
public:
    // These keys are the parameter names ByteBrew receives. Changing a value renames the parameter
    // in all later events, so data already collected under the old key no longer lines up with it.
    static constexpr const char* KEY_ACTION = "action";
    static constexpr const char* KEY_PLACEMENT = "placement";
    static constexpr const char* KEY_UNIT_ID = "unit_id";
    static constexpr const char* KEY_ERROR_TYPE = "error_type";
    static constexpr const char* KEY_ERROR_CODE = "error_code";
    static constexpr const char* KEY_ERROR_STR = "error_str";
    static constexpr const char* KEY_NETWORK_NAME = "network_name";
    static constexpr const char* KEY_NETWORK_PLACEMENT = "network_placement";
    static constexpr const char* KEY_REVENUE = "revenue";

    // Takes the name by value and moves it into the member, so the handler owns its copy and the
    // caller's string need not outlive the call.
    explicit AdsEventHandler_ByteBrew(std::string eventName) : _eventName(std::move(eventName)) {}

    // Returns a reference into the handler, valid only as long as the handler lives; the delegator
    // destroys its handlers on Release.
    const std::string& EventName() const { return _eventName; }

    void Load(const std::string& placement) override;
    void FailedToLoad(const std::string& placement, const ErrorInfo& errorInfo) override;
    void Loaded(const std::string& placement) override;
    void Prompt(const std::string& placement) override;
    void Start(const std::string& placement) override;
    void FailedToStart(const std::string& placement, const ErrorInfo& errorInfo) override;
    void Show(const std::string& placement) override;
    void FailedToShow(const std::string& placement, const ErrorInfo& errorInfo) override;
    void Complete(const std::string& placement) override;
    void FailedToComplete(const std::string& placement, const ErrorInfo& errorInfo) override;
    void Click(const std::string& adUnitId) override;
    void RevenuePaid(const std::string& adUnitId, const RevenuePaidInfo& info) override;

protected:
    // The helpers are const because each call builds its parameters afresh, so nothing from one
    // step can leak into the next.
    void SendPlacementStep(const char* action, const std::string& placement) const;
    void SendFailure(const char* action, const std::string& placement, const ErrorInfo& errorInfo) const;
    void SendEvent(const platform::ByteBrewParameters& parameters) const;

private:
    // Set once by the constructor and never changed by the code here, so all events of one handler
    // carry the same name.
    std::string _eventName;
};

}  // namespace Korvane::Core::AnalyticsV2::Handlers
