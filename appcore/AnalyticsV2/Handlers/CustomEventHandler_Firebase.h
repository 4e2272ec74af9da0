#pragma once
// Custom events to Firebase under their own name: text parameters with a value, then every
// whole-number and every double parameter, each list in its order.

#include <functional>
#include <vector>

#include "appcore/AnalyticsV2/DebugLogger.h"
#include "appcore/AnalyticsV2/Handlers/EventHandlers.h"
#include "engine/core/Format.h"

namespace Korvane::Core::AnalyticsV2::Handlers {

class CustomEventHandler_Firebase final : public ICustomEventHandler {
public:
    static constexpr const char* CLASS_NAME = "CustomEventHandler_Firebase";

    void SendCustomEvent(const std::string& eventName, const CustomEventStringParams* stringParams,
                         const CustomEventLongParams* longParams, const CustomEventDoubleParams* doubleParams) override;

    // Visits the entries of a present list in order; each one onValidateValue accepts is handed
    // to onAppend (and gets a debug line).
    template <class TParam, class TValue>
    static void TryAppend(const std::vector<TParam>* parameters,
                          const std::function<bool(const TValue&)>& onValidateValue,
                          const std::function<void(const TParam&)>& onAppend);
};

template <class TParam, class TValue>
void CustomEventHandler_Firebase::TryAppend(const std::vector<TParam>* parameters,
                                            const std::function<bool(const TValue&)>& onValidateValue,
                                            const std::function<void(const TParam&)>& onAppend) {
    if (!parameters || parameters->empty()) return;
    for (const TParam& p : *parameters) {
        if (onValidateValue && !onValidateValue(p.Value)) continue;
        onAppend(p);
        DebugLogger::Log(CLASS_NAME, "TryAppend", engine::Format("name: {0},  value: {1}", p.Name, p.Value));
    }
}

}  // namespace Korvane::Core::AnalyticsV2::Handlers
