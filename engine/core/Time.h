#pragma once
// Frame time, as the game reads it. The frame loop advances it once per frame.
#include <cstdint>

namespace engine {

namespace detail {
struct TimeState {
    double delta = 0, unscaledDelta = 0, time = 0, unscaledTime = 0, realTime = 0;
    double timeScale = 1, fixedDelta = 0.02;
    int frameCount = 0;
};
}  // namespace detail

class Time {
public:
    static float deltaTime() { return static_cast<float>(s_.delta); }
    static float unscaledDeltaTime() { return static_cast<float>(s_.unscaledDelta); }
    static float time() { return static_cast<float>(s_.time); }
    static double timeAsDouble() { return s_.time; }
    static float unscaledTime() { return static_cast<float>(s_.unscaledTime); }
    static double unscaledTimeAsDouble() { return s_.unscaledTime; }
    static float realtimeSinceStartup() { return static_cast<float>(s_.realTime); }
    static double realtimeSinceStartupAsDouble() { return s_.realTime; }
    static int frameCount() { return s_.frameCount; }
    static float timeScale() { return static_cast<float>(s_.timeScale); }
    static void SetTimeScale(float scale) { s_.timeScale = scale < 0 ? 0 : scale; }
    static float fixedDeltaTime() { return static_cast<float>(s_.fixedDelta); }
    static void SetFixedDeltaTime(float dt) { s_.fixedDelta = dt; }

    // Frame loop only: one new frame of `unscaledDt` game seconds and `realDt` wall seconds.
    static void BeginFrame(double unscaledDt, double realDt) {
        s_.frameCount++;
        s_.unscaledDelta = unscaledDt;
        s_.delta = unscaledDt * s_.timeScale;
        s_.unscaledTime += unscaledDt;
        s_.time += s_.delta;
        s_.realTime += realDt;
    }
    static void Reset() { s_ = detail::TimeState{}; }

private:
    static inline detail::TimeState s_{};
};

}  // namespace engine
