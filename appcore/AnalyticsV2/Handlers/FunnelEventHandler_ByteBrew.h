#pragma once
// Funnel steps as ByteBrew custom events without parameters, named
// "<category>:<eventLog>:<action>".

#include "appcore/AnalyticsV2/Handlers/EventHandlers.h"

namespace Korvane::Core::AnalyticsV2::Handlers {

class FunnelEventHandler_ByteBrew final : public IFunnelEventHandler {
public:
    void SendFunnelEvent(EFunnelCategory category, EFunnelAction action, const std::string& eventLog) override;
};

}  // namespace Korvane::Core::AnalyticsV2::Handlers
