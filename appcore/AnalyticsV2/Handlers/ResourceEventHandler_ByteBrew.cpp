/*
 * Both resource directions go through _Send, which gathers the values in a parameter map and sends
 * one custom event named after the direction.
 */
#include "appcore/AnalyticsV2/Handlers/ResourceEventHandler_ByteBrew.h"

#include "engine/core/Format.h"
#include "platform/remoteconfig/ByteBrew.h"

namespace Korvane::Core::AnalyticsV2::Handlers {

void ResourceEventHandler_ByteBrew::Source(const std::string& currency, int32_t amount, const std::string& placement,
                                           const std::string& itemId) {
    _Send("Source", currency, amount, placement, itemId);
}

void ResourceEventHandler_ByteBrew::Sink(const std::string& currency, int32_t amount, const std::string& placement,
                                         const std::string& itemId) {
    _Send("Sink", currency, amount, placement, itemId);
}

// The flow is used as the event name itself, so the two literals passed above are what the events
// appear under.
void ResourceEventHandler_ByteBrew::_Send(const std::string& flow, const std::string& currency, int32_t amount,
                                          const std::string& placement, const std::string& itemId) {
    platform::ByteBrewParameters p;
    p["currency"] = currency;
    // Amounts travel as text: an amount of 50 is sent as "50".
    p["amount"] = engine::ToString(amount);
    p["placement"] = placement;
    p["itemId"] = itemId;
    platform::ByteBrew::NewCustomEvent(flow, p);
}

}  // namespace Korvane::Core::AnalyticsV2::Handlers
