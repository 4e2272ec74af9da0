/*
 * Turns a funnel step into one ByteBrew custom event, after writing the same three parts to the
 * engine log.
 */
#include "appcore/AnalyticsV2/Handlers/FunnelEventHandler_ByteBrew.h"

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "platform/remoteconfig/ByteBrew.h"

namespace Korvane::Core::AnalyticsV2::Handlers {

void FunnelEventHandler_ByteBrew::SendFunnelEvent(EFunnelCategory category, EFunnelAction action,
                                                  const std::string& eventLog) {
    // The enum names become part of the event name, so a change in ToString changes what is
    // reported.
    const std::string categoryName = ToString(category);
    const std::string actionName = ToString(action);
    // Straight to the engine log, whatever the analytics debug switch says.
    engine::Debug::Log(engine::Format("[Korvane.AnalyticsV2.Funnel.ByteBrew.SendFunnelEvent] {0}:{1}:{2}",
                                      categoryName, eventLog, actionName));
    // eventLog goes in unescaped: a colon inside it adds a further part to the name.
    platform::ByteBrew::NewCustomEvent(engine::Format("{0}:{1}:{2}", categoryName, eventLog, actionName));
}

}  // namespace Korvane::Core::AnalyticsV2::Handlers
