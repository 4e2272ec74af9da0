#pragma once
// Resource flows as ByteBrew custom events named "Source" or "Sink", carrying "currency",
// "amount", "placement" and "itemId".

#include "appcore/AnalyticsV2/Handlers/EventHandlers.h"

namespace Korvane::Core::AnalyticsV2::Handlers {

class ResourceEventHandler_ByteBrew final : public IResourceEventHandler {
public:
    void Source(const std::string& currency, int32_t amount, const std::string& placement,
                const std::string& itemId) override;
    void Sink(const std::string& currency, int32_t amount, const std::string& placement,
              const std::string& itemId) override;

    void _Send(const std::string& flow, const std::string& currency, int32_t amount, const std::string& placement,
               const std::string& itemId);
};

}  // namespace Korvane::Core::AnalyticsV2::Handlers
