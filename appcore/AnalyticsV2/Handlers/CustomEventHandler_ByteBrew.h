#pragma once
// Custom events as ByteBrew custom events. ByteBrew parameters are all text: the user properties
// first, then the text, whole-number and double lists, each value in its default text form; a
// name given again replaces the earlier value.

#include <string>
#include <type_traits>
#include <vector>

#include "appcore/AnalyticsV2/Handlers/EventHandlers.h"
#include "engine/core/Format.h"
#include "platform/remoteconfig/ByteBrew.h"

namespace Korvane::Core::AnalyticsV2::Handlers {

class CustomEventHandler_ByteBrew final : public ICustomEventHandler {
public:
    void SendCustomEvent(const std::string& eventName, const CustomEventStringParams* stringParams,
                         const CustomEventLongParams* longParams, const CustomEventDoubleParams* doubleParams) override;

    // Sets dictionary[name] = value text for every entry of parameters, in list order. An absent
    // list adds nothing; an empty text value is kept.
    template <class TParam, class TValue>
    static void TryAppend(const std::vector<TParam>* parameters, platform::ByteBrewParameters& dictionary) {
        if (!parameters) return;
        for (const TParam& p : *parameters) {
            if constexpr (std::is_same_v<TValue, std::string>)
                dictionary[p.Name] = p.Value;
            else
                dictionary[p.Name] = engine::ToString(static_cast<TValue>(p.Value));
        }
    }
};

}  // namespace Korvane::Core::AnalyticsV2::Handlers
