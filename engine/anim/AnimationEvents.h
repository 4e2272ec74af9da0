#pragma once
// Animation events: a function name at a clip time, delivered to the components of the animated
// object that implement IAnimationEventReceiver (every such component hears every event).
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace engine {

class FieldVisitor;
class GameObject;

class IAnimationEventReceiver {
public:
    virtual ~IAnimationEventReceiver() = default;
    virtual void OnAnimationEvent(const std::string& function) = 0;
};

struct AnimationEventDef {
    float time = 0;  // seconds into the clip
    std::string function;
    void Reflect(FieldVisitor& v);
};

// Hands `function` to every receiver on `go`. Receivers may add components or play other states.
void SendAnimationEvent(GameObject* go, const std::string& function);

namespace detail {
void SortEvents(std::vector<AnimationEventDef>& events);

// Fires the events a clip crosses while its time goes from t0 to t1 (t1 >= t0), once per
// crossing, loops included. `includeStart` also fires events sitting exactly at t0 (a state that
// was just entered). `stillValid()` is checked after each event; false stops the run.
template <class StillValid>
void FireClipEvents(GameObject* go, const std::vector<AnimationEventDef>& events, float length, bool loop, double t0,
                    double t1, bool includeStart, StillValid stillValid) {
    if (events.empty() || t1 < t0) return;
    auto due = [&](double at) { return (at > t0 || (includeStart && at == t0)) && at <= t1; };
    if (!loop || length <= 0) {
        for (size_t i = 0; i < events.size(); ++i) {
            if (!due(events[i].time)) continue;
            SendAnimationEvent(go, events[i].function);
            if (!stillValid()) return;
        }
        return;
    }
    long long k0 = static_cast<long long>(std::floor(t0 / length));
    long long k1 = static_cast<long long>(std::floor(t1 / length));
    k0 = std::max(k0, k1 - 1000);  // a huge jump fires at most a thousand loops
    for (long long k = k0; k <= k1; ++k)
        for (size_t i = 0; i < events.size(); ++i) {
            const double at = static_cast<double>(k) * length + events[i].time;
            if (!due(at)) continue;
            SendAnimationEvent(go, events[i].function);
            if (!stillValid()) return;
        }
}
}  // namespace detail

}  // namespace engine
