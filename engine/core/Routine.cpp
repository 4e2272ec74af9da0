/*
 * Runs coroutines in steps tied to the phases of a frame. Start runs a routine up to its first
 * wait, SetWait notes in its record what it waits for, and the phase functions later resume the
 * records that are due. When one routine awaits another, the record's leaf moves to the child and
 * returns to the parent when the child ends. Finish destroys the frames at once, but the record
 * stays listed until a phase pass compacts the list or Clear empties it. The list has no lock, so
 * starting, stopping and running phases belong on one thread.
 */
#include "engine/core/Routine.h"

#include <algorithm>
#include <array>
#include <exception>
#include <new>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {

struct RoutineState {
    Ref<Behaviour> owner;
    Behaviour* ownerRaw = nullptr;  // identity only; may dangle once the owner is gone
    // Owns the outermost frame; destroying it takes the frames it awaits with it.
    Routine root;
    // The innermost suspended frame, which is the one to resume. It does not own that frame.
    std::coroutine_handle<> leaf;
    WaitKind kind = WaitKind::None;
    double deadline = 0;
    std::function<bool()> pred;
    // Frame count when the wait began; a NextFrame wait is due once the count has moved past it.
    int waitFrame = 0;
    // Pass number when the wait began, which keeps a routine from being resumed twice in one pass.
    uint64_t waitSerial = 0;
    // done means the routine ended or failed, stopped that a stop was asked for while it ran,
    // running that it is on the call stack now, and finished that its frames have been released.
    bool done = false;
    bool stopped = false;
    bool running = false;
    bool finished = false;
    std::string tag;
};

namespace detail {
namespace {
// Blocks are rounded up to 64 bytes; each class keeps a free list threaded through its blocks.
// An empty list is refilled with a slab of blocks at once, so that a new peak of routines in play
// rarely needs the heap; blocks stay with their class. Larger frames go to the heap. Sanitizer
// builds skip the lists so that they still see every use after free.
constexpr std::size_t kBlockUnit = 64;
constexpr std::size_t kClasses = 64;  // up to 4 KiB
constexpr std::size_t kSlabBytes = 64 * 1024;
constexpr std::size_t kMaxSlabBlocks = 64;
struct FreeBlock {
    FreeBlock* next;
};
// Each thread has its own lists, so no lock is needed. A block joins the list of the thread that
// frees it.
thread_local std::array<FreeBlock*, kClasses> t_free{};

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kPooled = false;
#else
constexpr bool kPooled = true;
#endif

// Rounds up: 100 bytes gives class 2, a 128-byte block kept in t_free[1].
std::size_t ClassOf(std::size_t bytes) { return (bytes + kBlockUnit - 1) / kBlockUnit; }
}  // namespace

void* RoutineAlloc(std::size_t bytes) {
    const std::size_t c = ClassOf(bytes);
    if (!kPooled || c == 0 || c > kClasses) return ::operator new(bytes);
    FreeBlock*& head = t_free[c - 1];
    if (!head) {
        const std::size_t size = c * kBlockUnit;
        // The 64-byte class is capped at 64 blocks, a 4 KiB slab, while the 4 KiB class gets 16
        // blocks from the full 64 KiB.
        const std::size_t n = std::clamp<std::size_t>(kSlabBytes / size, 1, kMaxSlabBlocks);
        auto* slab = static_cast<char*>(::operator new(n * size));
        // Pushed from last to first, so the list hands blocks out in rising address order.
        for (std::size_t i = n; i-- > 0;) {
            auto* b = reinterpret_cast<FreeBlock*>(slab + i * size);
            b->next = head;
            head = b;
        }
    }
    FreeBlock* b = head;
    head = b->next;
    return b;
}

// The size must be the one given to RoutineAlloc, since it alone decides between the heap and a
// list, and which list.
void RoutineFree(void* p, std::size_t bytes) noexcept {
    if (!p) return;
    const std::size_t c = ClassOf(bytes);
    if (!kPooled || c == 0 || c > kClasses) {
        ::operator delete(p);
        return;
    }
    auto* b = static_cast<FreeBlock*>(p);
    b->next = t_free[c - 1];
    t_free[c - 1] = b;
}
}  // namespace detail

namespace {
// The scheduler records come from the same blocks (with their shared count).
template <class T>
struct RoutineAllocator {
    using value_type = T;
    RoutineAllocator() = default;
    // allocate_shared rebinds the allocator to its own internal type and needs this conversion;
    // there is no state to carry over.
    template <class U>
    RoutineAllocator(const RoutineAllocator<U>&) {}
    T* allocate(std::size_t n) { return static_cast<T*>(detail::RoutineAlloc(n * sizeof(T))); }
    void deallocate(T* p, std::size_t n) noexcept { detail::RoutineFree(p, n * sizeof(T)); }
    template <class U>
    bool operator==(const RoutineAllocator<U>&) const {
        return true;
    }
};

// The record being resumed on this thread. Waits and awaits reach their record through it, so it
// has to be right whenever routine code runs.
thread_local RoutineState* g_current = nullptr;
constexpr std::size_t kInitialRoutineRoom = 2048;
std::vector<std::shared_ptr<RoutineState>> g_all;
uint64_t g_phaseSerial = 1;
bool g_needsCompact = false;

void Finish(RoutineState* s) {
    // Destroying frames runs destructors that may stop routines again, so a second call has to be
    // harmless.
    if (s->finished) return;
    s->finished = true;
    s->pred = nullptr;
    s->leaf = nullptr;
    Routine dead = std::move(s->root);  // destroys the whole chain of frames
    (void)dead;
    // The record is only marked here, because callers may be walking g_all by index. The frames
    // are destroyed after this line, when dead leaves scope.
    g_needsCompact = true;
}

void Resume(RoutineState* s) {
    // A running routine can start another, which nests Resume, so the outer record is put back
    // afterwards.
    RoutineState* prev = g_current;
    g_current = s;
    s->running = true;
    // If the routine suspends without calling SetWait, None keeps every phase from resuming it.
    s->kind = WaitKind::None;
    auto leaf = s->leaf;
    leaf.resume();
    s->running = false;
    g_current = prev;
    // A frame must not be destroyed while it executes, so a stop asked for during the step takes
    // effect here.
    if (s->done || s->stopped) Finish(s);
}

bool Due(const RoutineState& s) {
    switch (s.kind) {
        case WaitKind::NextFrame: return s.waitFrame < Time::frameCount();
        case WaitKind::ScaledUntil: return Time::timeAsDouble() >= s.deadline;
        case WaitKind::UnscaledUntil: return Time::unscaledTimeAsDouble() >= s.deadline;
        case WaitKind::RealUntil: return Time::realtimeSinceStartupAsDouble() >= s.deadline;
        // An empty predicate ends the wait, here and for While, instead of blocking for good.
        case WaitKind::Until: return !s.pred || s.pred();
        case WaitKind::While: return !s.pred || !s.pred();
        default: return false;
    }
}

void RunPhase(bool (*eligible)(const RoutineState&)) {
    // Waits noted during this pass carry its number and are skipped by the test below. In pass 2,
    // a routine that waits again gets serial 2 and is next looked at in pass 3.
    const uint64_t serial = ++g_phaseSerial;
    // Routines started during the pass are appended; they already ran their first step.
    for (size_t i = 0; i < g_all.size(); ++i) {
        // Resuming may start routines and reallocate g_all, so the loop holds an index and the
        // record's address, not an iterator.
        RoutineState* s = g_all[i].get();
        if (s->finished || s->running || s->waitSerial >= serial) continue;
        if (!eligible(*s)) continue;
        Resume(s);
    }
    // Erasing waits until the loop is over, since it shifts the indexes.
    if (g_needsCompact) {
        std::erase_if(g_all, [](const std::shared_ptr<RoutineState>& s) { return s->finished; });
        g_needsCompact = false;
    }
}
}  // namespace

Routine& Routine::operator=(Routine&& o) noexcept {
    if (this != &o) {
        if (h_) h_.destroy();
        h_ = o.h_;
        o.h_ = nullptr;
    }
    return *this;
}

Routine::~Routine() {
    if (h_) h_.destroy();
}

std::coroutine_handle<> Routine::await_suspend(std::coroutine_handle<> parent) noexcept {
    h_.promise().continuation = parent;
    // Later waits then resume the child and not the parent, which stays suspended until the child
    // ends.
    if (g_current) g_current->leaf = h_;
    // Returning the handle starts the child at once without deepening the call stack.
    return h_;
}

std::coroutine_handle<> Routine::promise_type::FinalAwaiter::await_suspend(Handle h) noexcept {
    auto& p = h.promise();
    // A child that failed does not wake its parent: the whole routine is marked done, and Finish
    // then destroys the chain from the root.
    if (p.continuation && !p.faulted) {
        if (g_current) g_current->leaf = p.continuation;
        return p.continuation;
    }
    if (g_current) g_current->done = true;
    // Hands control back to Resume, which sees the done flag.
    return std::noop_coroutine();
}

void Routine::promise_type::unhandled_exception() {
    // Read by FinalAwaiter. The exception is logged and goes no further, so neither the parent nor
    // the scheduler sees it.
    faulted = true;
    try {
        throw;
    } catch (const std::exception& e) {
        Debug::LogException(std::string("Routine failed: ") + e.what());
    } catch (...) {
        Debug::LogException("Routine failed with an unknown exception");
    }
}

bool Coroutine::IsRunning() const {
    auto s = state_.lock();
    // Reads false as soon as a stop is asked for, even if the routine is still in the middle of
    // its step.
    return s && !s->finished && !s->stopped;
}

void Coroutine::Stop() { Routines::Stop(*this); }

namespace detail {
RoutineState* CurrentRoutine() { return g_current; }

void SetWait(WaitKind kind, double deadline, std::function<bool()> pred, std::coroutine_handle<> leaf) {
    RoutineState* s = g_current;
    // Outside a running routine there is no record to fill in, so the wait is dropped.
    if (!s) return;
    s->kind = kind;
    s->deadline = deadline;
    s->pred = std::move(pred);
    s->leaf = leaf;
    s->waitFrame = Time::frameCount();
    s->waitSerial = g_phaseSerial;
}

// Has to agree with Due for the timed kinds; a deadline built on one clock and compared with
// another would come at the wrong time.
double ClockFor(WaitKind kind) {
    switch (kind) {
        case WaitKind::UnscaledUntil: return Time::unscaledTimeAsDouble();
        case WaitKind::RealUntil: return Time::realtimeSinceStartupAsDouble();
        default: return Time::timeAsDouble();
    }
}
}  // namespace detail

Coroutine Routines::Start(Behaviour* owner, Routine routine, std::string tag) {
    if (!routine.valid()) return {};
    auto s = std::allocate_shared<RoutineState>(RoutineAllocator<RoutineState>());
    s->owner = Ref<Behaviour>(owner);
    s->ownerRaw = owner;
    // Taken before the move below, after which routine no longer holds the handle.
    s->leaf = routine.handle();
    s->root = std::move(routine);
    s->tag = std::move(tag);
    s->waitSerial = g_phaseSerial;
    // Room for a busy scene's routines from the start (a wave of flashes or pulls is a peak).
    if (g_all.capacity() < kInitialRoutineRoom) g_all.reserve(kInitialRoutineRoom);
    // Listed before its first step, so that code in that step can already find or stop it by owner
    // or tag.
    g_all.push_back(s);
    Coroutine handle{std::weak_ptr<RoutineState>(s)};
    // Runs the first step inside this call, so the returned handle may belong to a routine that
    // has already finished.
    Resume(s.get());
    return handle;
}

void Routines::Stop(const Coroutine& c) {
    auto s = c.state().lock();
    if (!s || s->finished) return;
    if (s->running) {
        s->stopped = true;
        return;
    }
    Finish(s.get());
}

void Routines::StopAll(Behaviour* owner) {
    for (size_t i = 0; i < g_all.size(); ++i) {
        RoutineState* s = g_all[i].get();
        // Compares addresses because the weak handle reads as null once the owner is dead, and its
        // routines could then not be found.
        if (s->ownerRaw != owner || s->finished) continue;
        if (s->running)
            s->stopped = true;
        else
            Finish(s);
    }
}

void Routines::StopTagged(Behaviour* owner, const std::string& tag, bool prefix) {
    for (size_t i = 0; i < g_all.size(); ++i) {
        RoutineState* s = g_all[i].get();
        if (s->ownerRaw != owner || s->finished) continue;
        // rfind from position 0 tests only the start of the tag: the prefix "move" matches
        // "move.left" but not "remove".
        if (prefix ? s->tag.rfind(tag, 0) != 0 : s->tag != tag) continue;
        if (s->running)
            s->stopped = true;
        else
            Finish(s);
    }
}

bool Routines::HasTagged(Behaviour* owner, const std::string& tag) {
    for (auto& s : g_all)
        if (s->ownerRaw == owner && !s->finished && !s->stopped && s->tag == tag) return true;
    return false;
}

void Routines::ResumeUpdatePhase() {
    RunPhase([](const RoutineState& s) {
        // The first two kinds have phases of their own, and None marks a routine that has noted no
        // wait.
        if (s.kind == WaitKind::EndOfFrame || s.kind == WaitKind::FixedUpdate || s.kind == WaitKind::None) return false;
        return Due(s);
    });
}

void Routines::ResumeEndOfFramePhase() {
    RunPhase([](const RoutineState& s) { return s.kind == WaitKind::EndOfFrame; });
}

void Routines::ResumeFixedPhase() {
    RunPhase([](const RoutineState& s) { return s.kind == WaitKind::FixedUpdate; });
}

size_t Routines::RunningCount() {
    size_t n = 0;
    // Counted one by one because g_all also holds finished records that are not yet compacted.
    for (auto& s : g_all)
        if (!s->finished && !s->stopped) ++n;
    return n;
}

void Routines::Clear() {
    // Finishing a routine can destroy objects that stop others; loop until quiet.
    while (!g_all.empty()) {
        // The local list keeps the records alive while their frames are destroyed, and routines
        // started meanwhile land in the emptied g_all for the next round.
        auto all = std::move(g_all);
        g_all.clear();
        for (auto& s : all) Finish(s.get());
    }
    g_needsCompact = false;
}

}  // namespace engine
