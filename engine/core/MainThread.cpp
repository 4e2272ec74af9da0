#include "engine/core/MainThread.h"

#include <limits>
#include <thread>

#include "engine/core/Time.h"

namespace engine {

namespace {
struct Item {
    int dueFrame;
    std::function<void()> fn;
};
std::mutex g_mutex;
std::vector<Item> g_queue;
std::thread::id g_mainId = std::this_thread::get_id();
}  // namespace

void MainThread::Post(std::function<void()> fn) {
    if (!fn) return;
    // Any thread: due at the next drain (a drain never runs what is posted while it runs).
    std::lock_guard<std::mutex> lock(g_mutex);
    g_queue.push_back({std::numeric_limits<int>::min(), std::move(fn)});
}

// Main thread only.
void MainThread::PostAfterFrames(int frames, std::function<void()> fn) {
    if (!fn) return;
    std::lock_guard<std::mutex> lock(g_mutex);
    // Frame numbers advance before the drain; the next frame's drain sees frameCount + 1.
    g_queue.push_back({Time::frameCount() + (frames < 1 ? 1 : frames), std::move(fn)});
}

void MainThread::Drain() {
    std::vector<Item> due;
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        const int now = Time::frameCount();
        std::vector<Item> keep;
        for (auto& it : g_queue) (it.dueFrame <= now ? due : keep).push_back(std::move(it));
        g_queue = std::move(keep);
    }
    for (auto& it : due) it.fn();
}

size_t MainThread::PendingCount() {
    std::lock_guard<std::mutex> lock(g_mutex);
    return g_queue.size();
}

void MainThread::Clear() {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_queue.clear();
}

bool MainThread::IsMainThread() { return std::this_thread::get_id() == g_mainId; }
void MainThread::MarkMainThread() { g_mainId = std::this_thread::get_id(); }

}  // namespace engine
