#pragma once
// Stage progress to Firebase: "level_start" and "level_end" with the world, stage and state
// texts. An end that matches the last start in this process also carries the seconds since it.

#include <optional>
#include <string>

#include "appcore/AnalyticsV2/Handlers/EventHandlers.h"
#include "engine/core/DateTime.h"

namespace Korvane::Core::AnalyticsV2::Handlers {

class StageEventHandler_Firebase final : public IStageEventHandler {
public:
    void StartStage(int32_t stageId) override;
    void StartStage(int32_t worldId, int32_t stageId) override;
    void StartStage(int32_t worldId, int32_t stageId, const std::string& stateName) override;
    void StartStage(const std::string& stageType, int32_t stageId) override;
    void StartStage(const std::string& worldType, int32_t worldId, const std::string& stageType,
                    int32_t stageId) override;
    void StartStage(const std::string& worldType, int32_t worldId, const std::string& stageType, int32_t stageId,
                    const std::string& stateName) override;
    // The score is not sent.
    void CompleteStage(int32_t stageId, int32_t score) override;
    void CompleteStage(int32_t worldId, int32_t stageId, int32_t score) override;
    void CompleteStage(int32_t worldId, int32_t stageId, const std::string& stateName, int32_t score) override;
    void CompleteStage(const std::string& stageType, int32_t stageId, int32_t score) override;
    void CompleteStage(const std::string& worldType, int32_t worldId, const std::string& stageType, int32_t stageId,
                       int32_t score) override;
    void CompleteStage(const std::string& worldType, int32_t worldId, const std::string& stageType, int32_t stageId,
                       const std::string& stateName, int32_t score) override;
    void FailStage(int32_t stageId) override;
    void FailStage(int32_t worldId, int32_t stageId) override;
    void FailStage(int32_t worldId, int32_t stageId, const std::string& stateName) override;
    void FailStage(const std::string& stageType, int32_t stageId) override;
    void FailStage(const std::string& worldType, int32_t worldId, const std::string& stageType,
                   int32_t stageId) override;
    void FailStage(const std::string& worldType, int32_t worldId, const std::string& stageType, int32_t stageId,
                   const std::string& stateName) override;

    // Records the start (always), then sends "level_start" when Firebase is ready.
    void SendStartEvent(const std::string& world, const std::string& stage, const std::string& stateName);
    void SendEndEvent(const std::string& world, const std::string& stage, const std::string& stateName,
                      bool isComplete);

    // "<prefix>_<id, at least three digits>" with the settings' stage or world prefix.
    static std::string DefaultStageStr(int32_t id);
    static std::string DefaultWorldStr(int32_t id);
    static std::string TypeIdToStr(const std::string& type, int32_t id);

private:
    engine::DateTime _startTime;
    std::optional<std::string> _lastWorld;
    std::optional<std::string> _lastStage;
    std::optional<std::string> _lastStateName;
};

}  // namespace Korvane::Core::AnalyticsV2::Handlers
