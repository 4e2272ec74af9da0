#pragma once
// Stand-in for the consent-management SDK: update the consent information with request
// parameters, read the consent status, load the consent form and show it. Every answer comes
// through the main-thread queue on a later frame; the form is a journal line (the "user" answers
// as the script says), and on the desktop a dialog the player answers (Decline leaves the status
// Required). Scripted by the "consent" section of the platform file:
//
//   "consent": {
//     "status": "NotRequired",   // status after an update: NotRequired (default), Required, Obtained, Unknown
//     "updateError": "offline",  // the update fails with this message
//     "neverAnswers": false,     // the update never answers
//     "formLoadError": "text",   // loading the form fails with this message
//     "formShowError": "text",   // showing the form fails with this message
//     "formResult": "Obtained",  // status once the user dismissed the form (default Obtained)
//     "delaySeconds": 0          // each answer comes this long after its request (unscaled)
//   }
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform::ads::ump {

enum class ConsentStatus { Unknown = 0, NotRequired = 1, Required = 2, Obtained = 3 };
const char* Name(ConsentStatus status);

enum class DebugGeography { Disabled = 0, EEA = 1, NotEEA = 2 };

struct ConsentDebugSettings {
    DebugGeography Geography = DebugGeography::Disabled;
    std::vector<std::string> TestDeviceHashedIds;
};

struct ConsentRequestParameters {
    bool TagForUnderAgeOfConsent = false;
    std::optional<ConsentDebugSettings> DebugSettings;
};

struct FormError {
    int ErrorCode = 0;
    std::string Message;
};

class ConsentInformation {
public:
    static constexpr const char* SectionName = "consent";
    using UpdateCallback = std::function<void(std::optional<FormError> error)>;

    static void Update(const ConsentRequestParameters& request, UpdateCallback onComplete);
    static ConsentStatus Status();
    static bool CanRequestAds();
    // Forgets the stored consent (a development build does this at every start).
    static void Reset();
    static int UpdateCount();
};

class ConsentForm {
public:
    using LoadCallback = std::function<void(std::shared_ptr<ConsentForm> form, std::optional<FormError> error)>;
    using ShowCallback = std::function<void(std::optional<FormError> error)>;

    static void Load(LoadCallback onLoad);
    // The callback runs once the user dismissed the form (with the error of a failed show).
    void Show(ShowCallback onDismissed);
    static int ShowCount();
};

// Forgets everything and drops answers on their way (tests).
void ResetStandIn();

}  // namespace platform::ads::ump
