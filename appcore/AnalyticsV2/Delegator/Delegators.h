/*
 * Gives callers one typed reporting surface per event kind. Each class picks the handler interface
 * as its base's template argument, adds report methods in that kind's own terms, and chooses its
 * services by overriding TryAdd hooks. Init on the base runs those hooks and fills a handler list,
 * which owns the handlers until Release. The base's Dispatch walks that list, so it does nothing
 * before Init or after Release; nothing is queued for later. A hook that is not overridden stays
 * empty, which is how a kind leaves a service out.
 */
#pragma once
// The delegators of the analytics facade, one per event kind. Which services take a kind, in
// list order:
//   stage           GameAnalytics, Firebase, Adjust, stage funnel (when the settings ask for it), ByteBrew
//   interstitial    GameAnalytics, Firebase, Adjust, ByteBrew
//   rewarded video  GameAnalytics, Firebase, Adjust, ByteBrew
//   banner          GameAnalytics, Firebase, Adjust, ByteBrew
//   native ad       GameAnalytics, Firebase
//   resource        GameAnalytics, Firebase, ByteBrew
//   funnel          GameAnalytics, ByteBrew
//   custom          Firebase, ByteBrew
//   design          GameAnalytics, ByteBrew
//   notification    Firebase

#include <cstdint>
#include <string>

#include "appcore/AnalyticsV2/AnalyticsTypes.h"
#include "appcore/AnalyticsV2/Delegator/EventDelegator.h"
#include "appcore/AnalyticsV2/Handlers/EventHandlers.h"

namespace Korvane::Core::AnalyticsV2::Delegator {

// Holds the report methods that the four ad kinds share, and overrides no hook itself. Initialised
// as this plain class it would get an empty list, so the subclass decides who hears about an ad.
// The methods are virtual, unlike those of the other delegators, so an ad kind can replace a
// single step.
class AdsEventDelegator : public EventDelegator<Handlers::IAdsEventHandler> {
public:
    virtual void Prompt(const std::string& placement);
    virtual void Load(const std::string& placement);
    virtual void FailedToLoad(const std::string& placement, const ErrorInfo& errorInfo);
    // The overload for callers that hold the error as loose values instead of an ErrorInfo. A
    // subclass that overrides just one FailedToLoad hides the other for calls made through the
    // subclass type, unless it adds a using declaration. The default text is chosen by the static
    // type of the call, so an override should repeat the same default.
    virtual void FailedToLoad(const std::string& placement, EErrorFromType fromType, int32_t errorCode,
                              const std::string& errorStr = "");
    virtual void Loaded(const std::string& placement);
    virtual void Start(const std::string& placement);
    virtual void FailedToStart(const std::string& placement, const ErrorInfo& errorInfo);
    // Unlike the loose-value forms of the other failures, this one takes no error text; a caller
    // that has a text to report needs the ErrorInfo form.
    virtual void FailedToStart(const std::string& placement, EErrorFromType fromType, int32_t errorCode);
    virtual void Show(const std::string& placement);
    virtual void FailedToShow(const std::string& placement, const ErrorInfo& errorInfo);
    virtual void FailedToShow(const std::string& placement, EErrorFromType fromType, int32_t errorCode,
                              const std::string& errorStr = "");
    virtual void Complete(const std::string& placement);
    virtual void FailedToComplete(const std::string& placement, const ErrorInfo& errorInfo);
    virtual void FailedToComplete(const std::string& placement, EErrorFromType fromType, int32_t errorCode,
                                  const std::string& errorStr = "");
    // Clicks and payments are keyed by ad unit id, whereas the steps above are keyed by placement.
    // Both are plain strings, so the compiler does not notice a mix-up.
    virtual void Click(const std::string& adUnitId);
    virtual void RevenuePaid(const std::string& adUnitId, const RevenuePaidInfo& info);
};

class InterstitialEventDelegator : public AdsEventDelegator {
protected:
    // The order of these declarations has no effect: Init calls the hooks in the base's fixed
    // order, which puts ByteBrew last.
    void TryAddGameAnalyticsHandler() override;
    void TryAddFirebaseHandler() override;
    void TryAddAdjust() override;
    void TryAddByteBrew() override;
};

class RewardedEventDelegator : public AdsEventDelegator {
protected:
    void TryAddGameAnalyticsHandler() override;
    void TryAddFirebaseHandler() override;
    void TryAddAdjust() override;
    void TryAddByteBrew() override;
};

class BannerEventDelegator : public AdsEventDelegator {
protected:
    void TryAddGameAnalyticsHandler() override;
    void TryAddFirebaseHandler() override;
    void TryAddAdjust() override;
    void TryAddByteBrew() override;
};

// Leaves the Adjust and ByteBrew hooks empty, so a native ad's impressions and RevenuePaid never
// reach those two services through this delegator, although the methods can be called as for any
// other ad.
class NativeAdEventDelegator : public AdsEventDelegator {
protected:
    void TryAddGameAnalyticsHandler() override;
    void TryAddFirebaseHandler() override;
};

class StageEventDelegator : public EventDelegator<Handlers::IStageEventHandler> {
public:
    // The overloads differ only in how precisely they place the stage, and argument types pick
    // between them. StartStage(7) names stage 7, StartStage(3, 7) names stage 7 of world 3, and a
    // leading string selects the forms that carry a stage or world type.
    void StartStage(int32_t stageId);
    void StartStage(int32_t worldId, int32_t stageId);
    void StartStage(int32_t worldId, int32_t stageId, const std::string& stateName);
    void StartStage(const std::string& stageType, int32_t stageId);
    void StartStage(const std::string& worldType, int32_t worldId, const std::string& stageType, int32_t stageId);
    void StartStage(const std::string& worldType, int32_t worldId, const std::string& stageType, int32_t stageId,
                    const std::string& stateName);

    // The last integer is the score in every CompleteStage form. The same two numbers therefore
    // mean different things here and in the other groups: CompleteStage(3, 700) is stage 3 with
    // score 700, while StartStage(3, 700) and FailStage(3, 700) are world 3, stage 700. Forgetting
    // the score still compiles when a world id is passed.
    void CompleteStage(int32_t stageId, int32_t score);
    void CompleteStage(int32_t worldId, int32_t stageId, int32_t score);
    void CompleteStage(int32_t worldId, int32_t stageId, const std::string& stateName, int32_t score);
    void CompleteStage(const std::string& stageType, int32_t stageId, int32_t score);
    void CompleteStage(const std::string& worldType, int32_t worldId, const std::string& stageType, int32_t stageId,
                       int32_t score);
    void CompleteStage(const std::string& worldType, int32_t worldId, const std::string& stageType, int32_t stageId,
                       const std::string& stateName, int32_t score);

    // Takes the same argument shapes as StartStage and has no score, so a started stage can be
    // failed with the very arguments it was started with.
    void FailStage(int32_t stageId);
    void FailStage(int32_t worldId, int32_t stageId);
    void FailStage(int32_t worldId, int32_t stageId, const std::string& stateName);
    void FailStage(const std::string& stageType, int32_t stageId);
    void FailStage(const std::string& worldType, int32_t worldId, const std::string& stageType, int32_t stageId);
    void FailStage(const std::string& worldType, int32_t worldId, const std::string& stageType, int32_t stageId,
                   const std::string& stateName);

protected:
    void TryAddGameAnalyticsHandler() override;
    void TryAddFirebaseHandler() override;
    void TryAddAdjust() override;
    // Only when the settings ask for the stage funnel; without a settings asset the default
    // (on) applies.
    void TryAddFunnel() override;
    void TryAddByteBrew() override;
};

// The event name is the last string in each overload, with zero to three category levels before
// it, broadest first. Adding a string therefore shifts the roles: in SendEvent("A", "B") the event
// is B under category A, and in SendEvent("A", "B", "C") B becomes the subcategory and C the
// event.
class DesignEventDelegator : public EventDelegator<Handlers::IDesignEventHandler> {
public:
    void SendEvent(const std::string& eventName);
    // A trailing number selects the valued form, and an integer converts to float, so
    // SendEvent("A", 3) reports 3.0. Large integers can lose precision, as a float holds whole
    // numbers exactly only up to 16777216.
    void SendEvent(const std::string& eventName, float eventValue);
    void SendEvent(const std::string& category, const std::string& eventName);
    void SendEvent(const std::string& category, const std::string& eventName, float eventValue);
    void SendEvent(const std::string& mainCategory, const std::string& subCategory, const std::string& eventName);
    void SendEvent(const std::string& mainCategory, const std::string& subCategory, const std::string& eventName,
                   float eventValue);
    void SendEvent(const std::string& mainCategory, const std::string& subCategory1, const std::string& subCategory2,
                   const std::string& eventName);
    void SendEvent(const std::string& mainCategory, const std::string& subCategory1, const std::string& subCategory2,
                   const std::string& eventName, float eventValue);

protected:
    void TryAddGameAnalyticsHandler() override;
    void TryAddByteBrew() override;
};

// Funnel steps reported directly by the caller. The base's TryAddFunnel hook is not overridden
// here; StageEventDelegator is the one that uses it.
class FunnelEventDelegator : public EventDelegator<Handlers::IFunnelEventHandler> {
public:
    void SendFunnelEvent(Handlers::EFunnelCategory category, Handlers::EFunnelAction action,
                         const std::string& eventLog);

protected:
    void TryAddGameAnalyticsHandler() override;
    void TryAddByteBrew() override;
};

// The three parameter lists stay apart by value type, and are passed as plain pointers that the
// caller keeps owning. To send only long values, pass nullptr for the strings: Send(name, nullptr,
// &longs).
class CustomEventDelegator : public EventDelegator<Handlers::ICustomEventHandler> {
public:
    // Each list is optional (null = absent).
    void Send(const std::string& eventName, const CustomEventStringParams* stringParams = nullptr,
              const CustomEventLongParams* longParams = nullptr, const CustomEventDoubleParams* doubleParams = nullptr);

protected:
    void TryAddFirebaseHandler() override;
    void TryAddByteBrew() override;
};

// Source and Sink take identical arguments, so the direction of the change lies in the method
// called and not in a sign on the amount.
class ResourceEventDelegator : public EventDelegator<Handlers::IResourceEventHandler> {
public:
    void Source(const std::string& currency, int32_t amount, const std::string& placement, const std::string& itemId);
    void Sink(const std::string& currency, int32_t amount, const std::string& placement, const std::string& itemId);

protected:
    void TryAddGameAnalyticsHandler() override;
    void TryAddFirebaseHandler() override;
    void TryAddByteBrew() override;
};

// Has a single hook, so its list holds just what TryAddFirebaseHandler adds, and may be empty.
class MobileNotificationEventDelegate : public EventDelegator<Handlers::IMobileNotificationEventHandler> {
public:
    void Send(const std::string& action, const std::string& placement);

protected:
    void TryAddFirebaseHandler() override;
};

}  // namespace Korvane::Core::AnalyticsV2::Delegator
