#pragma once
// The event-currency store. For now a stub with the lobby's call: re-sending a balance counts.
#include <map>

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
    // Stand-ins for the store's balance and signed add (in memory only).
    int GetCurrencyValue(ECurrencyType type) const {
        auto it = _values.find(type);
        return it == _values.end() ? 0 : it->second;
    }
    bool TryAddCurrencyValue(ECurrencyType type, int value) {
        _values[type] += value;
        return true;
    }

private:
    int _refreshCount = 0;
    std::map<ECurrencyType, int> _values;
};

}  // namespace Ashgrove::SeasonEvent
