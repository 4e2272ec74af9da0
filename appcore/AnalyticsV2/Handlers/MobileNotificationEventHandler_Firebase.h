#pragma once
// Notification steps to Firebase: "notification" with "action" and "placement".

#include "appcore/AnalyticsV2/Handlers/EventHandlers.h"

namespace Korvane::Core::AnalyticsV2::Handlers {

class MobileNotificationEventHandler_Firebase final : public IMobileNotificationEventHandler {
public:
    void Send(const std::string& action, const std::string& placement) override;
};

}  // namespace Korvane::Core::AnalyticsV2::Handlers
