/*
 * Builds the funnel texts and sends them as GameAnalytics design events. A start or completion
 * makes its full text with the matching MakeEventLog form, then hands it with the plain stage id
 * to Start or End, where the stage limit decides whether anything is sent. The limit looks at the
 * stage id alone, so the low stages of every world are reported. No progress is kept between
 * calls.
 */
#include "appcore/AnalyticsV2/Handlers/StageEventHandler_Funnel.h"

#include <array>
#include <cstdlib>

#include "appcore/AnalyticsV2/AnalyticsSender.h"
#include "platform/analytics/AnalyticsPlatform.h"

namespace Korvane::Core::AnalyticsV2::Handlers {

using Self = StageEventHandler_Funnel;

// The names are indexed by enum value, so their order must follow the values 0 to 2. A value
// outside the table comes back as its decimal number.
std::string ToString(EFunnelEventKey v) {
    static constexpr std::array<const char*, 3> names = {"FirstOpen", "World", "Level"};
    const auto i = static_cast<int32_t>(v);
    return (i >= 0 && i < static_cast<int32_t>(names.size())) ? names[i] : std::to_string(i);
}

namespace {

// At least three digits; a negative number keeps its sign in front (-005).
std::string Pad3(int32_t n) {
    // Widened before the absolute value is taken, because the lowest int32_t has no positive
    // counterpart in 32 bits. 5 becomes 005, and 1234 keeps its four digits.
    std::string digits = std::to_string(std::llabs(static_cast<long long>(n)));
    if (digits.size() < 3) digits.insert(0, 3 - digits.size(), '0');
    return n < 0 ? "-" + digits : digits;
}

// Read at every call; without the settings asset the default applies.
int32_t LastStage() {
    const AnalyticsV2Settings* s = AnalyticsSender::Settings();
    return s ? s->AutoFunnelLastStage : AnalyticsV2Settings{}.AutoFunnelLastStage;
}

void Send(EFunnelAction action, const std::string& eventLog) {
    platform::analytics::GameAnalytics::NewDesignEvent(ToString(EFunnelCategory::Tutorial) + ":" + eventLog + ":" +
                                                       ToString(action));
}

void Start(int32_t worldId, int32_t stageId, const std::string& eventLog) {
    // The limit itself is included: with a limit of 10, stage 10 is sent and stage 11 is not.
    // There is no lower bound, so zero and negative ids pass.
    if (stageId > LastStage()) return;
    // Only the two ids count, so for world 1, stage 1 any type and state texts give way to
    // FirstOpen, and a repeated start sends it again.
    const bool firstOpen = stageId == 1 && worldId == 1;
    Send(EFunnelAction::Start, firstOpen ? ToString(EFunnelEventKey::FirstOpen) : eventLog);
}

// There is no first-open case here: stage 1 of world 1 ends under its own text, such as
// Tutorial:World001_Level001:End, although its start went out as FirstOpen.
void End(int32_t stageId, const std::string& eventLog) {
    if (stageId > LastStage()) return;
    Send(EFunnelAction::End, eventLog);
}

}  // namespace

std::string Self::MakeEventLog(int32_t stageId) { return ToString(EFunnelEventKey::Level) + Pad3(stageId); }
// Built on the stage form, so a change there also alters the world and state texts.
std::string Self::MakeEventLog(int32_t worldId, int32_t stageId) {
    return ToString(EFunnelEventKey::World) + Pad3(worldId) + "_" + MakeEventLog(stageId);
}
// The underscore is added even for an empty state, which then leaves it at the end of the text.
std::string Self::MakeEventLog(int32_t worldId, int32_t stageId, const std::string& stateName) {
    return MakeEventLog(worldId, stageId) + "_" + stateName;
}
// The type stands directly before the digits, with no underscore: "boss" and 12 give boss012.
std::string Self::MakeEventLog(const std::string& stageType, int32_t stageId) { return stageType + Pad3(stageId); }
std::string Self::MakeEventLog(const std::string& worldType, int32_t worldId, const std::string& stageType,
                               int32_t stageId) {
    return worldType + Pad3(worldId) + "_" + MakeEventLog(stageType, stageId);
}
std::string Self::MakeEventLog(const std::string& worldType, int32_t worldId, const std::string& stageType,
                               int32_t stageId, const std::string& stateName) {
    return MakeEventLog(worldType, worldId, stageType, stageId) + "_" + stateName;
}

// The forms without a world count as world 1 for the first-open check.
void Self::StartStage(int32_t stageId) { Start(1, stageId, MakeEventLog(stageId)); }
void Self::StartStage(int32_t worldId, int32_t stageId) { Start(worldId, stageId, MakeEventLog(worldId, stageId)); }
void Self::StartStage(int32_t worldId, int32_t stageId, const std::string& stateName) {
    Start(worldId, stageId, MakeEventLog(worldId, stageId, stateName));
}
// Stage 1 of any type passes as world 1 here, so its start becomes FirstOpen and the type is not
// sent.
void Self::StartStage(const std::string& stageType, int32_t stageId) {
    Start(1, stageId, MakeEventLog(stageType, stageId));
}
void Self::StartStage(const std::string& worldType, int32_t worldId, const std::string& stageType, int32_t stageId) {
    Start(worldId, stageId, MakeEventLog(worldType, worldId, stageType, stageId));
}
void Self::StartStage(const std::string& worldType, int32_t worldId, const std::string& stageType, int32_t stageId,
                      const std::string& stateName) {
    Start(worldId, stageId, MakeEventLog(worldType, worldId, stageType, stageId, stateName));
}

void Self::CompleteStage(int32_t stageId, int32_t) { End(stageId, MakeEventLog(stageId)); }
void Self::CompleteStage(int32_t worldId, int32_t stageId, int32_t) { End(stageId, MakeEventLog(worldId, stageId)); }
void Self::CompleteStage(int32_t worldId, int32_t stageId, const std::string& stateName, int32_t) {
    End(stageId, MakeEventLog(worldId, stageId, stateName));
}
void Self::CompleteStage(const std::string& stageType, int32_t stageId, int32_t) {
    End(stageId, MakeEventLog(stageType, stageId));
}
// The world id shapes only the text; End filters by the stage id.
void Self::CompleteStage(const std::string& worldType, int32_t worldId, const std::string& stageType, int32_t stageId,
                         int32_t) {
    End(stageId, MakeEventLog(worldType, worldId, stageType, stageId));
}
void Self::CompleteStage(const std::string& worldType, int32_t worldId, const std::string& stageType, int32_t stageId,
                         const std::string& stateName, int32_t) {
    End(stageId, MakeEventLog(worldType, worldId, stageType, stageId, stateName));
}

}  // namespace Korvane::Core::AnalyticsV2::Handlers
