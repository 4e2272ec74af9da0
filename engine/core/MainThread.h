#pragma once
// The queue through which answers from other threads and platform stand-ins reach the main loop.
// Callbacks posted now run in the input phase of the next frame, never inside the posting call.
#include <functional>
#include <mutex>
#include <vector>

namespace engine {

class MainThread {
public:
    static void Post(std::function<void()> fn);
    // Runs after `frames` further frames (at least the next one).
    static void PostAfterFrames(int frames, std::function<void()> fn);
    // Frame loop: runs what is due; callbacks posted while draining wait for the next frame.
    static void Drain();
    static size_t PendingCount();
    static void Clear();
    static bool IsMainThread();
    static void MarkMainThread();
};

}  // namespace engine
