#pragma once
// One frame of the engine, in a fixed order:
//   time and clock; input and queued platform callbacks; Start; contacts (then fixed-step routines);
//   Update; routines; tweens and animators; LateUpdate; render; end-of-frame routines;
//   deferred destroys; a requested scene load (so the new scene starts next frame).
#include <functional>
#include <string>

namespace engine {

enum class FramePhase { Input, Contacts, Animation, Render, EndOfFrame };

class FrameLoop {
public:
    // Engine modules plug their work into a phase; lower `order` runs first. Returns a token.
    static int AddSystem(FramePhase phase, std::function<void()> fn, int order = 0);
    static void RemoveSystem(int token);

    // Runs one frame of `dt` game seconds (`realDt` wall seconds; negative means the same as dt).
    static void Step(double dt, double realDt = -1);

    // Clears systems that tests added (engine-installed systems are re-added by their modules).
    static void ResetSystems();
};

}  // namespace engine
