/*
 * Sends an Adjust event when a stage is started or completed and a token is configured for its
 * number. The overloads reduce their arguments to the stage id, the typed ones after comparing the
 * type names with the settings. SendStartEvent or SendCompleteEvent then picks the action, and
 * SendLevel looks up the token and tracks it. Nothing here remembers what was sent, so replaying a
 * configured stage sends its token again.
 */
#include "appcore/AnalyticsV2/Handlers/StageEventHandler_Adjust.h"

#include "appcore/AnalyticsV2/AdjustEventSettings.h"
#include "appcore/AnalyticsV2/AnalyticsSender.h"
#include "appcore/AnalyticsV2/DebugLogger.h"
#include "engine/core/Format.h"
#include "platform/attribution/Adjust.h"

namespace Korvane::Core::AnalyticsV2::Handlers {

namespace {
using Settings = AdjustEventSettings;

// Falls back to default settings while the sender has none, so callers need no null check. The
// fallback is static because a reference to it is returned and must outlive the call.
const AnalyticsV2Settings::_StageSettings& StageSettings() {
    static const AnalyticsV2Settings::_StageSettings defaults;
    const AnalyticsV2Settings* s = AnalyticsSender::Settings();
    return s ? s->StageSettings : defaults;
}
// An exact, case-sensitive comparison: a type that differs in one letter does not count.
bool IsStageType(const std::string& stageType) { return stageType == StageSettings().AdjustKey_Stage; }
// Both names must match; the right stage type in another kind of world is ignored.
bool IsWorldAndStageType(const std::string& worldType, const std::string& stageType) {
    return worldType == StageSettings().AdjustKey_World && IsStageType(stageType);
}

// The operation text is used only for the debug line; the action decides which token is looked up.
void SendLevel(Settings::ESpecificActionStyle action, const char* operation, int32_t stageId) {
    std::string token;
    // Most stage numbers need no token, so a failed lookup is a normal outcome and ends quietly.
    // An entry with an empty token is treated the same way, since there would be nothing to track.
    if (!Settings::TryGetSpecificEventToken(Settings::ESpecificValueStyle::Level, action, stageId, token) ||
        token.empty())
        return;
    DebugLogger::Log("StageEventHandler_Adjust", operation, engine::Format("valueStyle: Level,  stageId: {0}", stageId));
    platform::attribution::Adjust::trackEvent(platform::attribution::AdjustEvent(token));
}
}  // namespace

void StageEventHandler_Adjust::SendStartEvent(int32_t stageId) {
    SendLevel(Settings::ESpecificActionStyle::Start, "SendStartEvent", stageId);
}
// Completion is looked up under the End action, so a stage can have one token for its start and
// another for its completion.
void StageEventHandler_Adjust::SendCompleteEvent(int32_t stageId) {
    SendLevel(Settings::ESpecificActionStyle::End, "SendCompleteEvent", stageId);
}

void StageEventHandler_Adjust::StartStage(int32_t stageId) { SendStartEvent(stageId); }
// The world number plays no part in the lookup: stage 5 of world 1 and stage 5 of world 2 use the
// same token.
void StageEventHandler_Adjust::StartStage(int32_t, int32_t stageId) { SendStartEvent(stageId); }
void StageEventHandler_Adjust::StartStage(int32_t, int32_t stageId, const std::string&) { SendStartEvent(stageId); }
// Only the stage type can be checked here, as this form carries no world type.
void StageEventHandler_Adjust::StartStage(const std::string& stageType, int32_t stageId) {
    if (IsStageType(stageType)) SendStartEvent(stageId);
}
void StageEventHandler_Adjust::StartStage(const std::string& worldType, int32_t, const std::string& stageType,
                                          int32_t stageId) {
    if (IsWorldAndStageType(worldType, stageType)) SendStartEvent(stageId);
}
void StageEventHandler_Adjust::StartStage(const std::string& worldType, int32_t, const std::string& stageType,
                                          int32_t stageId, const std::string&) {
    if (IsWorldAndStageType(worldType, stageType)) SendStartEvent(stageId);
}

// The first number is the stage and the second the unused score, so CompleteStage(5, 300) looks up
// stage 5.
void StageEventHandler_Adjust::CompleteStage(int32_t stageId, int32_t) { SendCompleteEvent(stageId); }
// With three numbers the stage is the middle one: CompleteStage(2, 5, 300) also looks up stage 5.
void StageEventHandler_Adjust::CompleteStage(int32_t, int32_t stageId, int32_t) { SendCompleteEvent(stageId); }
void StageEventHandler_Adjust::CompleteStage(int32_t, int32_t stageId, const std::string&, int32_t) {
    SendCompleteEvent(stageId);
}
void StageEventHandler_Adjust::CompleteStage(const std::string& stageType, int32_t stageId, int32_t) {
    if (IsStageType(stageType)) SendCompleteEvent(stageId);
}
void StageEventHandler_Adjust::CompleteStage(const std::string& worldType, int32_t, const std::string& stageType,
                                             int32_t stageId, int32_t) {
    if (IsWorldAndStageType(worldType, stageType)) SendCompleteEvent(stageId);
}
// The state name and the score are left out, so completing a stage in any state gives the same
// event.
void StageEventHandler_Adjust::CompleteStage(const std::string& worldType, int32_t, const std::string& stageType,
                                             int32_t stageId, const std::string&, int32_t) {
    if (IsWorldAndStageType(worldType, stageType)) SendCompleteEvent(stageId);
}

}  // namespace Korvane::Core::AnalyticsV2::Handlers
