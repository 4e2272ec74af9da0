#pragma once
// The remote-configuration overlay: asks the A/B-testing service for fresh values once per
// start-up and writes them, cleaned, over the packed "RemoteConfig" rows in memory.
#include <functional>
#include <string>
#include <string_view>

namespace Korvane::Core::ABTestHelper {

class ByteBrewABTestHelper {
public:
    using DoneCallback = std::function<void(bool isChanged)>;

    // Creates the SDK object from the "ByteBrew" template and asks the SDK to initialise.
    static void Init();
    static bool IsInited();
    // Refreshes the service's values; when it reports back, overlays them and calls
    // `doneCallback(isChanged)` once. A value that cleans to nothing never replaces a packed one.
    static void UpdateRemoveConfig(DoneCallback doneCallback);

    // Removes every character outside the allowed set: ASCII letters and digits,
    // , . / < > ? ; : ~ ! @ # $ % ^ & * ( ) _ ` and the range + to = (blanks, quotes, brackets,
    // braces, | \ and all non-ASCII text go).
    static std::string CleanValue(std::string_view remote);
};

}  // namespace Korvane::Core::ABTestHelper
