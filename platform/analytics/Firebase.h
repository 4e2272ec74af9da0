#pragma once
// Stand-in for the Firebase Analytics SDK's event call. An event is a name and an ordered list
// of parameters; it goes to the analytics journal as
//   {"service":"Firebase","call":"LogEvent","params":{"name":"level_start","parameters":{"stage_id":"stage_005"}}}
// with each parameter's value in its own kind (text, whole number, or a number with a fraction
// part for a double). Like the SDK's own parameter bundle, a name given twice keeps its first
// place and takes the later value. Dropped while Firebase is not ready.
#include <string>
#include <vector>

#include "platform/analytics/AnalyticsPlatform.h"

namespace platform::analytics::Firebase {

// The SDK's standard name of the ad-impression event.
inline constexpr const char* kEventAdImpression = "ad_impression";

// True when the service took the event.
bool LogEvent(const std::string& name, const std::vector<FirebaseParameter>& parameters = {});

}  // namespace platform::analytics::Firebase
