/*
 * Reports stage starts, completions and failures to ByteBrew as progression events. Each overload
 * fills in what its caller left out, the settings' prefixes for missing types and 0 for a missing
 * world, and passes the result to one of two Send methods. Those join type and number into an
 * environment and a stage name; the longer one adds the score. The only state used is the sender's
 * settings, read when an event is made.
 */
#include "appcore/AnalyticsV2/Handlers/StageEventHandler_ByteBrew.h"

#include "appcore/AnalyticsV2/AnalyticsSender.h"
#include "engine/core/Format.h"

namespace Korvane::Core::AnalyticsV2::Handlers {

namespace {
// Uses defaults while the sender has no settings, so an early stage event is still sent. The
// static keeps the returned reference valid after the call.
const AnalyticsV2Settings::_StageSettings& StageSettings() {
    static const AnalyticsV2Settings::_StageSettings defaults;
    const AnalyticsV2Settings* settings = AnalyticsSender::Settings();
    return settings ? settings->StageSettings : defaults;
}

// Type "World" and number 2 give "World_2". The underscore is added even when the type is empty,
// which gives "_2".
std::string Environment(const std::string& worldType, int32_t worldId) {
    return worldType + "_" + engine::ToString(worldId);
}
// The same pattern for the stage: "Stage" and 7 give "Stage_7". Changing the separator here or
// above would split a stage's reports between the old and the new name.
std::string StageName(const std::string& stageType, int32_t stageId) {
    return stageType + "_" + engine::ToString(stageId);
}
}  // namespace

// Read from the settings on each call and returned as a copy, so a changed prefix takes effect
// with the next event.
std::string StageEventHandler_ByteBrew::PrefixWorld() { return StageSettings().Prefix_World; }
std::string StageEventHandler_ByteBrew::PrefixStage() { return StageSettings().Prefix_Stage; }

// For starts and failures, which have no score.
void StageEventHandler_ByteBrew::Send(Type type, const std::string& worldType, int32_t worldId,
                                      const std::string& stageType, int32_t stageId) {
    platform::ByteBrew::NewProgressionEvent(type, Environment(worldType, worldId), StageName(stageType, stageId));
}

// Chosen by the extra sixth argument. The score is sent as text, and a score of 0 is still sent,
// as "0".
void StageEventHandler_ByteBrew::Send(Type type, const std::string& worldType, int32_t worldId,
                                      const std::string& stageType, int32_t stageId, int32_t score) {
    platform::ByteBrew::NewProgressionEvent(type, Environment(worldType, worldId), StageName(stageType, stageId),
                                            engine::ToString(score));
}

// --- start -------------------------------------------------------------------------------
void StageEventHandler_ByteBrew::StartStage(int32_t stageId) {
    // World 0 stands for no world. With the prefixes "World" and "Stage", StartStage(7) sends
    // "World_0" and "Stage_7", the same as StartStage(0, 7), so a game with a real world 0 cannot
    // tell the two apart.
    Send(Type::Started, PrefixWorld(), 0, PrefixStage(), stageId);
}
void StageEventHandler_ByteBrew::StartStage(int32_t worldId, int32_t stageId) {
    Send(Type::Started, PrefixWorld(), worldId, PrefixStage(), stageId);
}
void StageEventHandler_ByteBrew::StartStage(int32_t worldId, int32_t stageId, const std::string&) {
    // The state name is dropped, so starting a stage in different states gives identical events.
    Send(Type::Started, PrefixWorld(), worldId, PrefixStage(), stageId);
}
void StageEventHandler_ByteBrew::StartStage(const std::string& stageType, int32_t stageId) {
    // The caller's stage type replaces the prefix, while the world still uses the settings' prefix
    // with number 0.
    Send(Type::Started, PrefixWorld(), 0, stageType, stageId);
}
void StageEventHandler_ByteBrew::StartStage(const std::string& worldType, int32_t worldId,
                                            const std::string& stageType, int32_t stageId) {
    // With both types given the settings are not read at all, and the caller's texts are used as
    // they are.
    Send(Type::Started, worldType, worldId, stageType, stageId);
}
void StageEventHandler_ByteBrew::StartStage(const std::string& worldType, int32_t worldId,
                                            const std::string& stageType, int32_t stageId, const std::string&) {
    Send(Type::Started, worldType, worldId, stageType, stageId);
}

// --- complete ----------------------------------------------------------------------------
void StageEventHandler_ByteBrew::CompleteStage(int32_t stageId, int32_t score) {
    // The second number is a score, not a stage: CompleteStage(7, 1200) reports stage 7 in world 0
    // with the score "1200".
    Send(Type::Completed, PrefixWorld(), 0, PrefixStage(), stageId, score);
}
void StageEventHandler_ByteBrew::CompleteStage(int32_t worldId, int32_t stageId, int32_t score) {
    // Here the first number is the world, so CompleteStage(2, 7, 1200) reports stage 7 in world 2.
    Send(Type::Completed, PrefixWorld(), worldId, PrefixStage(), stageId, score);
}
void StageEventHandler_ByteBrew::CompleteStage(int32_t worldId, int32_t stageId, const std::string&, int32_t score) {
    // The state name is dropped as for starts, so a completion has the same names as its start.
    Send(Type::Completed, PrefixWorld(), worldId, PrefixStage(), stageId, score);
}
void StageEventHandler_ByteBrew::CompleteStage(const std::string& stageType, int32_t stageId, int32_t score) {
    Send(Type::Completed, PrefixWorld(), 0, stageType, stageId, score);
}
void StageEventHandler_ByteBrew::CompleteStage(const std::string& worldType, int32_t worldId,
                                               const std::string& stageType, int32_t stageId, int32_t score) {
    Send(Type::Completed, worldType, worldId, stageType, stageId, score);
}
void StageEventHandler_ByteBrew::CompleteStage(const std::string& worldType, int32_t worldId,
                                               const std::string& stageType, int32_t stageId, const std::string&,
                                               int32_t score) {
    // Drops the state name but keeps the score, which makes it equal to the overload above.
    Send(Type::Completed, worldType, worldId, stageType, stageId, score);
}

// --- fail --------------------------------------------------------------------------------
void StageEventHandler_ByteBrew::FailStage(int32_t stageId) {
    // Fills the gaps just as the start and complete forms do, so that the three events of one
    // stage carry matching names.
    Send(Type::Failed, PrefixWorld(), 0, PrefixStage(), stageId);
}
void StageEventHandler_ByteBrew::FailStage(int32_t worldId, int32_t stageId) {
    Send(Type::Failed, PrefixWorld(), worldId, PrefixStage(), stageId);
}
void StageEventHandler_ByteBrew::FailStage(int32_t worldId, int32_t stageId, const std::string&) {
    Send(Type::Failed, PrefixWorld(), worldId, PrefixStage(), stageId);
}
void StageEventHandler_ByteBrew::FailStage(const std::string& stageType, int32_t stageId) {
    // The world falls back to the prefix and 0, as in the other forms without a world. A stage
    // started with a world type should be failed with it too, or the environments differ.
    Send(Type::Failed, PrefixWorld(), 0, stageType, stageId);
}
void StageEventHandler_ByteBrew::FailStage(const std::string& worldType, int32_t worldId,
                                           const std::string& stageType, int32_t stageId) {
    Send(Type::Failed, worldType, worldId, stageType, stageId);
}
void StageEventHandler_ByteBrew::FailStage(const std::string& worldType, int32_t worldId,
                                           const std::string& stageType, int32_t stageId, const std::string&) {
    // The state in which the stage was failed is not reported.
    Send(Type::Failed, worldType, worldId, stageType, stageId);
}

}  // namespace Korvane::Core::AnalyticsV2::Handlers
