/*
 * Declares the handler that sends stage starts, completions and fails as GameAnalytics progression
 * events. The public static helpers build the world and stage texts, and the overrides use them to
 * name what they report. The helpers need no object, so other code can produce the same texts. The
 * class declares no fields, and the calls do not depend on each other's order.
 */
#pragma once
// Stage progress as GameAnalytics progression events. Stage and world texts are the settings'
// prefix (or the given type) + "_" + the plain decimal id: stage_5, world_2.

#include <string>

#include "appcore/AnalyticsV2/Handlers/EventHandlers.h"

namespace Korvane::Core::AnalyticsV2::Handlers {

class StageEventHandler_GameAnalytics final : public IStageEventHandler {
public:
    // The prefixes are read from the facade's settings at each call (their defaults without them).
    static std::string GetProgressionStage(int32_t stageId);
    // Takes the type as given and reads no settings, so its result depends on the arguments alone.
    static std::string GetProgressionStage(const std::string& stageType, int32_t stageId);
    // A lone int selects the prefix form, and a string before it selects the typed one.
    static std::string GetProgressionWorld(int32_t worldId);
    static std::string GetProgressionWorld(const std::string& worldType, int32_t worldId);

    void StartStage(int32_t stageId) override;
    void StartStage(int32_t worldId, int32_t stageId) override;
    void StartStage(int32_t worldId, int32_t stageId, const std::string& stateName) override;
    void StartStage(const std::string& stageType, int32_t stageId) override;
    void StartStage(const std::string& worldType, int32_t worldId, const std::string& stageType,
                    int32_t stageId) override;
    void StartStage(const std::string& worldType, int32_t worldId, const std::string& stageType, int32_t stageId,
                    const std::string& stateName) override;

    // The last int is the score in each of these six forms. Dropping it from the three-int form
    // still compiles, but the world id is then read as the stage and the stage id as the score.
    void CompleteStage(int32_t stageId, int32_t score) override;
    void CompleteStage(int32_t worldId, int32_t stageId, int32_t score) override;
    void CompleteStage(int32_t worldId, int32_t stageId, const std::string& stateName, int32_t score) override;
    void CompleteStage(const std::string& stageType, int32_t stageId, int32_t score) override;
    void CompleteStage(const std::string& worldType, int32_t worldId, const std::string& stageType, int32_t stageId,
                       int32_t score) override;
    void CompleteStage(const std::string& worldType, int32_t worldId, const std::string& stageType, int32_t stageId,
                       const std::string& stateName, int32_t score) override;

    // Takes the same identifiers as StartStage and has no score parameter, so a score reached
    // before failing cannot be reported through it.
    void FailStage(int32_t stageId) override;
    void FailStage(int32_t worldId, int32_t stageId) override;
    void FailStage(int32_t worldId, int32_t stageId, const std::string& stateName) override;
    void FailStage(const std::string& stageType, int32_t stageId) override;
    void FailStage(const std::string& worldType, int32_t worldId, const std::string& stageType,
                   int32_t stageId) override;
    void FailStage(const std::string& worldType, int32_t worldId, const std::string& stageType, int32_t stageId,
                   const std::string& stateName) override;
};

}  // namespace Korvane::Core::AnalyticsV2::Handlers
