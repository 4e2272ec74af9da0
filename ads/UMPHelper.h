#pragma once
// The user-consent step of start-up, through the consent-management SDK: update the consent
// information, show the consent form when ads may not be requested yet, then answer. Start-up
// waits for the answer without a limit of its own, so RunUMPProc calls back exactly once on
// every path: a failed update or form included, and also when the SDK does not answer an update
// or a form load within SDK_ANSWER_TIMEOUT_SECONDS (a form on screen waits for the user).
//
// On the first run of an installation each stage is also sent as a funnel event; the marker
// file "ka_umph" (name and content encoded) holds "notfirst" once a step has finished.
#include <functional>
#include <optional>
#include <string>

#include "platform/ads/Ump.h"

namespace Korvane::Ads {

class UMPHelper {
public:
    enum class EFunnelType : int32_t {
        ump_0100_call_init = 0,
        ump_0110_call_update = 1,
        ump_0111_callback_update = 2,
        ump_0112_update_haserror = 3,
        ump_0113_done_update = 4,
        ump_0200_callback_init = 5,
        ump_0210_failed_init = 6,
        ump_0220_canrequestads = 7,
        ump_0221_notrequired = 8,
        ump_0221_obtained = 9,
        ump_0221_required = 10,
        ump_0221_unknown = 11,
        ump_0300_call_showpopup = 12,
        ump_0310_callback_shopopup = 13,
        ump_0320_haserror = 14,
        ump_0330_isok = 15,
        ump_0331_notrequired = 16,
        ump_0331_obtained = 17,
        ump_0331_required = 18,
        ump_0331_unknown = 19,
    };
    static const char* ToString(EFunnelType type);

    using FormError = platform::ads::ump::FormError;
    using ConsentStatus = platform::ads::ump::ConsentStatus;

    static constexpr const char* SAVE_FILE_NAME = "ka_umph";
    static constexpr const char* NOT_FIRST = "notfirst";
    static constexpr double SDK_ANSWER_TIMEOUT_SECONDS = 10.0;
    // Environment variable with the hashed test-device id of development builds.
    static constexpr const char* TEST_DEVICE_ENV = "ASHGROVE_UMP_TEST_DEVICE_ID";

    static void RunUMPProc(std::function<void()> doneCallback);
    // Updates the consent information once per run; answers true on success.
    static void Init(std::function<void(bool)> doneCallback);
    static void LoadAndShowConsentFormIfRequired(std::function<void(std::optional<FormError>)> onDismissed);

    static bool IsInited() { return _isInited; }
    // Inited and the status is NotRequired or Obtained; before Init a usage error (logged), false.
    static bool CanRequestAds();
    // The same without the usage error: whether the network may treat the user as consenting.
    static bool HasConsentForAds();
    static bool IsNotRequiredStatus();
    static ConsentStatus Status();

    static bool IsFirst();
    static void MarkedAsNotFirst();
    static void SendFunnelEvent(EFunnelType type);

    static void ResetForTests();

private:
    static void OnDismissed(const std::optional<FormError>& error, const std::function<void()>& done);
    static inline bool _isInited = false;
};

}  // namespace Korvane::Ads
