/*
 * Maps the two resource directions to Firebase's own currency events. Source and Sink differ only
 * in the event name; the shared static method checks readiness, builds the parameter list and logs
 * it.
 */
#include "appcore/AnalyticsV2/Handlers/ResourceEventHandler_Firebase.h"

#include "appcore/AnalyticsV2/Handlers/FirebaseHelper.h"

namespace Korvane::Core::AnalyticsV2::Handlers {

void ResourceEventHandler_Firebase::Source(const std::string& currency, int32_t amount, const std::string& placement,
                                           const std::string& itemId) {
    SendFirebaseEvent(ToString(EFirebaseEvent::earn_virtual_currency), currency, amount, placement, itemId);
}
void ResourceEventHandler_Firebase::Sink(const std::string& currency, int32_t amount, const std::string& placement,
                                         const std::string& itemId) {
    SendFirebaseEvent(ToString(EFirebaseEvent::spend_virtual_currency), currency, amount, placement, itemId);
}

void ResourceEventHandler_Firebase::SendFirebaseEvent(const std::string& eventName, const std::string& currency,
                                                      int32_t amount, const std::string& placement,
                                                      const std::string& itemId) {
    // An event that comes while Firebase is not ready is dropped here, not queued.
    if (!FirebaseHelper::IsReady()) return;
    using K = EFirebaseParamKey;
    FirebaseParameters p;
    p.emplace_back(ToString(K::virtual_currency_name), currency);
    // Widened to 64 bits so the amount goes in as an integer, not as text. The braces would refuse
    // a narrowing conversion, and this one is widening.
    p.emplace_back(ToString(K::value), int64_t{amount});
    p.emplace_back(ToString(K::placement), placement);
    p.emplace_back(ToString(K::item_name), itemId);
    // The list is moved into the call, so it must not be used after this line.
    FirebaseHelper::Log(eventName, std::move(p));
}

}  // namespace Korvane::Core::AnalyticsV2::Handlers
