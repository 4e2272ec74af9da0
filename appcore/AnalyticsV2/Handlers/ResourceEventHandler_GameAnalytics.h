#pragma once
// Resource flows as GameAnalytics resource events: the placement is the item type.

#include "appcore/AnalyticsV2/Handlers/EventHandlers.h"

namespace Korvane::Core::AnalyticsV2::Handlers {

class ResourceEventHandler_GameAnalytics final : public IResourceEventHandler {
public:
    void Source(const std::string& currency, int32_t amount, const std::string& placement,
                const std::string& itemId) override;
    void Sink(const std::string& currency, int32_t amount, const std::string& placement,
              const std::string& itemId) override;
};

}  // namespace Korvane::Core::AnalyticsV2::Handlers
