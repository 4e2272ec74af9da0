/*
 * Turns stage starts and ends into Firebase log calls. Each public form builds its world and stage
 * texts, with an empty text for a part it lacks, and passes them to SendStartEvent or
 * SendEndEvent. The start stores the texts and the clock time in the object; the end compares its
 * own texts with them and adds the elapsed seconds only on a full match. One start is remembered
 * at a time, so for the time to be sent, start and end must reach the same object with no
 * different start between them.
 */
#include "appcore/AnalyticsV2/Handlers/StageEventHandler_Firebase.h"

#include "appcore/AnalyticsV2/AnalyticsSender.h"
#include "appcore/AnalyticsV2/Handlers/FirebaseHelper.h"
#include "engine/core/Clock.h"
#include "engine/core/Format.h"

namespace Korvane::Core::AnalyticsV2::Handlers {

namespace {
using K = EFirebaseParamKey;

// Asks for the settings at each call, so settings that become available later are picked up. The
// fallback is static because a reference to it is returned and must outlive the call.
const AnalyticsV2Settings::_StageSettings& StageSettings() {
    static const AnalyticsV2Settings::_StageSettings defaults;
    const AnalyticsV2Settings* s = AnalyticsSender::Settings();
    return s ? s->StageSettings : defaults;
}

// Leaves the key out for an empty text, so a stage without a world has no world_id at all rather
// than a blank one.
void AddIfAny(FirebaseParameters& p, K key, const std::string& text) {
    if (!text.empty()) p.emplace_back(ToString(key), text);
}
}  // namespace

// Type "boss" with id 7 gives boss_007, and id 1234 stays boss_1234. Start and end must both build
// their texts here, since the time match compares the finished strings.
std::string StageEventHandler_Firebase::TypeIdToStr(const std::string& type, int32_t id) {
    return type + "_" + engine::Format("{0:D3}", id);
}
std::string StageEventHandler_Firebase::DefaultStageStr(int32_t id) {
    return TypeIdToStr(StageSettings().Prefix_Stage, id);
}
std::string StageEventHandler_Firebase::DefaultWorldStr(int32_t id) {
    return TypeIdToStr(StageSettings().Prefix_World, id);
}

void StageEventHandler_Firebase::SendStartEvent(const std::string& world, const std::string& stage,
                                                const std::string& stateName) {
    // Stored before the readiness check, so a stage begun while Firebase is not ready can still be
    // timed if Firebase is ready by its end. Each start overwrites the one before.
    _startTime = engine::Clock::Now();
    _lastStage = stage;
    _lastWorld = world;
    _lastStateName = stateName;
    if (!FirebaseHelper::IsReady()) return;

    FirebaseParameters p;
    AddIfAny(p, K::world_id, world);
    AddIfAny(p, K::stage_id, stage);
    AddIfAny(p, K::stage_state, stateName);
    FirebaseHelper::Log(ToString(EFirebaseEvent::level_start), std::move(p));
}

void StageEventHandler_Firebase::SendEndEvent(const std::string& world, const std::string& stage,
                                              const std::string& stateName, bool isComplete) {
    // An end that arrives while Firebase is not ready is dropped, not queued.
    if (!FirebaseHelper::IsReady()) return;

    FirebaseParameters p;
    // Both flags go out with every end and are opposites: a completion sends success 1 and fail 0,
    // a fail sends success 0 and fail 1.
    p.emplace_back(ToString(K::success), int64_t{isComplete ? 1 : 0});
    p.emplace_back(ToString(K::fail), int64_t{isComplete ? 0 : 1});
    AddIfAny(p, K::world_id, world);
    AddIfAny(p, K::stage_id, stage);
    AddIfAny(p, K::stage_state, stateName);
    // The stored texts are optionals, and an empty optional is unequal even to an empty string, so
    // an end before any start gets no time. A stage started as stage 5 alone and ended as world 1,
    // stage 5 does not match either, because the stored world is "". The record stays after an
    // end, so a later end with the same texts measures from the same start.
    if (_lastWorld == world && _lastStage == stage && _lastStateName == stateName)
        p.emplace_back(ToString(K::timespent), (engine::Clock::Now() - _startTime).TotalSeconds());
    FirebaseHelper::Log(ToString(EFirebaseEvent::level_end), std::move(p));
}

// --- the six forms -------------------------------------------------------------------------
void StageEventHandler_Firebase::StartStage(int32_t stageId) { SendStartEvent("", DefaultStageStr(stageId), ""); }
void StageEventHandler_Firebase::StartStage(int32_t worldId, int32_t stageId) {
    SendStartEvent(DefaultWorldStr(worldId), DefaultStageStr(stageId), "");
}
void StageEventHandler_Firebase::StartStage(int32_t worldId, int32_t stageId, const std::string& stateName) {
    SendStartEvent(DefaultWorldStr(worldId), DefaultStageStr(stageId), stateName);
}
// A typed stage without a world gets an empty world text; the default world prefix is not filled
// in.
void StageEventHandler_Firebase::StartStage(const std::string& stageType, int32_t stageId) {
    SendStartEvent("", TypeIdToStr(stageType, stageId), "");
}
void StageEventHandler_Firebase::StartStage(const std::string& worldType, int32_t worldId,
                                            const std::string& stageType, int32_t stageId) {
    SendStartEvent(TypeIdToStr(worldType, worldId), TypeIdToStr(stageType, stageId), "");
}
void StageEventHandler_Firebase::StartStage(const std::string& worldType, int32_t worldId,
                                            const std::string& stageType, int32_t stageId,
                                            const std::string& stateName) {
    SendStartEvent(TypeIdToStr(worldType, worldId), TypeIdToStr(stageType, stageId), stateName);
}

// The score parameter is unnamed and goes no further. The final true is what tells a completion
// from a fail.
void StageEventHandler_Firebase::CompleteStage(int32_t stageId, int32_t) {
    SendEndEvent("", DefaultStageStr(stageId), "", true);
}
void StageEventHandler_Firebase::CompleteStage(int32_t worldId, int32_t stageId, int32_t) {
    SendEndEvent(DefaultWorldStr(worldId), DefaultStageStr(stageId), "", true);
}
void StageEventHandler_Firebase::CompleteStage(int32_t worldId, int32_t stageId, const std::string& stateName,
                                               int32_t) {
    SendEndEvent(DefaultWorldStr(worldId), DefaultStageStr(stageId), stateName, true);
}
void StageEventHandler_Firebase::CompleteStage(const std::string& stageType, int32_t stageId, int32_t) {
    SendEndEvent("", TypeIdToStr(stageType, stageId), "", true);
}
void StageEventHandler_Firebase::CompleteStage(const std::string& worldType, int32_t worldId,
                                               const std::string& stageType, int32_t stageId, int32_t) {
    SendEndEvent(TypeIdToStr(worldType, worldId), TypeIdToStr(stageType, stageId), "", true);
}
void StageEventHandler_Firebase::CompleteStage(const std::string& worldType, int32_t worldId,
                                               const std::string& stageType, int32_t stageId,
                                               const std::string& stateName, int32_t) {
    SendEndEvent(TypeIdToStr(worldType, worldId), TypeIdToStr(stageType, stageId), stateName, true);
}

void StageEventHandler_Firebase::FailStage(int32_t stageId) { SendEndEvent("", DefaultStageStr(stageId), "", false); }
void StageEventHandler_Firebase::FailStage(int32_t worldId, int32_t stageId) {
    SendEndEvent(DefaultWorldStr(worldId), DefaultStageStr(stageId), "", false);
}
// The state must equal the one given at the start, or the event goes out without timespent.
void StageEventHandler_Firebase::FailStage(int32_t worldId, int32_t stageId, const std::string& stateName) {
    SendEndEvent(DefaultWorldStr(worldId), DefaultStageStr(stageId), stateName, false);
}
void StageEventHandler_Firebase::FailStage(const std::string& stageType, int32_t stageId) {
    SendEndEvent("", TypeIdToStr(stageType, stageId), "", false);
}
void StageEventHandler_Firebase::FailStage(const std::string& worldType, int32_t worldId,
                                           const std::string& stageType, int32_t stageId) {
    SendEndEvent(TypeIdToStr(worldType, worldId), TypeIdToStr(stageType, stageId), "", false);
}
void StageEventHandler_Firebase::FailStage(const std::string& worldType, int32_t worldId,
                                           const std::string& stageType, int32_t stageId,
                                           const std::string& stateName) {
    SendEndEvent(TypeIdToStr(worldType, worldId), TypeIdToStr(stageType, stageId), stateName, false);
}

}  // namespace Korvane::Core::AnalyticsV2::Handlers
