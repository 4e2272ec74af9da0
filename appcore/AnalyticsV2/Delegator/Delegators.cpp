/*
 * Passes each analytics report on to the handlers of the services that take it. A report method
 * wraps its arguments in a lambda that calls the handler method of the same shape, and gives it to
 * Dispatch with a text naming the report. The TryAdd methods build the handler for one service and
 * give it to Add. Ads reports are written once, in AdsEventDelegator, while the delegators for the
 * ad kinds choose their handlers here. The lambdas capture arguments by reference, so they must
 * not be kept beyond the call.
 */
#include "appcore/AnalyticsV2/Delegator/Delegators.h"

#include "appcore/AnalyticsV2/AnalyticsSender.h"
#include "appcore/AnalyticsV2/Handlers/AdsEventHandlers_Adjust.h"
#include "appcore/AnalyticsV2/Handlers/AdsEventHandlers_Firebase.h"
#include "appcore/AnalyticsV2/Handlers/BannerEventHandler_ByteBrew.h"
#include "appcore/AnalyticsV2/Handlers/BannerEventHandler_GameAnalytics.h"
#include "appcore/AnalyticsV2/Handlers/CustomEventHandler_ByteBrew.h"
#include "appcore/AnalyticsV2/Handlers/CustomEventHandler_Firebase.h"
#include "appcore/AnalyticsV2/Handlers/DesignEventHandler_ByteBrew.h"
#include "appcore/AnalyticsV2/Handlers/DesignEventHandler_GameAnalytics.h"
#include "appcore/AnalyticsV2/Handlers/FunnelEventHandler_ByteBrew.h"
#include "appcore/AnalyticsV2/Handlers/FunnelEventHandler_GameAnalytics.h"
#include "appcore/AnalyticsV2/Handlers/InterstitialEventHandler_ByteBrew.h"
#include "appcore/AnalyticsV2/Handlers/InterstitialEventHandler_GameAnalytics.h"
#include "appcore/AnalyticsV2/Handlers/MobileNotificationEventHandler_Firebase.h"
#include "appcore/AnalyticsV2/Handlers/NativeAdEventHandler_GameAnalytics.h"
#include "appcore/AnalyticsV2/Handlers/ResourceEventHandler_ByteBrew.h"
#include "appcore/AnalyticsV2/Handlers/ResourceEventHandler_Firebase.h"
#include "appcore/AnalyticsV2/Handlers/ResourceEventHandler_GameAnalytics.h"
#include "appcore/AnalyticsV2/Handlers/RewardedEventHandler_ByteBrew.h"
#include "appcore/AnalyticsV2/Handlers/RewardedEventHandler_GameAnalytics.h"
#include "appcore/AnalyticsV2/Handlers/StageEventHandler_Adjust.h"
#include "appcore/AnalyticsV2/Handlers/StageEventHandler_ByteBrew.h"
#include "appcore/AnalyticsV2/Handlers/StageEventHandler_Firebase.h"
#include "appcore/AnalyticsV2/Handlers/StageEventHandler_Funnel.h"
#include "appcore/AnalyticsV2/Handlers/StageEventHandler_GameAnalytics.h"

namespace Korvane::Core::AnalyticsV2::Delegator {

using namespace Handlers;

// --- ads ---------------------------------------------------------------------------------
void AdsEventDelegator::Prompt(const std::string& placement) {
    // The text repeats the method name by hand, so renaming a report means changing both.
    // Overloads of one report share the same text.
    Dispatch("Prompt", [&](IAdsEventHandler& h) { h.Prompt(placement); });
}
void AdsEventDelegator::Load(const std::string& placement) {
    Dispatch("Load", [&](IAdsEventHandler& h) { h.Load(placement); });
}
void AdsEventDelegator::FailedToLoad(const std::string& placement, const ErrorInfo& errorInfo) {
    Dispatch("FailedToLoad", [&](IAdsEventHandler& h) { h.FailedToLoad(placement, errorInfo); });
}
// Packs the loose values into an ErrorInfo and goes through the overload above, so both forms
// reach handlers the same way. FailedToLoad("shop", MaxSdk, 5, "none") arrives as placement "shop"
// with the record {MaxSdk, 5, "none"}.
void AdsEventDelegator::FailedToLoad(const std::string& placement, EErrorFromType fromType, int32_t errorCode,
                                     const std::string& errorStr) {
    // Two arguments select the ErrorInfo overload, so this does not call itself.
    FailedToLoad(placement, ErrorInfo(fromType, errorCode, errorStr));
}
void AdsEventDelegator::Loaded(const std::string& placement) {
    Dispatch("Loaded", [&](IAdsEventHandler& h) { h.Loaded(placement); });
}
void AdsEventDelegator::Start(const std::string& placement) {
    Dispatch("Start", [&](IAdsEventHandler& h) { h.Start(placement); });
}
void AdsEventDelegator::FailedToStart(const std::string& placement, const ErrorInfo& errorInfo) {
    Dispatch("FailedToStart", [&](IAdsEventHandler& h) { h.FailedToStart(placement, errorInfo); });
}
// This form takes no error text, unlike its load, show and complete counterparts, so handlers
// receive an empty ErrorStr. Use the ErrorInfo overload when there is a text to report.
void AdsEventDelegator::FailedToStart(const std::string& placement, EErrorFromType fromType, int32_t errorCode) {
    FailedToStart(placement, ErrorInfo(fromType, errorCode, ""));
}
void AdsEventDelegator::Show(const std::string& placement) {
    Dispatch("Show", [&](IAdsEventHandler& h) { h.Show(placement); });
}
void AdsEventDelegator::FailedToShow(const std::string& placement, const ErrorInfo& errorInfo) {
    Dispatch("FailedToShow", [&](IAdsEventHandler& h) { h.FailedToShow(placement, errorInfo); });
}
// Converted to an ErrorInfo like the load failure; a change to the dispatch belongs in the record
// overload only.
void AdsEventDelegator::FailedToShow(const std::string& placement, EErrorFromType fromType, int32_t errorCode,
                                     const std::string& errorStr) {
    FailedToShow(placement, ErrorInfo(fromType, errorCode, errorStr));
}
void AdsEventDelegator::Complete(const std::string& placement) {
    Dispatch("Complete", [&](IAdsEventHandler& h) { h.Complete(placement); });
}
void AdsEventDelegator::FailedToComplete(const std::string& placement, const ErrorInfo& errorInfo) {
    Dispatch("FailedToComplete", [&](IAdsEventHandler& h) { h.FailedToComplete(placement, errorInfo); });
}
// Same conversion again: the handler interface is called with the record form alone, so handlers
// need no version with loose values.
void AdsEventDelegator::FailedToComplete(const std::string& placement, EErrorFromType fromType, int32_t errorCode,
                                         const std::string& errorStr) {
    FailedToComplete(placement, ErrorInfo(fromType, errorCode, errorStr));
}
// Takes an ad unit id where the reports above take a placement. Both are strings, so the compiler
// will not notice a mix-up.
void AdsEventDelegator::Click(const std::string& adUnitId) {
    Dispatch("Click", [&](IAdsEventHandler& h) { h.Click(adUnitId); });
}
// The ad unit id is passed both on its own and inside info. The two are not compared here, so the
// caller must keep them in step.
void AdsEventDelegator::RevenuePaid(const std::string& adUnitId, const RevenuePaidInfo& info) {
    Dispatch("RevenuePaid", [&](IAdsEventHandler& h) { h.RevenuePaid(adUnitId, info); });
}
// Ownership of the new handler moves to Add. There is no check for one added earlier, so a second
// call hands over a second handler; the same goes for the TryAdd methods below.
void InterstitialEventDelegator::TryAddGameAnalyticsHandler() {
    Add(std::make_unique<InterstitialEventHandler_GameAnalytics>());
}
void InterstitialEventDelegator::TryAddFirebaseHandler() {
    Add(std::make_unique<InterstitialEventHandler_Firebase>());
}
void InterstitialEventDelegator::TryAddAdjust() {
    Add(std::make_unique<InterstitialEventHandler_Adjust>());
}
void InterstitialEventDelegator::TryAddByteBrew() {
    Add(std::make_unique<InterstitialEventHandler_ByteBrew>());
}

// The rewarded handlers are separate types from the interstitial ones, so a change to how one ad
// kind is reported to a service need not touch the other.
void RewardedEventDelegator::TryAddGameAnalyticsHandler() {
    Add(std::make_unique<RewardedEventHandler_GameAnalytics>());
}
void RewardedEventDelegator::TryAddFirebaseHandler() {
    Add(std::make_unique<RewardedEventHandler_Firebase>());
}
void RewardedEventDelegator::TryAddAdjust() {
    Add(std::make_unique<RewardedEventHandler_Adjust>());
}
void RewardedEventDelegator::TryAddByteBrew() {
    Add(std::make_unique<RewardedEventHandler_ByteBrew>());
}

// Banners have the same four services as interstitial and rewarded ads; a service added for one ad
// kind must be added for the others separately.
void BannerEventDelegator::TryAddGameAnalyticsHandler() {
    Add(std::make_unique<BannerEventHandler_GameAnalytics>());
}
void BannerEventDelegator::TryAddFirebaseHandler() {
    Add(std::make_unique<BannerEventHandler_Firebase>());
}
void BannerEventDelegator::TryAddAdjust() {
    Add(std::make_unique<BannerEventHandler_Adjust>());
}
void BannerEventDelegator::TryAddByteBrew() {
    Add(std::make_unique<BannerEventHandler_ByteBrew>());
}

// Native ads get handlers for GameAnalytics and Firebase here, and none for Adjust or ByteBrew.
void NativeAdEventDelegator::TryAddGameAnalyticsHandler() {
    Add(std::make_unique<NativeAdEventHandler_GameAnalytics>());
}
void NativeAdEventDelegator::TryAddFirebaseHandler() {
    Add(std::make_unique<NativeAdEventHandler_Firebase>());
}

// --- stage -------------------------------------------------------------------------------
void StageEventDelegator::StartStage(int32_t stageId) {
    Dispatch("StartStage", [&](IStageEventHandler& h) { h.StartStage(stageId); });
}
// The world comes first: StartStage(2, 7) is stage 7 of world 2. Swapped numbers would still
// compile.
void StageEventDelegator::StartStage(int32_t worldId, int32_t stageId) {
    Dispatch("StartStage", [&](IStageEventHandler& h) { h.StartStage(worldId, stageId); });
}
void StageEventDelegator::StartStage(int32_t worldId, int32_t stageId, const std::string& stateName) {
    Dispatch("StartStage", [&](IStageEventHandler& h) { h.StartStage(worldId, stageId, stateName); });
}
// A leading text followed by one number is the stage type, not the world type: StartStage("hard",
// 7) names stage 7 of type "hard", without a world.
void StageEventDelegator::StartStage(const std::string& stageType, int32_t stageId) {
    Dispatch("StartStage", [&](IStageEventHandler& h) { h.StartStage(stageType, stageId); });
}
// Types and ids come in pairs, world before stage: ("main", 2, "hard", 7).
void StageEventDelegator::StartStage(const std::string& worldType, int32_t worldId, const std::string& stageType,
                                     int32_t stageId) {
    Dispatch("StartStage", [&](IStageEventHandler& h) { h.StartStage(worldType, worldId, stageType, stageId); });
}
void StageEventDelegator::StartStage(const std::string& worldType, int32_t worldId, const std::string& stageType,
                                     int32_t stageId, const std::string& stateName) {
    Dispatch("StartStage",
             [&](IStageEventHandler& h) { h.StartStage(worldType, worldId, stageType, stageId, stateName); });
}
// Two numbers mean something else here than in StartStage: CompleteStage(7, 1200) is stage 7 with
// score 1200, while StartStage(7, 1200) would be stage 1200 of world 7.
void StageEventDelegator::CompleteStage(int32_t stageId, int32_t score) {
    Dispatch("CompleteStage", [&](IStageEventHandler& h) { h.CompleteStage(stageId, score); });
}
// Adding a world takes a third number, and the score stays last: (2, 7, 1200) is world 2, stage 7,
// score 1200.
void StageEventDelegator::CompleteStage(int32_t worldId, int32_t stageId, int32_t score) {
    Dispatch("CompleteStage", [&](IStageEventHandler& h) { h.CompleteStage(worldId, stageId, score); });
}
// The state name goes between the stage and the score, so the score is the last argument in this
// overload as well.
void StageEventDelegator::CompleteStage(int32_t worldId, int32_t stageId, const std::string& stateName, int32_t score) {
    Dispatch("CompleteStage", [&](IStageEventHandler& h) { h.CompleteStage(worldId, stageId, stateName, score); });
}
// The second number is the score, not a stage under a world: ("hard", 7, 1200) is stage 7 of type
// "hard" with score 1200.
void StageEventDelegator::CompleteStage(const std::string& stageType, int32_t stageId, int32_t score) {
    Dispatch("CompleteStage", [&](IStageEventHandler& h) { h.CompleteStage(stageType, stageId, score); });
}
void StageEventDelegator::CompleteStage(const std::string& worldType, int32_t worldId, const std::string& stageType,
                                        int32_t stageId, int32_t score) {
    Dispatch("CompleteStage",
             [&](IStageEventHandler& h) { h.CompleteStage(worldType, worldId, stageType, stageId, score); });
}
// The fullest form; its only difference from the overload above is the state name before the
// score.
void StageEventDelegator::CompleteStage(const std::string& worldType, int32_t worldId, const std::string& stageType,
                                        int32_t stageId, const std::string& stateName, int32_t score) {
    Dispatch("CompleteStage",
             [&](IStageEventHandler& h) { h.CompleteStage(worldType, worldId, stageType, stageId, stateName, score); });
}
// A failure carries no score, so these overloads follow the argument order of StartStage and not
// that of CompleteStage.
void StageEventDelegator::FailStage(int32_t stageId) {
    Dispatch("FailStage", [&](IStageEventHandler& h) { h.FailStage(stageId); });
}
// Two numbers are world and stage again. A caller that copies the arguments of CompleteStage(7,
// 1200) would report stage 1200 of world 7.
void StageEventDelegator::FailStage(int32_t worldId, int32_t stageId) {
    Dispatch("FailStage", [&](IStageEventHandler& h) { h.FailStage(worldId, stageId); });
}
void StageEventDelegator::FailStage(int32_t worldId, int32_t stageId, const std::string& stateName) {
    Dispatch("FailStage", [&](IStageEventHandler& h) { h.FailStage(worldId, stageId, stateName); });
}
void StageEventDelegator::FailStage(const std::string& stageType, int32_t stageId) {
    Dispatch("FailStage", [&](IStageEventHandler& h) { h.FailStage(stageType, stageId); });
}
// Both types are required together; to report a stage type without a world, use the shorter
// overload above.
void StageEventDelegator::FailStage(const std::string& worldType, int32_t worldId, const std::string& stageType,
                                    int32_t stageId) {
    Dispatch("FailStage", [&](IStageEventHandler& h) { h.FailStage(worldType, worldId, stageType, stageId); });
}
void StageEventDelegator::FailStage(const std::string& worldType, int32_t worldId, const std::string& stageType,
                                    int32_t stageId, const std::string& stateName) {
    Dispatch("FailStage",
             [&](IStageEventHandler& h) { h.FailStage(worldType, worldId, stageType, stageId, stateName); });
}
void StageEventDelegator::TryAddGameAnalyticsHandler() {
    Add(std::make_unique<StageEventHandler_GameAnalytics>());
}
void StageEventDelegator::TryAddFirebaseHandler() {
    Add(std::make_unique<StageEventHandler_Firebase>());
}
void StageEventDelegator::TryAddAdjust() {
    Add(std::make_unique<StageEventHandler_Adjust>());
}

void StageEventDelegator::TryAddFunnel() {
    // Settings() does not call Init, so this can run while the facade is still being set up.
    const AnalyticsV2Settings* settings = AnalyticsSender::Settings();
    // Only loaded settings that switch the funnel off stop it; null settings do not. The switch is
    // read at this moment, so settings that load later neither add nor remove the handler.
    if (settings && !settings->UseStageAutoFunnel) return;
    // The stage funnel reports through GameAnalytics; without the settings asset it runs on the
    // defaults.
    Add(std::make_unique<StageEventHandler_Funnel>());
}
void StageEventDelegator::TryAddByteBrew() {
    Add(std::make_unique<StageEventHandler_ByteBrew>());
}

// --- design ------------------------------------------------------------------------------
void DesignEventDelegator::SendEvent(const std::string& eventName) {
    Dispatch("SendEvent", [&](IDesignEventHandler& h) { h.SendEvent(eventName); });
}
void DesignEventDelegator::SendEvent(const std::string& eventName, float eventValue) {
    Dispatch("SendEvent", [&](IDesignEventHandler& h) { h.SendEvent(eventName, eventValue); });
}
// The event name is the last text and the categories come before it: ("shop", "open") is event
// "open" in category "shop". The parts are passed separately, and no separator is put between them
// here.
void DesignEventDelegator::SendEvent(const std::string& category, const std::string& eventName) {
    Dispatch("SendEvent", [&](IDesignEventHandler& h) { h.SendEvent(category, eventName); });
}
// The value is a float, which holds whole numbers exactly only up to 16777216; 16777217 would
// arrive as 16777216.
void DesignEventDelegator::SendEvent(const std::string& category, const std::string& eventName, float eventValue) {
    Dispatch("SendEvent", [&](IDesignEventHandler& h) { h.SendEvent(category, eventName, eventValue); });
}
// The number of texts decides their meaning: the middle one is a subcategory here, while in the
// two-text form the second is already the event name.
void DesignEventDelegator::SendEvent(const std::string& mainCategory, const std::string& subCategory,
                                     const std::string& eventName) {
    Dispatch("SendEvent", [&](IDesignEventHandler& h) { h.SendEvent(mainCategory, subCategory, eventName); });
}
void DesignEventDelegator::SendEvent(const std::string& mainCategory, const std::string& subCategory,
                                     const std::string& eventName, float eventValue) {
    Dispatch("SendEvent",
             [&](IDesignEventHandler& h) { h.SendEvent(mainCategory, subCategory, eventName, eventValue); });
}
// Four texts are the deepest form offered: a main category, two subcategories and the event name.
// Anything deeper must be folded into one of them by the caller.
void DesignEventDelegator::SendEvent(const std::string& mainCategory, const std::string& subCategory1,
                                     const std::string& subCategory2, const std::string& eventName) {
    Dispatch("SendEvent",
             [&](IDesignEventHandler& h) { h.SendEvent(mainCategory, subCategory1, subCategory2, eventName); });
}
void DesignEventDelegator::SendEvent(const std::string& mainCategory, const std::string& subCategory1,
                                     const std::string& subCategory2, const std::string& eventName, float eventValue) {
    Dispatch("SendEvent", [&](IDesignEventHandler& h) {
        h.SendEvent(mainCategory, subCategory1, subCategory2, eventName, eventValue);
    });
}
// Design events have handlers for GameAnalytics and ByteBrew here; Firebase gets its free-form
// events through CustomEventDelegator.
void DesignEventDelegator::TryAddGameAnalyticsHandler() {
    Add(std::make_unique<DesignEventHandler_GameAnalytics>());
}
void DesignEventDelegator::TryAddByteBrew() {
    Add(std::make_unique<DesignEventHandler_ByteBrew>());
}

// --- funnel, custom, resource, notification -----------------------------------------------
void FunnelEventDelegator::SendFunnelEvent(EFunnelCategory category, EFunnelAction action,
                                           const std::string& eventLog) {
    // Category and action travel as enums, so a handler that needs text must convert them, for
    // which Handlers::ToString exists.
    Dispatch("SendFunnelEvent", [&](IFunnelEventHandler& h) { h.SendFunnelEvent(category, action, eventLog); });
}
void FunnelEventDelegator::TryAddGameAnalyticsHandler() {
    Add(std::make_unique<FunnelEventHandler_GameAnalytics>());
}
void FunnelEventDelegator::TryAddByteBrew() {
    Add(std::make_unique<FunnelEventHandler_ByteBrew>());
}

// The three lists are passed on as pointers, null included, so each handler has to accept a
// missing list. They are neither copied nor owned here and must stay valid for the whole call.
// User properties are not added at this level.
void CustomEventDelegator::Send(const std::string& eventName, const CustomEventStringParams* stringParams,
                                const CustomEventLongParams* longParams, const CustomEventDoubleParams* doubleParams) {
    // The handler method is called SendCustomEvent, but the text follows the delegator's own name,
    // Send.
    Dispatch("Send",
             [&](ICustomEventHandler& h) { h.SendCustomEvent(eventName, stringParams, longParams, doubleParams); });
}
void CustomEventDelegator::TryAddFirebaseHandler() {
    Add(std::make_unique<CustomEventHandler_Firebase>());
}
void CustomEventDelegator::TryAddByteBrew() {
    Add(std::make_unique<CustomEventHandler_ByteBrew>());
}

// The amount goes on unchanged, without a check for zero or a negative number. Source and Sink are
// told apart by the handler method called, not by sign: 50 reaches the handler as 50 in both.
void ResourceEventDelegator::Source(const std::string& currency, int32_t amount, const std::string& placement,
                                    const std::string& itemId) {
    Dispatch("Source", [&](IResourceEventHandler& h) { h.Source(currency, amount, placement, itemId); });
}
// Currency, placement and item id are all strings, so the order matters and the compiler cannot
// catch a swap; it is the same as in Source.
void ResourceEventDelegator::Sink(const std::string& currency, int32_t amount, const std::string& placement,
                                  const std::string& itemId) {
    Dispatch("Sink", [&](IResourceEventHandler& h) { h.Sink(currency, amount, placement, itemId); });
}
// Resource events have three services here, without Adjust.
void ResourceEventDelegator::TryAddGameAnalyticsHandler() {
    Add(std::make_unique<ResourceEventHandler_GameAnalytics>());
}
void ResourceEventDelegator::TryAddFirebaseHandler() {
    Add(std::make_unique<ResourceEventHandler_Firebase>());
}
void ResourceEventDelegator::TryAddByteBrew() {
    Add(std::make_unique<ResourceEventHandler_ByteBrew>());
}

// Both arguments are plain texts and neither is checked, so empty ones are passed on too. The
// action comes first, unlike the ads reports, which start with the placement.
void MobileNotificationEventDelegate::Send(const std::string& action, const std::string& placement) {
    Dispatch("Send", [&](IMobileNotificationEventHandler& h) { h.Send(action, placement); });
}
// Firebase is the one service given a notification handler here, so a second service needs its own
// handler type and TryAdd method.
void MobileNotificationEventDelegate::TryAddFirebaseHandler() {
    Add(std::make_unique<MobileNotificationEventHandler_Firebase>());
}

}  // namespace Korvane::Core::AnalyticsV2::Delegator
