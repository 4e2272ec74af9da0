#pragma once
// Per-frame routines as C++20 coroutines.
//
//   engine::Routine Co_Blink() {
//       while (true) { Toggle(); co_await engine::WaitForSeconds(0.5f); }
//   }
//   StartCoroutine(Co_Blink());
//
// Starting a routine runs it at once up to its first wait. Awaiting another Routine runs it inline:
// when the nested routine ends without waiting, the parent continues in the same frame. A time wait
// that is already over (zero or negative seconds) costs no frame.
#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace engine {

class Behaviour;
struct RoutineState;

namespace detail {
// Small blocks for routine frames and their scheduler records, recycled by size class: a game that
// starts routines every frame (pick-ups, knock-backs, flashes) does no heap work once warm.
void* RoutineAlloc(std::size_t bytes);
void RoutineFree(void* p, std::size_t bytes) noexcept;
}  // namespace detail

class Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : h_(h) {}
    Routine(Routine&& o) noexcept : h_(o.h_) { o.h_ = nullptr; }
    Routine& operator=(Routine&& o) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    bool valid() const { return static_cast<bool>(h_); }
    explicit operator bool() const { return valid(); }
    Handle handle() const { return h_; }

    // Nested use: `co_await child;` or `co_await Co_Child();`.
    bool await_ready() const noexcept { return !h_ || h_.done(); }
    std::coroutine_handle<> await_suspend(std::coroutine_handle<> parent) noexcept;
    void await_resume() const noexcept {}

private:
    Handle h_;
};

struct Routine::promise_type {
    std::coroutine_handle<> continuation;
    bool faulted = false;

    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
        bool await_ready() const noexcept { return false; }
        std::coroutine_handle<> await_suspend(Handle h) noexcept;
        void await_resume() const noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();

    static void* operator new(std::size_t bytes) { return detail::RoutineAlloc(bytes); }
    static void operator delete(void* p, std::size_t bytes) noexcept { detail::RoutineFree(p, bytes); }
};

// A handle on a started routine; says whether it still runs.
class Coroutine {
public:
    Coroutine() = default;
    explicit Coroutine(std::weak_ptr<RoutineState> s) : state_(std::move(s)) {}
    bool IsRunning() const;
    explicit operator bool() const { return IsRunning(); }
    void Stop();
    void reset() { state_.reset(); }
    const std::weak_ptr<RoutineState>& state() const { return state_; }
    friend bool operator==(const Coroutine& a, const Coroutine& b) {
        return !a.state_.owner_before(b.state_) && !b.state_.owner_before(a.state_);
    }

private:
    std::weak_ptr<RoutineState> state_;
};

enum class WaitKind : uint8_t { None, NextFrame, ScaledUntil, UnscaledUntil, RealUntil, Until, While, EndOfFrame, FixedUpdate };

namespace detail {
// The routine being stepped on this thread (set while the scheduler or StartCoroutine resumes one).
RoutineState* CurrentRoutine();
void SetWait(WaitKind kind, double deadline, std::function<bool()> pred, std::coroutine_handle<> leaf);
double ClockFor(WaitKind kind);
}  // namespace detail

// `co_await engine::NextFrame();` resumes in the next frame's routine pass.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> h) const { detail::SetWait(WaitKind::NextFrame, 0, {}, h); }
    void await_resume() const noexcept {}
};

template <WaitKind K>
struct TimedWait {
    double seconds;
    double deadline = 0;
    explicit TimedWait(double s) : seconds(s) {}
    bool await_ready() noexcept {
        deadline = detail::ClockFor(K) + seconds;
        return seconds <= 0;
    }
    void await_suspend(std::coroutine_handle<> h) const { detail::SetWait(K, deadline, {}, h); }
    void await_resume() const noexcept {}
};
using WaitForSeconds = TimedWait<WaitKind::ScaledUntil>;
using WaitForSecondsUnscaled = TimedWait<WaitKind::UnscaledUntil>;
using WaitForSecondsRealtime = TimedWait<WaitKind::RealUntil>;

// Ends when the predicate is true; checked at once and then once per frame.
struct WaitUntil {
    std::function<bool()> pred;
    explicit WaitUntil(std::function<bool()> p) : pred(std::move(p)) {}
    bool await_ready() { return !pred || pred(); }
    void await_suspend(std::coroutine_handle<> h) { detail::SetWait(WaitKind::Until, 0, std::move(pred), h); }
    void await_resume() const noexcept {}
};
// Ends when the predicate is false; checked at once and then once per frame.
struct WaitWhile {
    std::function<bool()> pred;
    explicit WaitWhile(std::function<bool()> p) : pred(std::move(p)) {}
    bool await_ready() { return !pred || !pred(); }
    void await_suspend(std::coroutine_handle<> h) { detail::SetWait(WaitKind::While, 0, std::move(pred), h); }
    void await_resume() const noexcept {}
};
// Resumes after the frame has been drawn.
struct WaitForEndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> h) const { detail::SetWait(WaitKind::EndOfFrame, 0, {}, h); }
    void await_resume() const noexcept {}
};
// Resumes after the next fixed step (the contact pass).
struct WaitForFixedUpdate {
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> h) const { detail::SetWait(WaitKind::FixedUpdate, 0, {}, h); }
    void await_resume() const noexcept {}
};

// The scheduler of every routine; driven by the frame loop.
class Routines {
public:
    static Coroutine Start(Behaviour* owner, Routine routine, std::string tag = {});
    static void Stop(const Coroutine& c);
    static void StopAll(Behaviour* owner);
    static void StopTagged(Behaviour* owner, const std::string& tag, bool prefix = false);
    static bool HasTagged(Behaviour* owner, const std::string& tag);
    static void ResumeUpdatePhase();
    static void ResumeEndOfFramePhase();
    static void ResumeFixedPhase();
    static size_t RunningCount();
    static void Clear();  // stops everything (engine shutdown and tests)
};

}  // namespace engine
