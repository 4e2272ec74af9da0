#pragma once
// A delegator holds the ordered handlers of one event kind, one per service that takes the
// kind, and passes each report to all of them, first to last, with the same arguments.

#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Log.h"

namespace Korvane::Core::AnalyticsV2::Delegator {

class IEventDelegator {
public:
    virtual ~IEventDelegator() = default;
    virtual void Init() = 0;
    virtual void Release() = 0;
};

template <class THandler>
class EventDelegator : public IEventDelegator {
public:
    using HandlerList = std::vector<std::unique_ptr<THandler>>;

    // Builds the list once: the services in their fixed order, each override appending its
    // handler. A list that already exists is kept.
    void Init() override {
        if (_handlers) return;
        _handlers.emplace();
        TryAddDummyHandler();
        TryAddGameAnalyticsHandler();
        TryAddFirebaseHandler();
        TryAddAdjust();
        TryAddFunnel();
        TryAddByteBrew();
    }
    void Release() override {
        if (_handlers) _handlers->clear();
        _handlers.reset();
    }

    // The handlers, none before Init.
    const HandlerList* Handlers() const { return _handlers ? &*_handlers : nullptr; }

protected:
    // The logging-only handlers are never attached, so every delegator leaves this empty.
    virtual void TryAddDummyHandler() {}
    virtual void TryAddGameAnalyticsHandler() {}
    virtual void TryAddFirebaseHandler() {}
    virtual void TryAddAdjust() {}
    virtual void TryAddFunnel() {}
    virtual void TryAddByteBrew() {}

    void Add(std::unique_ptr<THandler> handler) {
        if (_handlers && handler) _handlers->push_back(std::move(handler));
    }

    // Every handler in list order. Analytics never fails its caller: a handler that throws is
    // logged and the next one still gets the report.
    template <class F>
    void Dispatch(const char* operation, F&& call) {
        if (!_handlers || _handlers->empty()) return;
        for (size_t i = 0; i < _handlers->size(); ++i) {
            THandler* h = (*_handlers)[i].get();
            try {
                call(*h);
            } catch (const std::exception& e) {
                engine::Debug::LogException(std::string("[AnalyticsV2.Delegator.") + operation + "] " + e.what());
            } catch (...) {
                engine::Debug::LogException(std::string("[AnalyticsV2.Delegator.") + operation + "] unknown error");
            }
            if (!_handlers) return;  // released by a handler
        }
    }

    std::optional<HandlerList> _handlers;
};

}  // namespace Korvane::Core::AnalyticsV2::Delegator
