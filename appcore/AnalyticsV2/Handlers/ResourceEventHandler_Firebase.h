#pragma once
// Currency earned and spent, to Firebase: every parameter is sent, also an empty text.

#include "appcore/AnalyticsV2/Handlers/EventHandlers.h"

namespace Korvane::Core::AnalyticsV2::Handlers {

class ResourceEventHandler_Firebase final : public IResourceEventHandler {
public:
    // "earn_virtual_currency".
    void Source(const std::string& currency, int32_t amount, const std::string& placement,
                const std::string& itemId) override;
    // "spend_virtual_currency".
    void Sink(const std::string& currency, int32_t amount, const std::string& placement,
              const std::string& itemId) override;

    static void SendFirebaseEvent(const std::string& eventName, const std::string& currency, int32_t amount,
                                  const std::string& placement, const std::string& itemId);
};

}  // namespace Korvane::Core::AnalyticsV2::Handlers
