/*
 * Maps each stage call to a single GameAnalytics progression event with the status Start, Complete
 * or Fail. The overrides build their texts with the GetProgression helpers and pass them on in a
 * fixed order: world if there is one, then stage, then state, then the score for a completion.
 * Nothing is stored, so an end is sent whether or not a start came before it. There is no
 * readiness check or stage limit here; every call is forwarded.
 */
#include "appcore/AnalyticsV2/Handlers/StageEventHandler_GameAnalytics.h"

#include "appcore/AnalyticsV2/AnalyticsSender.h"
#include "platform/analytics/AnalyticsPlatform.h"

namespace Korvane::Core::AnalyticsV2::Handlers {

namespace ga = platform::analytics::GameAnalytics;
using Status = ga::ProgressionStatus;
using Self = StageEventHandler_GameAnalytics;

namespace {
// The fallback is a whole settings object kept static, so the returned reference stays valid after
// the call.
const AnalyticsV2Settings::_StageSettings& StageSettings() {
    static const AnalyticsV2Settings defaults;
    const AnalyticsV2Settings* s = AnalyticsSender::Settings();
    // Both branches are const lvalues of the same type, so the conditional yields a reference and
    // copies nothing. A branch that made a temporary would leave the returned reference dangling.
    return (s ? *s : defaults).StageSettings;
}
}  // namespace

// Adds the settings' prefix and leaves the joining to the typed overload, so both forms share one
// format.
std::string Self::GetProgressionStage(int32_t stageId) {
    return GetProgressionStage(StageSettings().Prefix_Stage, stageId);
}
// The id is not padded: "boss" and 7 give boss_7, where the Firebase handler writes boss_007.
// Texts from the two services therefore differ for ids below 100.
std::string Self::GetProgressionStage(const std::string& stageType, int32_t stageId) {
    return stageType + "_" + std::to_string(stageId);
}
std::string Self::GetProgressionWorld(int32_t worldId) {
    return GetProgressionWorld(StageSettings().Prefix_World, worldId);
}
// Same format as the stage text. An empty type is not caught and gives a text that begins with the
// underscore.
std::string Self::GetProgressionWorld(const std::string& worldType, int32_t worldId) {
    return worldType + "_" + std::to_string(worldId);
}

// --- start -------------------------------------------------------------------------------
void Self::StartStage(int32_t stageId) { ga::NewProgressionEvent(Status::Start, GetProgressionStage(stageId)); }
// With a world, the world is the first text and the stage the second. In the forms without a world
// the stage itself is the first, so the same stage sits at a different level depending on the form
// used.
void Self::StartStage(int32_t worldId, int32_t stageId) {
    ga::NewProgressionEvent(Status::Start, GetProgressionWorld(worldId), GetProgressionStage(stageId));
}
// The state is passed as the third text just as it came, even when empty.
void Self::StartStage(int32_t worldId, int32_t stageId, const std::string& stateName) {
    ga::NewProgressionEvent(Status::Start, GetProgressionWorld(worldId), GetProgressionStage(stageId), stateName);
}
void Self::StartStage(const std::string& stageType, int32_t stageId) {
    ga::NewProgressionEvent(Status::Start, GetProgressionStage(stageType, stageId));
}
void Self::StartStage(const std::string& worldType, int32_t worldId, const std::string& stageType, int32_t stageId) {
    ga::NewProgressionEvent(Status::Start, GetProgressionWorld(worldType, worldId),
                            GetProgressionStage(stageType, stageId));
}
void Self::StartStage(const std::string& worldType, int32_t worldId, const std::string& stageType, int32_t stageId,
                      const std::string& stateName) {
    ga::NewProgressionEvent(Status::Start, GetProgressionWorld(worldType, worldId),
                            GetProgressionStage(stageType, stageId), stateName);
}

// --- complete: the score goes along --------------------------------------------------------
void Self::CompleteStage(int32_t stageId, int32_t score) {
    // The int after the text selects the overload that takes a score. Zero and negative scores are
    // passed on unchanged.
    ga::NewProgressionEvent(Status::Complete, GetProgressionStage(stageId), score);
}
void Self::CompleteStage(int32_t worldId, int32_t stageId, int32_t score) {
    ga::NewProgressionEvent(Status::Complete, GetProgressionWorld(worldId), GetProgressionStage(stageId), score);
}
// The score comes last, after the state, in both the override and the event call.
void Self::CompleteStage(int32_t worldId, int32_t stageId, const std::string& stateName, int32_t score) {
    ga::NewProgressionEvent(Status::Complete, GetProgressionWorld(worldId), GetProgressionStage(stageId), stateName,
                            score);
}
void Self::CompleteStage(const std::string& stageType, int32_t stageId, int32_t score) {
    ga::NewProgressionEvent(Status::Complete, GetProgressionStage(stageType, stageId), score);
}
// The given types replace both prefixes, so the settings are not read in this form.
void Self::CompleteStage(const std::string& worldType, int32_t worldId, const std::string& stageType, int32_t stageId,
                         int32_t score) {
    ga::NewProgressionEvent(Status::Complete, GetProgressionWorld(worldType, worldId),
                            GetProgressionStage(stageType, stageId), score);
}
void Self::CompleteStage(const std::string& worldType, int32_t worldId, const std::string& stageType, int32_t stageId,
                         const std::string& stateName, int32_t score) {
    ga::NewProgressionEvent(Status::Complete, GetProgressionWorld(worldType, worldId),
                            GetProgressionStage(stageType, stageId), stateName, score);
}

// --- fail: no score ----------------------------------------------------------------------
void Self::FailStage(int32_t stageId) { ga::NewProgressionEvent(Status::Fail, GetProgressionStage(stageId)); }
// Both ints are identifiers here, world first, while the two ints of CompleteStage are stage and
// score.
void Self::FailStage(int32_t worldId, int32_t stageId) {
    ga::NewProgressionEvent(Status::Fail, GetProgressionWorld(worldId), GetProgressionStage(stageId));
}
void Self::FailStage(int32_t worldId, int32_t stageId, const std::string& stateName) {
    ga::NewProgressionEvent(Status::Fail, GetProgressionWorld(worldId), GetProgressionStage(stageId), stateName);
}
// The type must be the one used at the start for both events to carry the same stage text; nothing
// here compares them.
void Self::FailStage(const std::string& stageType, int32_t stageId) {
    ga::NewProgressionEvent(Status::Fail, GetProgressionStage(stageType, stageId));
}
void Self::FailStage(const std::string& worldType, int32_t worldId, const std::string& stageType, int32_t stageId) {
    ga::NewProgressionEvent(Status::Fail, GetProgressionWorld(worldType, worldId),
                            GetProgressionStage(stageType, stageId));
}
// Uses the same three texts in the same order as the matching start, so only the status differs.
void Self::FailStage(const std::string& worldType, int32_t worldId, const std::string& stageType, int32_t stageId,
                     const std::string& stateName) {
    ga::NewProgressionEvent(Status::Fail, GetProgressionWorld(worldType, worldId),
                            GetProgressionStage(stageType, stageId), stateName);
}

}  // namespace Korvane::Core::AnalyticsV2::Handlers
