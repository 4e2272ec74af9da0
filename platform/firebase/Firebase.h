#pragma once
// Stand-in for the Firebase SDK parts start-up uses: the dependency check and the crash
// reporter's log. Every call is journalled. The check answers as the SDK does: its continuation
// runs on a worker thread, started on a later frame (which waits for it, so that headless runs
// stay repeatable). Scripted by the "firebase" section of the platform file:
//
//   "firebase": {
//     "status": "UnavailableOther",  // the dependency status reported (default "Available")
//     "delaySeconds": 2.0,           // the answer comes this long after the request
//     "neverAnswers": true           // the continuation never runs
//   }
#include <functional>
#include <string>
#include <vector>

namespace platform::firebase {

enum class DependencyStatus {
    Available,
    UnavailableDisabled,
    UnavailableInvalid,
    UnavailableMissing,
    UnavailablePermission,
    UnavailableUpdating,
    UnavailableUpdaterequired,
    UnavailableOther,
};
const char* Name(DependencyStatus status);
// The status of a name; UnavailableOther for an unknown one.
DependencyStatus StatusOf(const std::string& name);

class FirebaseApp {
public:
    static constexpr const char* SectionName = "firebase";

    // `continuation` runs once on a worker thread with the status (unless scripted never to).
    static void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> continuation);
    // Drops answers still on their way (tests).
    static void Reset();
};

class Crashlytics {
public:
    static void Log(const std::string& message);
    // The lines logged since the last Reset (tests).
    static std::vector<std::string> Lines();
    static void Reset();
};

}  // namespace platform::firebase
