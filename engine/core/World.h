#pragma once
// The engine's bookkeeping of live objects: update lists, pending Starts, deferred destroys.
#include <functional>
#include <vector>

namespace engine {

class Behaviour;
class GameObject;
class Object;

class World {
public:
    static void QueueStart(Behaviour* b);
    static void AddToUpdate(Behaviour* b);
    static void RemoveFromUpdate(Behaviour* b);

    static void RunStarts();
    static void RunUpdates();
    static void RunLateUpdates();

    static void RequestDestroy(Object* obj, float delay);
    // Destroys everything requested this frame (and delayed destroys that are due).
    static void RunDestroys();
    static void DestroyNow(Object* obj);

    // Every live object (roots of every scene); used for broadcasts and finds.
    static void ForEachRoot(const std::function<void(GameObject*)>& fn);
    static void ForEachBehaviour(const std::function<void(Behaviour*)>& fn, bool activeOnly = true);

    static void BroadcastPause(bool paused);
    static void BroadcastFocus(bool focused);
    static void BroadcastQuit();

    static size_t LiveGameObjectCount();
    static void Track(GameObject* go);
    static void Untrack(GameObject* go);

    // Destroys every object of every scene and clears all lists (shutdown and tests).
    static void Reset();

private:
    static void CompactUpdates();
};

}  // namespace engine
