#pragma once
// The stage funnel: the start and clear of the first stages, up to the settings'
// AutoFunnelLastStage, as fixed GameAnalytics design events "Tutorial:<log>:Start|End". The
// very first start (stage 1, world 1 where there is a world) is Tutorial:FirstOpen:Start.
// Fails are not reported.

#include <cstdint>
#include <string>

#include "appcore/AnalyticsV2/Handlers/EventHandlers.h"

namespace Korvane::Core::AnalyticsV2::Handlers {

// The value names are pieces of the funnel texts.
enum class EFunnelEventKey : int32_t { FirstOpen = 0, World = 1, Level = 2 };
std::string ToString(EFunnelEventKey v);

class StageEventHandler_Funnel final : public IStageEventHandler {
public:
    // Numbers zero-padded to at least three digits: Level005, World002_Level005_hard, stage005,
    // world002_stage005.
    static std::string MakeEventLog(int32_t stageId);
    static std::string MakeEventLog(int32_t worldId, int32_t stageId);
    static std::string MakeEventLog(int32_t worldId, int32_t stageId, const std::string& stateName);
    static std::string MakeEventLog(const std::string& stageType, int32_t stageId);
    static std::string MakeEventLog(const std::string& worldType, int32_t worldId, const std::string& stageType,
                                    int32_t stageId);
    static std::string MakeEventLog(const std::string& worldType, int32_t worldId, const std::string& stageType,
                                    int32_t stageId, const std::string& stateName);

    void StartStage(int32_t stageId) override;
    void StartStage(int32_t worldId, int32_t stageId) override;
    void StartStage(int32_t worldId, int32_t stageId, const std::string& stateName) override;
    void StartStage(const std::string& stageType, int32_t stageId) override;
    void StartStage(const std::string& worldType, int32_t worldId, const std::string& stageType,
                    int32_t stageId) override;
    void StartStage(const std::string& worldType, int32_t worldId, const std::string& stageType, int32_t stageId,
                    const std::string& stateName) override;

    // The score is not reported.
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
};

}  // namespace Korvane::Core::AnalyticsV2::Handlers
