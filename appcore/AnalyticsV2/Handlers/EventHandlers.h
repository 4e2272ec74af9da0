/*
 * Declares the calls through which ad, stage, design, funnel, custom, resource and notification
 * events reach a service. The common base adds only a virtual destructor, so handlers of different
 * kinds can be held through one pointer type. Data comes in as arguments and the calls return
 * nothing, so a caller cannot learn from them whether an event was sent. The event methods are
 * pure virtual: a method added to an interface must be implemented in each of its concrete
 * handlers before they can be created again.
 */
#pragma once
// What a delegator hands to each analytics service. One interface per event kind; each service
// that takes a kind has one handler implementing it. A handler never throws to its delegator
// and drops, rather than queues, what its service cannot take yet.

#include <cstdint>
#include <string>

#include "appcore/AnalyticsV2/AnalyticsTypes.h"

namespace Korvane::Core::AnalyticsV2::Handlers {

class IEventHandler {
public:
    // Virtual so that deleting a handler through a base pointer runs the derived destructor.
    virtual ~IEventHandler() = default;
};

// The steps of an ad, where load, start, show and complete each have a failure twin. A handler may
// leave a step empty when its service has no use for it, as the GameAnalytics banner handler does
// with Load and Prompt.
class IAdsEventHandler : public IEventHandler {
public:
    virtual void Load(const std::string& placement) = 0;
    virtual void FailedToLoad(const std::string& placement, const ErrorInfo& errorInfo) = 0;
    virtual void Loaded(const std::string& placement) = 0;
    virtual void Prompt(const std::string& placement) = 0;
    virtual void Start(const std::string& placement) = 0;
    virtual void FailedToStart(const std::string& placement, const ErrorInfo& errorInfo) = 0;
    // The Firebase handlers clear their stored first-show flag after this step, so calling it
    // early would make the remaining steps of a first ad report as not first.
    virtual void Show(const std::string& placement) = 0;
    virtual void FailedToShow(const std::string& placement, const ErrorInfo& errorInfo) = 0;
    virtual void Complete(const std::string& placement) = 0;
    virtual void FailedToComplete(const std::string& placement, const ErrorInfo& errorInfo) = 0;
    // From here on the string is an ad unit id, not a placement. Handlers mask it in their debug
    // text.
    virtual void Click(const std::string& adUnitId) = 0;
    // The ad unit id arrives both as an argument and inside info; the Firebase handlers send the
    // one in info and use the argument for the debug line.
    virtual void RevenuePaid(const std::string& adUnitId, const RevenuePaidInfo& info) = 0;
};

// Start, complete and fail come in the same six shapes, from a bare stage id up to world type,
// world id, stage type, stage id and state name. The shapes are told apart by argument types and
// count alone.
class IStageEventHandler : public IEventHandler {
public:
    virtual void StartStage(int32_t stageId) = 0;
    // Both ids are plain int32_t, so the compiler cannot catch a swap; the world comes before the
    // stage.
    virtual void StartStage(int32_t worldId, int32_t stageId) = 0;
    virtual void StartStage(int32_t worldId, int32_t stageId, const std::string& stateName) = 0;
    virtual void StartStage(const std::string& stageType, int32_t stageId) = 0;
    virtual void StartStage(const std::string& worldType, int32_t worldId, const std::string& stageType,
                            int32_t stageId) = 0;
    virtual void StartStage(const std::string& worldType, int32_t worldId, const std::string& stageType,
                            int32_t stageId, const std::string& stateName) = 0;

    // The score is the last argument in each form, which changes what two numbers mean:
    // CompleteStage(2, 5) is stage 2 with score 5, while StartStage(2, 5) is world 2, stage 5.
    virtual void CompleteStage(int32_t stageId, int32_t score) = 0;
    virtual void CompleteStage(int32_t worldId, int32_t stageId, int32_t score) = 0;
    virtual void CompleteStage(int32_t worldId, int32_t stageId, const std::string& stateName, int32_t score) = 0;
    virtual void CompleteStage(const std::string& stageType, int32_t stageId, int32_t score) = 0;
    virtual void CompleteStage(const std::string& worldType, int32_t worldId, const std::string& stageType,
                               int32_t stageId, int32_t score) = 0;
    virtual void CompleteStage(const std::string& worldType, int32_t worldId, const std::string& stageType,
                               int32_t stageId, const std::string& stateName, int32_t score) = 0;

    // Failing takes no score, so FailStage(2, 5) means world 2, stage 5 again.
    virtual void FailStage(int32_t stageId) = 0;
    virtual void FailStage(int32_t worldId, int32_t stageId) = 0;
    virtual void FailStage(int32_t worldId, int32_t stageId, const std::string& stateName) = 0;
    virtual void FailStage(const std::string& stageType, int32_t stageId) = 0;
    virtual void FailStage(const std::string& worldType, int32_t worldId, const std::string& stageType,
                           int32_t stageId) = 0;
    virtual void FailStage(const std::string& worldType, int32_t worldId, const std::string& stageType, int32_t stageId,
                           const std::string& stateName) = 0;
};

// The event name is the last string in each form, and the categories stand before it from main to
// sub. With two strings, the first is therefore a category and not the name.
class IDesignEventHandler : public IEventHandler {
public:
    virtual void SendEvent(const std::string& eventName) = 0;
    virtual void SendEvent(const std::string& eventName, float eventValue) = 0;
    virtual void SendEvent(const std::string& category, const std::string& eventName) = 0;
    virtual void SendEvent(const std::string& category, const std::string& eventName, float eventValue) = 0;
    virtual void SendEvent(const std::string& mainCategory, const std::string& subCategory,
                           const std::string& eventName) = 0;
    virtual void SendEvent(const std::string& mainCategory, const std::string& subCategory,
                           const std::string& eventName, float eventValue) = 0;
    virtual void SendEvent(const std::string& mainCategory, const std::string& subCategory1,
                           const std::string& subCategory2, const std::string& eventName) = 0;
    virtual void SendEvent(const std::string& mainCategory, const std::string& subCategory1,
                           const std::string& subCategory2, const std::string& eventName, float eventValue) = 0;
};

// Category and action are enums, so free text can only go into eventLog.
class IFunnelEventHandler : public IEventHandler {
public:
    virtual void SendFunnelEvent(EFunnelCategory category, EFunnelAction action, const std::string& eventLog) = 0;
};

// Each list may be absent (null); an absent list and an empty one send the same.
class ICustomEventHandler : public IEventHandler {
public:
    // The lists stay the caller's. The ByteBrew and Firebase handlers read them during the call
    // and keep no pointer; a handler that works later would need its own copy.
    virtual void SendCustomEvent(const std::string& eventName, const CustomEventStringParams* stringParams,
                                 const CustomEventLongParams* longParams,
                                 const CustomEventDoubleParams* doubleParams) = 0;
};

// Both methods take the same arguments, so the direction is told by the method called and not by a
// parameter.
class IResourceEventHandler : public IEventHandler {
public:
    virtual void Source(const std::string& currency, int32_t amount, const std::string& placement,
                        const std::string& itemId) = 0;
    virtual void Sink(const std::string& currency, int32_t amount, const std::string& placement,
                      const std::string& itemId) = 0;
};

class IMobileNotificationEventHandler : public IEventHandler {
public:
    virtual void Send(const std::string& action, const std::string& placement) = 0;
};

}  // namespace Korvane::Core::AnalyticsV2::Handlers
