#pragma once
// Stage milestones to the attribution service: a configured stage number started or cleared
// sends its token. Failures, world numbers, state names and scores do not count.

#include "appcore/AnalyticsV2/Handlers/EventHandlers.h"

namespace Korvane::Core::AnalyticsV2::Handlers {

class StageEventHandler_Adjust final : public IStageEventHandler {
public:
    void StartStage(int32_t stageId) override;
    void StartStage(int32_t worldId, int32_t stageId) override;
    void StartStage(int32_t worldId, int32_t stageId, const std::string& stateName) override;
    // Typed forms count only with the settings' attribution world and stage types.
    void StartStage(const std::string& stageType, int32_t stageId) override;
    void StartStage(const std::string& worldType, int32_t worldId, const std::string& stageType,
                    int32_t stageId) override;
    void StartStage(const std::string& worldType, int32_t worldId, const std::string& stageType, int32_t stageId,
                    const std::string& stateName) override;
    void CompleteStage(int32_t stageId, int32_t score) override;
    void CompleteStage(int32_t worldId, int32_t stageId, int32_t score) override;
    void CompleteStage(int32_t worldId, int32_t stageId, const std::string& stateName, int32_t score) override;
    void CompleteStage(const std::string& stageType, int32_t stageId, int32_t score) override;
    void CompleteStage(const std::string& worldType, int32_t worldId, const std::string& stageType, int32_t stageId,
                       int32_t score) override;
    void CompleteStage(const std::string& worldType, int32_t worldId, const std::string& stageType, int32_t stageId,
                       const std::string& stateName, int32_t score) override;
    void FailStage(int32_t) override {}
    void FailStage(int32_t, int32_t) override {}
    void FailStage(int32_t, int32_t, const std::string&) override {}
    void FailStage(const std::string&, int32_t) override {}
    void FailStage(const std::string&, int32_t, const std::string&, int32_t) override {}
    void FailStage(const std::string&, int32_t, const std::string&, int32_t, const std::string&) override {}

    // The token of (Level, Start or End, stageId), when one is configured.
    void SendStartEvent(int32_t stageId);
    void SendCompleteEvent(int32_t stageId);
};

}  // namespace Korvane::Core::AnalyticsV2::Handlers
