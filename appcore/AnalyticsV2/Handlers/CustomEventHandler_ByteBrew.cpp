/*
 * Flattens the user properties and the three typed parameter lists into one text dictionary and
 * sends it to ByteBrew as a single custom event.
 */
#include "appcore/AnalyticsV2/Handlers/CustomEventHandler_ByteBrew.h"

#include "appcore/AnalyticsV2/AnalyticsSender.h"

namespace Korvane::Core::AnalyticsV2::Handlers {

void CustomEventHandler_ByteBrew::SendCustomEvent(const std::string& eventName,
                                                  const CustomEventStringParams* stringParams,
                                                  const CustomEventLongParams* longParams,
                                                  const CustomEventDoubleParams* doubleParams) {
    platform::ByteBrewParameters dictionary;
    AnalyticsSender::TryAppendUserPropertiesTo(dictionary);
    // The order decides who wins a shared name: text "level" = "a" followed by whole number
    // "level" = 3 leaves "3".
    TryAppend<CustomEventStringParam, std::string>(stringParams, dictionary);
    TryAppend<CustomEventLongParam, int64_t>(longParams, dictionary);
    TryAppend<CustomEventDoubleParam, double>(doubleParams, dictionary);
    platform::ByteBrew::NewCustomEvent(eventName, dictionary);
}

}  // namespace Korvane::Core::AnalyticsV2::Handlers
