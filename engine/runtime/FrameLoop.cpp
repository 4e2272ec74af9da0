/*
 * Advances the engine one frame at a time. Step alternates between module callbacks, grouped by
 * phase, and the world's own callbacks, routines and queued main-thread work. The callbacks sit in
 * one shared list sorted by order, and each phase runs just the entries registered for it.
 */
#include "engine/runtime/FrameLoop.h"

#include <algorithm>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/MainThread.h"
#include "engine/core/Routine.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace engine {

namespace {
struct System {
    int token;
    FramePhase phase;
    int order;
    std::function<void()> fn;
};
std::vector<System> g_systems;
int g_nextToken = 0;

void RunPhase(FramePhase phase) {
    // Index loop: a system may add another (it runs from the next frame on).
    const size_t n = g_systems.size();
    // The second bound covers a system that removes entries during the phase, which would leave n
    // past the end of the list.
    for (size_t i = 0; i < n && i < g_systems.size(); ++i)
        if (g_systems[i].phase == phase && g_systems[i].fn) g_systems[i].fn();
}
}  // namespace

int FrameLoop::AddSystem(FramePhase phase, std::function<void()> fn, int order) {
    int token = ++g_nextToken;
    g_systems.push_back({token, phase, order, std::move(fn)});
    // The stable sort keeps equal orders in the sequence they were added: orders 0, -1, 0 run as
    // second, first, third.
    std::stable_sort(g_systems.begin(), g_systems.end(),
                     [](const System& a, const System& b) { return a.order < b.order; });
    return token;
}

void FrameLoop::RemoveSystem(int token) {
    std::erase_if(g_systems, [token](const System& s) { return s.token == token; });
}

void FrameLoop::ResetSystems() { g_systems.clear(); }

void FrameLoop::Step(double dt, double realDt) {
    // The default of -1 lands here, so Step(0.02) passes 0.02 as both game and wall time.
    if (realDt < 0) realDt = dt;
    Time::BeginFrame(dt, realDt);
    if (Clock::IsManual()) Clock::Advance(dt);

    RunPhase(FramePhase::Input);
    MainThread::Drain();

    World::RunStarts();

    RunPhase(FramePhase::Contacts);
    Routines::ResumeFixedPhase();

    World::RunUpdates();
    Routines::ResumeUpdatePhase();

    RunPhase(FramePhase::Animation);

    World::RunLateUpdates();

    RunPhase(FramePhase::Render);
    Routines::ResumeEndOfFramePhase();
    RunPhase(FramePhase::EndOfFrame);

    World::RunDestroys();
    SceneManager::ProcessPendingLoad();
}

}  // namespace engine
