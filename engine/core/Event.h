#pragma once
// Multicast events. Handlers may add or remove handlers (themselves included) while the event runs:
// a handler added during an invocation is first called by the next one, a removed one is not called again.
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace engine {

using EventToken = uint64_t;

template <class... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    EventToken Add(Handler h) {
        EventToken t = ++nextToken_;
        entries_.push_back({t, std::move(h)});
        return t;
    }
    EventToken operator+=(Handler h) { return Add(std::move(h)); }
    bool Remove(EventToken t) {
        for (auto& e : entries_)
            if (e.token == t && e.handler) {
                e.handler = nullptr;
                needsCompact_ = true;
                if (depth_ == 0) Compact();
                return true;
            }
        return false;
    }
    void Clear() {
        for (auto& e : entries_) e.handler = nullptr;
        needsCompact_ = true;
        if (depth_ == 0) Compact();
    }
    bool empty() const {
        for (auto& e : entries_)
            if (e.handler) return false;
        return true;
    }
    size_t size() const {
        size_t n = 0;
        for (auto& e : entries_)
            if (e.handler) ++n;
        return n;
    }

    void Invoke(Args... args) {
        ++depth_;
        const size_t n = entries_.size();
        for (size_t i = 0; i < n; ++i) {
            if (!entries_[i].handler) continue;
            // Copy so that a handler removing itself does not destroy the function it runs in.
            Handler h = entries_[i].handler;
            h(args...);
        }
        if (--depth_ == 0 && needsCompact_) Compact();
    }
    void operator()(Args... args) { Invoke(args...); }

private:
    struct Entry {
        EventToken token;
        Handler handler;
    };
    void Compact() {
        std::erase_if(entries_, [](const Entry& e) { return !e.handler; });
        needsCompact_ = false;
    }
    std::vector<Entry> entries_;
    EventToken nextToken_ = 0;
    int depth_ = 0;
    bool needsCompact_ = false;
};

}  // namespace engine
