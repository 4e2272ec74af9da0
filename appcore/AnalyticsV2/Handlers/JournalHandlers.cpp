/*
 * Records analytics calls as JSON: each reporting method puts its arguments into an ordered
 * object, keyed by argument name, and hands it to Record with the operation's name. Record adds
 * the class name and passes the object to the handler's service, or writes a debug line if the
 * service does not take it. Overloads share one operation name, so a reader tells them apart by
 * the keys present. The ad handler alone consults stored state here, a first-show flag that its
 * Show step clears after recording.
 */
#include "appcore/AnalyticsV2/Handlers/JournalHandlers.h"

#include "appcore/AnalyticsV2/DebugLogger.h"
#include "engine/core/PlayerPrefs.h"

namespace Korvane::Core::AnalyticsV2::Handlers {

namespace {
using Json = nlohmann::ordered_json;

// ordered_json keeps the keys in the order written here, where the plain json type would sort
// them. The source goes out as its name, the code as a number.
Json ToJson(const ErrorInfo& e) {
    return Json{{"ErrorFromType", ToString(e.ErrorFromType)}, {"ErrorCode", e.ErrorCode}, {"ErrorStr", e.ErrorStr}};
}

// The keys use the struct's field spelling, with a capital first letter, unlike the argument keys
// around them, so "AdUnitId" inside the info stands apart from the outer "adUnitId".
Json ToJson(const RevenuePaidInfo& i) {
    return Json{{"NetworkName", i.NetworkName},
                {"AdUnitId", i.AdUnitId},
                {"Placement", i.Placement},
                {"NetworkPlacement", i.NetworkPlacement},
                {"Revenue", i.Revenue}};
}

// An absent list is null, a present one an array of {"Name", "Value"} in list order.
template <class TParam>
Json ToJson(const std::vector<TParam>* list) {
    // Null and empty stay distinct: a null pointer gives null, while an empty list gives []
    // because the result starts as an array. A default Json would be null and blur the two.
    if (!list) return nullptr;
    Json out = Json::array();
    for (const auto& p : *list) out.push_back(Json{{"Name", p.Name}, {"Value", p.Value}});
    return out;
}
}  // namespace

// Every record of these handlers ends here. params is taken by value so that it can be moved on to
// Send.
void JournalHandlerBase::Record(const char* operation, nlohmann::ordered_json params) const {
    // For operation "Show" the record name is the class name followed by ".Show". params is moved
    // from after this call, so the code below must not read it.
    if (platform::analytics::Send(_service, _className + "." + operation, std::move(params))) return;
    // A refused record is not kept or retried here, and the caller is not told, since Record
    // returns nothing.
    DebugLogger::Log(_className, operation,
                     std::string("dropped, ") + platform::analytics::ServiceName(_service) + " is not ready");
}

// --- ads ---------------------------------------------------------------------------------
bool JournalAdsEventHandler::IsFirst() const { return engine::PlayerPrefs::GetInt(_firstShowKey, 1) == 1; }
// IsFirst compares the stored integer with 1 and reads a missing key as 1, so an install that has
// never stored the flag counts as first.
void JournalAdsEventHandler::SetIsFirst(bool value) const { engine::PlayerPrefs::SetInt(_firstShowKey, value ? 1 : 0); }

// Serves the steps that carry a single text. argName is the key for that text, which lets Click
// store an ad unit id where the other steps store a placement.
void JournalAdsEventHandler::RecordStep(const char* operation, const char* argName, const std::string& arg) const {
    // The doubled braces make an object with one member, which the index below relies on to add
    // another.
    nlohmann::ordered_json params{{argName, arg}};
    // An empty key means this handler has no first-show flag; the field is then left out instead
    // of being sent as false.
    if (!_firstShowKey.empty()) params["isFirst"] = IsFirst();
    Record(operation, std::move(params));
}

void JournalAdsEventHandler::Load(const std::string& placement) { RecordStep("Load", "placement", placement); }
// Failures go straight to Record, so they carry the error object but no isFirst, whether or not
// the handler has a key.
void JournalAdsEventHandler::FailedToLoad(const std::string& placement, const ErrorInfo& errorInfo) {
    Record("FailedToLoad", {{"placement", placement}, {"errorInfo", ToJson(errorInfo)}});
}
void JournalAdsEventHandler::Loaded(const std::string& placement) { RecordStep("Loaded", "placement", placement); }
void JournalAdsEventHandler::Prompt(const std::string& placement) { RecordStep("Prompt", "placement", placement); }
void JournalAdsEventHandler::Start(const std::string& placement) { RecordStep("Start", "placement", placement); }
void JournalAdsEventHandler::FailedToStart(const std::string& placement, const ErrorInfo& errorInfo) {
    Record("FailedToStart", {{"placement", placement}, {"errorInfo", ToJson(errorInfo)}});
}
void JournalAdsEventHandler::Show(const std::string& placement) {
    // Must come before the flag is cleared, because RecordStep reads it: the first Show is
    // recorded with isFirst true, the second with false.
    RecordStep("Show", "placement", placement);
    // Runs even when the record was dropped, so a first Show that the service refused still uses
    // up the flag. Without a key there is nothing to store.
    if (!_firstShowKey.empty()) SetIsFirst(false);
}
// Leaves the flag alone, so a failed attempt does not count as the first show.
void JournalAdsEventHandler::FailedToShow(const std::string& placement, const ErrorInfo& errorInfo) {
    Record("FailedToShow", {{"placement", placement}, {"errorInfo", ToJson(errorInfo)}});
}
void JournalAdsEventHandler::Complete(const std::string& placement) { RecordStep("Complete", "placement", placement); }
void JournalAdsEventHandler::FailedToComplete(const std::string& placement, const ErrorInfo& errorInfo) {
    Record("FailedToComplete", {{"placement", placement}, {"errorInfo", ToJson(errorInfo)}});
}
// If Show has already run for this ad, the flag is cleared, so a click on the very first ad is
// recorded with isFirst false.
void JournalAdsEventHandler::Click(const std::string& adUnitId) { RecordStep("Click", "adUnitId", adUnitId); }
void JournalAdsEventHandler::RevenuePaid(const std::string& adUnitId, const RevenuePaidInfo& info) {
    // Both the id passed in and the one inside info are recorded as received; they are not
    // compared or merged.
    Record("RevenuePaid", {{"adUnitId", adUnitId}, {"info", ToJson(info)}});
}

// --- stage -------------------------------------------------------------------------------
void JournalStageEventHandler::StartStage(int32_t stageId) { Record("StartStage", {{"stageId", stageId}}); }
// nlohmann reads a braced list as an object only if every entry is a pair that starts with a
// string. An entry of another shape would turn the whole record into an array.
void JournalStageEventHandler::StartStage(int32_t worldId, int32_t stageId) {
    Record("StartStage", {{"worldId", worldId}, {"stageId", stageId}});
}
void JournalStageEventHandler::StartStage(int32_t worldId, int32_t stageId, const std::string& stateName) {
    Record("StartStage", {{"worldId", worldId}, {"stageId", stageId}, {"stateName", stateName}});
}
// The leading text selects this overload: ("x", 5) records stageType and stageId, while (2, 5)
// records worldId and stageId.
void JournalStageEventHandler::StartStage(const std::string& stageType, int32_t stageId) {
    Record("StartStage", {{"stageType", stageType}, {"stageId", stageId}});
}
void JournalStageEventHandler::StartStage(const std::string& worldType, int32_t worldId, const std::string& stageType,
                                          int32_t stageId) {
    Record("StartStage",
           {{"worldType", worldType}, {"worldId", worldId}, {"stageType", stageType}, {"stageId", stageId}});
}
// The fullest form. The shorter ones omit the keys they have no value for and do not write null,
// so a reader must expect them to be absent.
void JournalStageEventHandler::StartStage(const std::string& worldType, int32_t worldId, const std::string& stageType,
                                          int32_t stageId, const std::string& stateName) {
    Record("StartStage", {{"worldType", worldType},
                          {"worldId", worldId},
                          {"stageType", stageType},
                          {"stageId", stageId},
                          {"stateName", stateName}});
}

// Two integers mean something else here than in StartStage and FailStage: CompleteStage(2, 5) is
// stage 2 with score 5, whereas StartStage(2, 5) is world 2, stage 5.
void JournalStageEventHandler::CompleteStage(int32_t stageId, int32_t score) {
    Record("CompleteStage", {{"stageId", stageId}, {"score", score}});
}
// The score comes last in each CompleteStage overload, so a world id in front shifts the stage to
// second place: (2, 5, 300) is world 2, stage 5, score 300.
void JournalStageEventHandler::CompleteStage(int32_t worldId, int32_t stageId, int32_t score) {
    Record("CompleteStage", {{"worldId", worldId}, {"stageId", stageId}, {"score", score}});
}
// The state name sits between the stage and the score, which keeps this apart from the overload
// with three integers.
void JournalStageEventHandler::CompleteStage(int32_t worldId, int32_t stageId, const std::string& stateName,
                                             int32_t score) {
    Record("CompleteStage", {{"worldId", worldId}, {"stageId", stageId}, {"stateName", stateName}, {"score", score}});
}
void JournalStageEventHandler::CompleteStage(const std::string& stageType, int32_t stageId, int32_t score) {
    Record("CompleteStage", {{"stageType", stageType}, {"stageId", stageId}, {"score", score}});
}
void JournalStageEventHandler::CompleteStage(const std::string& worldType, int32_t worldId,
                                             const std::string& stageType, int32_t stageId, int32_t score) {
    Record("CompleteStage", {{"worldType", worldType},
                             {"worldId", worldId},
                             {"stageType", stageType},
                             {"stageId", stageId},
                             {"score", score}});
}
void JournalStageEventHandler::CompleteStage(const std::string& worldType, int32_t worldId,
                                             const std::string& stageType, int32_t stageId,
                                             const std::string& stateName, int32_t score) {
    Record("CompleteStage", {{"worldType", worldType},
                             {"worldId", worldId},
                             {"stageType", stageType},
                             {"stageId", stageId},
                             {"stateName", stateName},
                             {"score", score}});
}

void JournalStageEventHandler::FailStage(int32_t stageId) { Record("FailStage", {{"stageId", stageId}}); }
// Takes its arguments in StartStage's order and has no score, so swapping a CompleteStage call for
// this one means dropping the last argument.
void JournalStageEventHandler::FailStage(int32_t worldId, int32_t stageId) {
    Record("FailStage", {{"worldId", worldId}, {"stageId", stageId}});
}
void JournalStageEventHandler::FailStage(int32_t worldId, int32_t stageId, const std::string& stateName) {
    Record("FailStage", {{"worldId", worldId}, {"stageId", stageId}, {"stateName", stateName}});
}
void JournalStageEventHandler::FailStage(const std::string& stageType, int32_t stageId) {
    Record("FailStage", {{"stageType", stageType}, {"stageId", stageId}});
}
void JournalStageEventHandler::FailStage(const std::string& worldType, int32_t worldId, const std::string& stageType,
                                         int32_t stageId) {
    Record("FailStage",
           {{"worldType", worldType}, {"worldId", worldId}, {"stageType", stageType}, {"stageId", stageId}});
}
// The operation text is written out in each overload, not derived from the method name; all
// overloads of one operation must spell it alike to land under one record name.
void JournalStageEventHandler::FailStage(const std::string& worldType, int32_t worldId, const std::string& stageType,
                                         int32_t stageId, const std::string& stateName) {
    Record("FailStage", {{"worldType", worldType},
                         {"worldId", worldId},
                         {"stageType", stageType},
                         {"stageId", stageId},
                         {"stateName", stateName}});
}

// --- design ------------------------------------------------------------------------------
void JournalDesignEventHandler::SendEvent(const std::string& eventName) {
    Record("SendEvent", {{"eventName", eventName}});
}
// The value is widened to double when stored in the JSON, so 0.1f may print as
// 0.10000000149011612.
void JournalDesignEventHandler::SendEvent(const std::string& eventName, float eventValue) {
    Record("SendEvent", {{"eventName", eventName}, {"eventValue", eventValue}});
}
// The event name is the last text in every overload, so adding a category moves it: ("a") names
// event a, while ("a", "b") is event b in category a.
void JournalDesignEventHandler::SendEvent(const std::string& category, const std::string& eventName) {
    Record("SendEvent", {{"category", category}, {"eventName", eventName}});
}
void JournalDesignEventHandler::SendEvent(const std::string& category, const std::string& eventName, float eventValue) {
    Record("SendEvent", {{"category", category}, {"eventName", eventName}, {"eventValue", eventValue}});
}
// With three texts the first key becomes "mainCategory" instead of "category", so a search by
// category has to look for both.
void JournalDesignEventHandler::SendEvent(const std::string& mainCategory, const std::string& subCategory,
                                          const std::string& eventName) {
    Record("SendEvent", {{"mainCategory", mainCategory}, {"subCategory", subCategory}, {"eventName", eventName}});
}
void JournalDesignEventHandler::SendEvent(const std::string& mainCategory, const std::string& subCategory,
                                          const std::string& eventName, float eventValue) {
    Record("SendEvent", {{"mainCategory", mainCategory},
                         {"subCategory", subCategory},
                         {"eventName", eventName},
                         {"eventValue", eventValue}});
}
// The middle levels are numbered only when there are two; the overloads with one use "subCategory"
// without a number.
void JournalDesignEventHandler::SendEvent(const std::string& mainCategory, const std::string& subCategory1,
                                          const std::string& subCategory2, const std::string& eventName) {
    Record("SendEvent", {{"mainCategory", mainCategory},
                         {"subCategory1", subCategory1},
                         {"subCategory2", subCategory2},
                         {"eventName", eventName}});
}
void JournalDesignEventHandler::SendEvent(const std::string& mainCategory, const std::string& subCategory1,
                                          const std::string& subCategory2, const std::string& eventName,
                                          float eventValue) {
    Record("SendEvent", {{"mainCategory", mainCategory},
                         {"subCategory1", subCategory1},
                         {"subCategory2", subCategory2},
                         {"eventName", eventName},
                         {"eventValue", eventValue}});
}

// --- the rest ----------------------------------------------------------------------------
void JournalFunnelEventHandler::SendFunnelEvent(EFunnelCategory category, EFunnelAction action,
                                                const std::string& eventLog) {
    // The enums are stored as their ToString names, so renumbering the values leaves the records
    // unchanged but renaming them does not. The three parts stay separate fields, so a colon in
    // eventLog needs no care here.
    Record("SendFunnelEvent", {{"category", ToString(category)}, {"action", ToString(action)}, {"eventLog", eventLog}});
}

// The lists are only read during the call and copied into the JSON, so the caller keeps ownership
// and may pass null for those it does not use.
void JournalCustomEventHandler::SendCustomEvent(const std::string& eventName,
                                                const CustomEventStringParams* stringParams,
                                                const CustomEventLongParams* longParams,
                                                const CustomEventDoubleParams* doubleParams) {
    // All keys are present even for null lists. An event with one long parameter and no other
    // lists has null under "stringParams" and "doubleParams" and a one-element array under
    // "longParams".
    Record("SendCustomEvent", {{"eventName", eventName},
                               {"stringParams", ToJson(stringParams)},
                               {"longParams", ToJson(longParams)},
                               {"doubleParams", ToJson(doubleParams)}});
}

// The amount is recorded as passed, with no sign or range check.
void JournalResourceEventHandler::Source(const std::string& currency, int32_t amount, const std::string& placement,
                                         const std::string& itemId) {
    Record("Source", {{"currency", currency}, {"amount", amount}, {"placement", placement}, {"itemId", itemId}});
}
// The direction lies in the operation name alone: a Source of 50 and a Sink of 50 both carry
// amount 50, so summing amounts needs the name as well.
void JournalResourceEventHandler::Sink(const std::string& currency, int32_t amount, const std::string& placement,
                                       const std::string& itemId) {
    Record("Sink", {{"currency", currency}, {"amount", amount}, {"placement", placement}, {"itemId", itemId}});
}

// "Send" is a generic operation name; the class name that Record puts in front is what sets these
// records apart.
void JournalMobileNotificationEventHandler::Send(const std::string& action, const std::string& placement) {
    Record("Send", {{"action", action}, {"placement", placement}});
}

}  // namespace Korvane::Core::AnalyticsV2::Handlers
