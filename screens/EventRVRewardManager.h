#pragma once
// The random-reward table of the event result screen. For now a stub: Init only marks it built.
namespace Ashgrove {

class EventRVRewardManager {
public:
    static void Init() { _isInited = true; }
    static bool IsInited() { return _isInited; }

private:
    static inline bool _isInited = false;
};

}  // namespace Ashgrove
