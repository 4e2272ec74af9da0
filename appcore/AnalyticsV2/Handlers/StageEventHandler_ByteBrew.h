/*
 * Declares the stage handler that reports starts, completions and fails to ByteBrew. Each of the
 * three actions comes in the same six identifier forms, from a bare stage id up to a typed world,
 * a typed stage and a state name. The two Send overloads take the world and stage parts all at
 * once, so the shorter forms need the private prefix getters for the type texts the caller left
 * out. The class declares no fields, so nothing here ties an end to an earlier start.
 */
#pragma once
// Stage progress as ByteBrew progression events: environment "<worldType>_<worldId>", stage
// "<stageType>_<stageId>", and the score as the value of a completion. The forms without a world
// or stage type take the settings' prefixes (world id 0); state names are not sent.

#include "appcore/AnalyticsV2/Handlers/EventHandlers.h"
#include "platform/remoteconfig/ByteBrew.h"

namespace Korvane::Core::AnalyticsV2::Handlers {

class StageEventHandler_ByteBrew final : public IStageEventHandler {
public:
    using Type = platform::ByteBrewProgressionTypes;

    void StartStage(int32_t stageId) override;
    void StartStage(int32_t worldId, int32_t stageId) override;
    void StartStage(int32_t worldId, int32_t stageId, const std::string& stateName) override;
    void StartStage(const std::string& stageType, int32_t stageId) override;
    void StartStage(const std::string& worldType, int32_t worldId, const std::string& stageType,
                    int32_t stageId) override;
    void StartStage(const std::string& worldType, int32_t worldId, const std::string& stageType, int32_t stageId,
                    const std::string& stateName) override;

    // Two ints mean stage and score here, but world and stage in StartStage and FailStage, so a
    // call copied between them still compiles with a changed meaning.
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

    // There is no parameter for a state name, so two states of one stage give the same event.
    void Send(Type type, const std::string& worldType, int32_t worldId, const std::string& stageType,
              int32_t stageId);
    // The trailing score is the only difference from the overload above, so leaving it out quietly
    // picks the form without a value.
    void Send(Type type, const std::string& worldType, int32_t worldId, const std::string& stageType,
              int32_t stageId, int32_t score);

private:
    // The settings' prefixes, or their defaults when the settings asset is missing.
    static std::string PrefixWorld();
    // Returned by value, so the caller's text does not depend on how long the settings live.
    static std::string PrefixStage();
};

}  // namespace Korvane::Core::AnalyticsV2::Handlers
