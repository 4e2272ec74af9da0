#pragma once
// The event-currency regeneration. For now a stub: Init acts once per process and does nothing.
namespace Ashgrove::SeasonEvent {

class CurrencyRegenerator {
public:
    static CurrencyRegenerator* Instance() {
        static CurrencyRegenerator instance;
        return &instance;
    }
    void Init() { _isInited = true; }
    bool IsInited() const { return _isInited; }

private:
    bool _isInited = false;
};

}  // namespace Ashgrove::SeasonEvent
