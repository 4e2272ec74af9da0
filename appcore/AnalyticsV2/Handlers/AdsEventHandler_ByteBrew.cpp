/*
 * Turns each ad step into a ByteBrew custom event. The public methods pick an action name and pass
 * it to one of two helpers, one for plain steps and one for failures, while clicks and payments
 * build their own parameters. All paths end in SendEvent, which adds the event name given at
 * construction. No state changes between calls, so steps may arrive in any order and are not
 * checked against each other.
 */
#include "appcore/AnalyticsV2/Handlers/AdsEventHandler_ByteBrew.h"

#include "engine/core/Format.h"

namespace Korvane::Core::AnalyticsV2::Handlers {

// The single exit to the platform. Steps of one ad kind share the same event name and are told
// apart only by their action parameter.
void AdsEventHandler_ByteBrew::SendEvent(const platform::ByteBrewParameters& parameters) const {
    platform::ByteBrew::NewCustomEvent(_eventName, parameters);
}

void AdsEventHandler_ByteBrew::SendPlacementStep(const char* action, const std::string& placement) const {
    platform::ByteBrewParameters p;
    p[KEY_ACTION] = action;
    p[KEY_PLACEMENT] = placement;
    SendEvent(p);
}

// Sends the placement step's two parameters plus three about the error, with the code turned into
// text. A FailedToLoad at placement "shop" with code 3 and no message gives action "FailedToLoad",
// placement "shop", the error type, the code as text, and error_str present but empty.
void AdsEventHandler_ByteBrew::SendFailure(const char* action, const std::string& placement,
                                           const ErrorInfo& errorInfo) const {
    platform::ByteBrewParameters p;
    p[KEY_ACTION] = action;
    p[KEY_PLACEMENT] = placement;
    p[KEY_ERROR_TYPE] = ToString(errorInfo.ErrorFromType);
    p[KEY_ERROR_CODE] = engine::ToString(errorInfo.ErrorCode);
    p[KEY_ERROR_STR] = errorInfo.ErrorStr;
    SendEvent(p);
}

// The action strings are part of the reported data, so renaming one splits its step into two
// values in the collected events.
void AdsEventHandler_ByteBrew::Load(const std::string& placement) { SendPlacementStep("Load", placement); }
void AdsEventHandler_ByteBrew::FailedToLoad(const std::string& placement, const ErrorInfo& errorInfo) {
    SendFailure("FailedToLoad", placement, errorInfo);
}
void AdsEventHandler_ByteBrew::Loaded(const std::string& placement) { SendPlacementStep("Loaded", placement); }
void AdsEventHandler_ByteBrew::Prompt(const std::string& placement) { SendPlacementStep("Prompt", placement); }
void AdsEventHandler_ByteBrew::Start(const std::string& placement) { SendPlacementStep("Start", placement); }
void AdsEventHandler_ByteBrew::FailedToStart(const std::string& placement, const ErrorInfo& errorInfo) {
    SendFailure("FailedToStart", placement, errorInfo);
}
void AdsEventHandler_ByteBrew::Show(const std::string& placement) { SendPlacementStep("Show", placement); }
void AdsEventHandler_ByteBrew::FailedToShow(const std::string& placement, const ErrorInfo& errorInfo) {
    SendFailure("FailedToShow", placement, errorInfo);
}
void AdsEventHandler_ByteBrew::Complete(const std::string& placement) { SendPlacementStep("Complete", placement); }
void AdsEventHandler_ByteBrew::FailedToComplete(const std::string& placement, const ErrorInfo& errorInfo) {
    SendFailure("FailedToComplete", placement, errorInfo);
}

// A click knows its ad unit but no placement, so it sends unit_id and leaves the placement key
// out.
void AdsEventHandler_ByteBrew::Click(const std::string& adUnitId) {
    platform::ByteBrewParameters p;
    p[KEY_ACTION] = "Click";
    p[KEY_UNIT_ID] = adUnitId;
    SendEvent(p);
}

// The one event carrying both unit and placement: the unit comes from the argument, the rest from
// info. The amount is sent as text without a currency key.
void AdsEventHandler_ByteBrew::RevenuePaid(const std::string& adUnitId, const RevenuePaidInfo& info) {
    platform::ByteBrewParameters p;
    p[KEY_ACTION] = "RevenuePaid";
    p[KEY_UNIT_ID] = adUnitId;
    p[KEY_PLACEMENT] = info.Placement;
    p[KEY_NETWORK_NAME] = info.NetworkName;
    p[KEY_NETWORK_PLACEMENT] = info.NetworkPlacement;
    p[KEY_REVENUE] = engine::ToString(info.Revenue);
    SendEvent(p);
}

}  // namespace Korvane::Core::AnalyticsV2::Handlers
