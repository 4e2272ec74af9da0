/*
 * The handler classes below pair an interface from EventHandlers.h with JournalHandlerBase, which
 * supplies the target service and the class name that goes into the journal. A call enters through
 * the interface, and Record takes an operation name with its arguments as ordered JSON, a type
 * that keeps keys in the order they were added. Service and class name are fixed at construction.
 * What lasts beyond one call is the first-show flag of the ad handler, which lives in the
 * preferences and not in the object, so it outlives the handler.
 */
#pragma once
// Stand-in handlers: each one hands every call, with its arguments, to its analytics service's
// journal as "<handler class>.<operation>". The services' own event building replaces them
// handler by handler; the delegators' lists and their order stay as they are.

#include <string>

#include "appcore/AnalyticsV2/Handlers/EventHandlers.h"
#include "platform/analytics/AnalyticsPlatform.h"

namespace Korvane::Core::AnalyticsV2::Handlers {

// What a stand-in handler is: its service and the class name it stands for.
class JournalHandlerBase {
public:
    // There is no default for either argument, so a handler cannot exist without a service and a
    // name. The name is taken by value and moved in, which saves a copy when the caller passes a
    // temporary. The classes below that inherit this constructor are built with the same two
    // arguments.
    JournalHandlerBase(platform::analytics::Service service, std::string className)
        : _service(service), _className(std::move(className)) {}
    platform::analytics::Service ServiceOf() const { return _service; }
    // The reference points into the handler, so it must not be kept longer than the handler
    // itself.
    const std::string& ClassName() const { return _className; }

protected:
    // Hands the call to the service; a service that is not ready drops it (with a debug line).
    void Record(const char* operation, nlohmann::ordered_json params) const;

private:
    // No setter exists for this or for the class name. A handler that should report to another
    // service has to be built anew.
    platform::analytics::Service _service;
    std::string _className;
};

// An ad handler. Given a first-show key (the Firebase ad handlers), it keeps that ad kind's
// first-show flag: a preference integer, 1 until the kind's first Show, then 0 for good, also
// when the service was not ready for that Show. The placement steps then carry "isFirst".
class JournalAdsEventHandler final : public IAdsEventHandler, public JournalHandlerBase {
public:
    // Without the third argument the key is empty, which is the form for ad handlers that keep no
    // first-show flag.
    JournalAdsEventHandler(platform::analytics::Service service, std::string className, std::string firstShowKey = "")
        : JournalHandlerBase(service, std::move(className)), _firstShowKey(std::move(firstShowKey)) {}

    // Both accessors are const although one of them writes: the flag is a stored preference, and
    // the object holds only its key.
    bool IsFirst() const;
    void SetIsFirst(bool value) const;

    void Load(const std::string& placement) override;
    // The failure steps also carry an ErrorInfo, which tells where the error came from and its
    // code.
    void FailedToLoad(const std::string& placement, const ErrorInfo& errorInfo) override;
    void Loaded(const std::string& placement) override;
    void Prompt(const std::string& placement) override;
    void Start(const std::string& placement) override;
    void FailedToStart(const std::string& placement, const ErrorInfo& errorInfo) override;
    // This is the step that ends the first-show period. Steps of the first ad that come before it,
    // such as Load or Prompt, still belong to that period, while a Complete after it does not.
    void Show(const std::string& placement) override;
    void FailedToShow(const std::string& placement, const ErrorInfo& errorInfo) override;
    void Complete(const std::string& placement) override;
    void FailedToComplete(const std::string& placement, const ErrorInfo& errorInfo) override;
    // Click and RevenuePaid are given the ad unit's id instead of a placement, so their argument
    // cannot be matched with that of the steps above.
    void Click(const std::string& adUnitId) override;
    void RevenuePaid(const std::string& adUnitId, const RevenuePaidInfo& info) override;

private:
    // Takes the argument's name beside its value and has room for a single text, so an ErrorInfo
    // or a RevenuePaidInfo cannot travel through it.
    void RecordStep(const char* operation, const char* argName, const std::string& arg) const;

    // Empty when no key was given. Handlers built with the same key share one flag, so each ad
    // kind needs a key of its own.
    std::string _firstShowKey;
};

// The overloads are told apart by argument types and count alone, so the meaning of a number
// depends on the method. StartStage(3, 7) and FailStage(3, 7) mean world 3, stage 7, but
// CompleteStage(3, 7) means stage 3 with score 7.
class JournalStageEventHandler final : public IStageEventHandler, public JournalHandlerBase {
public:
    using JournalHandlerBase::JournalHandlerBase;
    void StartStage(int32_t stageId) override;
    void StartStage(int32_t worldId, int32_t stageId) override;
    void StartStage(int32_t worldId, int32_t stageId, const std::string& stateName) override;
    void StartStage(const std::string& stageType, int32_t stageId) override;
    void StartStage(const std::string& worldType, int32_t worldId, const std::string& stageType,
                    int32_t stageId) override;
    void StartStage(const std::string& worldType, int32_t worldId, const std::string& stageType, int32_t stageId,
                    const std::string& stateName) override;
    // The score is the last argument in the CompleteStage forms, also after a state name. With a
    // world it takes three numbers: CompleteStage(2, 5, 300) is world 2, stage 5, score 300.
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
};

// The event name is the last text and the categories stand before it, from the broadest to the
// narrowest; a value follows the name. Adding a text therefore shifts the roles: in SendEvent("a",
// "b") the event is "b", in SendEvent("a", "b", "c") it is "c" and "b" becomes the sub-category.
class JournalDesignEventHandler final : public IDesignEventHandler, public JournalHandlerBase {
public:
    using JournalHandlerBase::JournalHandlerBase;
    void SendEvent(const std::string& eventName) override;
    void SendEvent(const std::string& eventName, float eventValue) override;
    void SendEvent(const std::string& category, const std::string& eventName) override;
    void SendEvent(const std::string& category, const std::string& eventName, float eventValue) override;
    void SendEvent(const std::string& mainCategory, const std::string& subCategory,
                   const std::string& eventName) override;
    void SendEvent(const std::string& mainCategory, const std::string& subCategory, const std::string& eventName,
                   float eventValue) override;
    void SendEvent(const std::string& mainCategory, const std::string& subCategory1, const std::string& subCategory2,
                   const std::string& eventName) override;
    void SendEvent(const std::string& mainCategory, const std::string& subCategory1, const std::string& subCategory2,
                   const std::string& eventName, float eventValue) override;
};

// Category and action are enums, so the log text is the one free-form part of a funnel event.
class JournalFunnelEventHandler final : public IFunnelEventHandler, public JournalHandlerBase {
public:
    using JournalHandlerBase::JournalHandlerBase;
    void SendFunnelEvent(EFunnelCategory category, EFunnelAction action, const std::string& eventLog) override;
};

class JournalCustomEventHandler final : public ICustomEventHandler, public JournalHandlerBase {
public:
    using JournalHandlerBase::JournalHandlerBase;
    // Parameters arrive split by value type, each set through its own const pointer, so the
    // handler can read the caller's sets but not change them.
    void SendCustomEvent(const std::string& eventName, const CustomEventStringParams* stringParams,
                         const CustomEventLongParams* longParams, const CustomEventDoubleParams* doubleParams) override;
};

// The direction of a flow is told by the method called, not by the sign of the amount.
class JournalResourceEventHandler final : public IResourceEventHandler, public JournalHandlerBase {
public:
    using JournalHandlerBase::JournalHandlerBase;
    // Currency, placement and item are all plain strings, so swapping two of them still compiles;
    // the order here is the only guide.
    void Source(const std::string& currency, int32_t amount, const std::string& placement,
                const std::string& itemId) override;
    void Sink(const std::string& currency, int32_t amount, const std::string& placement,
              const std::string& itemId) override;
};

class JournalMobileNotificationEventHandler final : public IMobileNotificationEventHandler, public JournalHandlerBase {
public:
    using JournalHandlerBase::JournalHandlerBase;
    // The action comes first and the placement second; both are strings, so the compiler does not
    // catch a swap.
    void Send(const std::string& action, const std::string& placement) override;
};

}  // namespace Korvane::Core::AnalyticsV2::Handlers
