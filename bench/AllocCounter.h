#pragma once
// Counts heap allocations in a benchmark program: include it in exactly one source file of the
// program (it replaces the global operator new and delete), switch `AllocCounter::counting` on
// around the measured work and read `AllocCounter::allocs`.
#include <cstddef>
#include <cstdlib>
#include <new>

// The counter hands out malloc'd blocks and frees them the same way.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

struct AllocCounter {
    static inline bool counting = false;
    static inline long long allocs = 0;
    // Told of each counted allocation (e.g. to find where they come from); may be null.
    static inline void (*onAlloc)(std::size_t bytes) = nullptr;
    static void Count(std::size_t n) {
        if (!counting) return;
        ++allocs;
        if (onAlloc) {
            counting = false;  // the hook may allocate
            onAlloc(n);
            counting = true;
        }
    }
};

void* operator new(std::size_t n) {
    AllocCounter::Count(n);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n) { return operator new(n); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
    AllocCounter::Count(n);
    return std::malloc(n ? n : 1);
}
void* operator new[](std::size_t n, const std::nothrow_t& t) noexcept { return operator new(n, t); }
void* operator new(std::size_t n, std::align_val_t a) {
    AllocCounter::Count(n);
    const std::size_t al = static_cast<std::size_t>(a);
    if (void* p = std::aligned_alloc(al, (n + al - 1) / al * al)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n, std::align_val_t a) { return operator new(n, a); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
