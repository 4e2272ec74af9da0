#pragma once
// The event-currency store. For now a stub with the lobby's call: re-sending a balance counts.
#include "appcore/Statics/SeasonEventTypes.h"

namespace Ashgrove::SeasonEvent {

class CurrencyManager {
public:
    static CurrencyManager& Instance() {
        static CurrencyManager instance;
        return instance;
    }
    void RefreshListner(ECurrencyType type) {
        (void)type;
        ++_refreshCount;
    }
    int RefreshCount() const { return _refreshCount; }

private:
    int _refreshCount = 0;
};

}  // namespace Ashgrove::SeasonEvent
