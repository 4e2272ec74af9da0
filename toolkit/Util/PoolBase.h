#pragma once
// A capacity-bounded pool of reusable objects, handed out last-returned-first.
//
//   PoolBase<Row> pool(origin, [](Row* o) { return new Row(*o); }, [](Row* r) { delete r; }, 8);
//   Row* row = pool.Get();
//   pool.Return(row);
//
// Items are pointers; the pool owns none of them itself: the generator makes them, the
// terminator disposes of them. Failures of the generator, the terminator or the hooks are
// logged as exceptions and never leave the pool.
//
// Engine objects (components and the like) are watched through their life handle: an item
// destroyed behind the pool's back gets no more hooks and no terminator, and is dropped
// instead of being handed out again.
//
// Subclasses that override hooks build through the protected deferring constructor and
// call Setup(capacity) at the end of their own constructor, so that the first objects
// already pass through the overridden hooks.
#include <algorithm>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"

namespace Korvane::Util {

class IPoolObject;

// What a pooled object sees of its pool. Items that are not of the pool's type count as absent.
// (A pool's own typed operations hide these; reach them through an IPoolBase reference.)
class IPoolBase {
public:
    virtual ~IPoolBase() = default;
    bool Contains(IPoolObject* item) { return PoolContains(item); }
    void Return(IPoolObject* item) { PoolReturn(item); }
    void Terminate(IPoolObject* item) { PoolTerminate(item); }

protected:
    virtual bool PoolContains(IPoolObject* item) = 0;
    virtual void PoolReturn(IPoolObject* item) = 0;
    virtual void PoolTerminate(IPoolObject* item) = 0;
};

// Implemented by objects that want to know about their pool.
class IPoolObject {
public:
    virtual ~IPoolObject() = default;
    virtual void SetOwnPool(IPoolBase* pool) = 0;
    virtual IPoolBase* OwnPool() const = 0;
    virtual void OnGenerate() {}
    virtual void OnGet() {}
    virtual void OnReturn() {}
    virtual void OnTerminate() {}
};

namespace detail {
void LogPoolFailure(const char* step, const std::exception* e);
}

template <class T>
class PoolBase : public IPoolBase {
public:
    using Generator = std::function<T*(T*)>;
    using Terminator = std::function<void(T*)>;

    static constexpr int32_t Limit = 2147483591;

    PoolBase(T* origin, Generator generator, Terminator terminator, int capacity)
        : PoolBase(DeferPrepare{}, origin, std::move(generator), std::move(terminator)) {
        Setup(capacity);
    }

    ~PoolBase() override {
        // Pooled objects outlive the pool; they must not keep pointing at it.
        for (T* item : actives) ClearOwnPool(item);
        for (T* item : inactives) ClearOwnPool(item);
    }

    PoolBase(const PoolBase&) = delete;
    PoolBase& operator=(const PoolBase&) = delete;

    T* Origin() const { return origin_; }
    int32_t Capacity() const { return capacity_; }
    int32_t Count() const { return ActiveCount() + InactiveCount(); }
    int32_t ActiveCount() const { return static_cast<int32_t>(actives.size()); }
    int32_t InactiveCount() const { return static_cast<int32_t>(inactives.size()); }
    int32_t AvailableCount() const { return capacity_ - ActiveCount(); }
    int32_t EmptyCount() const { return capacity_ - Count(); }

    T* Get(bool increaseCapacity = true) {
        while (!inactives.empty()) {
            T* item = inactives.back();
            inactives.pop_back();
            if (!Exists(item)) {  // destroyed while it waited
                Forget(item);
                continue;
            }
            actives.insert(item);
            RunGetHooks(item);
            return item;
        }
        if (increaseCapacity && EmptyCount() <= 0) ResizeWide(static_cast<int64_t>(capacity_) + 1, false);
        if (EmptyCount() <= 0) return nullptr;
        T* item = TryGenerate();
        if (!item) return nullptr;
        actives.insert(item);
        RunGetHooks(item);
        return item;
    }

    void Return(T* item) {
        if (IsTrueNull(item)) return;
        auto it = actives.find(item);
        if (it == actives.end()) return;
        actives.erase(it);
        RunReturnHooks(item);
        inactives.push_back(item);
    }

    void ReturnAll() {
        std::vector<T*> items(actives.begin(), actives.end());
        for (T* item : items) RunReturnHooks(item);
        actives.clear();
        inactives.insert(inactives.end(), items.begin(), items.end());
    }

    void Terminate(T* item) {
        if (IsTrueNull(item)) return;
        if (auto it = actives.find(item); it != actives.end()) {
            actives.erase(it);
            RunReturnHooks(item);
            RunTerminate(item);
            return;
        }
        if (auto it = std::find(inactives.begin(), inactives.end(), item); it != inactives.end()) {
            inactives.erase(it);
            RunTerminate(item);
        }
    }

    virtual void Clear(bool trimExcess = false) {
        std::vector<T*> handedOut(actives.begin(), actives.end());
        actives.clear();
        for (T* item : handedOut) {
            RunReturnHooks(item);
            RunTerminate(item);
        }
        std::vector<T*> available = std::move(inactives);
        inactives.clear();
        for (T* item : available) RunTerminate(item);
        if (trimExcess) TrimExcess();
    }

    // A negative capacity is a caller error: logged, nothing changes.
    virtual void Resize(int capacity, bool trimExcess = false) { ResizeWide(capacity, trimExcess); }

    void Prepare(int count, bool increaseCapacity = true) {
        if (count <= 0) return;
        if (increaseCapacity && EmptyCount() < count) ResizeWide(static_cast<int64_t>(capacity_) + count, false);
        if (EmptyCount() < count) return;
        const int32_t wanted = GetOptimalCapacity(InactiveCount() + count);
        if (inactives.capacity() - inactives.size() < static_cast<size_t>(count))
            inactives.reserve(static_cast<size_t>(wanted));
        for (int i = 0; i < count; ++i) {
            T* item = TryGenerate();
            if (!item) continue;
            RunReturnHooks(item);
            inactives.push_back(item);
        }
    }

    void TrimExcess() {
        actives.rehash(0);
        std::vector<T*> trimmed;
        trimmed.reserve(static_cast<size_t>(GetOptimalCapacity(InactiveCount())));
        trimmed.assign(inactives.begin(), inactives.end());
        inactives.swap(trimmed);
    }

    bool Contains(T* item) const {
        if (IsTrueNull(item)) return false;
        return actives.count(item) > 0 || std::find(inactives.begin(), inactives.end(), item) != inactives.end();
    }

    // Reorders the available objects, and so which one is handed out next (the last first).
    template <class Less>
    void SortInactives(Less less) {
        std::sort(inactives.begin(), inactives.end(), less);
    }

    // Live views: the pool must not change while one is walked.
    const std::unordered_set<T*>& GetActives() const { return actives; }
    const std::vector<T*>& GetInactives() const { return inactives; }
    std::vector<T*> CloneActives() const { return {actives.begin(), actives.end()}; }
    std::vector<T*> CloneInactives() const { return inactives; }

    static int32_t GetOptimalCapacity(int64_t count) {
        if (count < 4) return 4;
        if (count >= Limit) return Limit;
        int64_t n = 4;
        while (n < count) n <<= 1;
        return n > Limit ? Limit : static_cast<int32_t>(n);
    }

    static bool IsTrueNull(const T* obj) { return obj == nullptr; }

protected:
    bool PoolContains(IPoolObject* item) override { return Contains(AsT(item)); }
    void PoolReturn(IPoolObject* item) override { Return(AsT(item)); }
    void PoolTerminate(IPoolObject* item) override { Terminate(AsT(item)); }

    struct DeferPrepare {};
    // Stores the functions without creating anything; the subclass calls Setup.
    PoolBase(DeferPrepare, T* origin, Generator generator, Terminator terminator)
        : origin_(origin), generator_(std::move(generator)), terminator_(std::move(terminator)) {
        if (!generator_)
            engine::Debug::LogException("PoolBase : generator is null");
        else if (!terminator_)
            engine::Debug::LogException("PoolBase : terminator is null");
    }

    void Setup(int capacity) {
        if (!generator_ || !terminator_) return;  // refused at construction: the pool stays empty
        Resize(capacity);
        Prepare(capacity);
    }

    // Pool hooks; they run before the object's own.
    virtual void OnGenerate(T* /*item*/) {}
    virtual void OnGet(T* /*item*/) {}
    virtual void OnReturn(T* /*item*/) {}
    virtual void OnTerminate(T* /*item*/) {}

    // False once an engine object was destroyed (always true for other non-null items).
    bool Exists(T* item) const {
        if (IsTrueNull(item)) return false;
        if constexpr (kIsEngineObject) {
            auto it = lives_.find(item);
            return it == lives_.end() || it->second->alive;
        } else {
            return true;
        }
    }

    std::unordered_set<T*> actives;
    std::vector<T*> inactives;

private:
    static constexpr bool kIsEngineObject = std::is_base_of_v<engine::Object, T>;

    static T* AsT(IPoolObject* item) {
        if (!item) return nullptr;
        if constexpr (std::is_base_of_v<IPoolObject, T>)
            return dynamic_cast<T*>(item);
        else if constexpr (std::is_polymorphic_v<T>)
            return dynamic_cast<T*>(item);
        else
            return nullptr;
    }

    IPoolObject* AsPoolObject(T* item) const {
        if (!Exists(item)) return nullptr;
        if constexpr (std::is_base_of_v<IPoolObject, T>)
            return static_cast<IPoolObject*>(item);
        else if constexpr (std::is_polymorphic_v<T>)
            return dynamic_cast<IPoolObject*>(item);
        else
            return nullptr;
    }

    void ClearOwnPool(T* item) {
        if (IPoolObject* po = AsPoolObject(item); po && po->OwnPool() == this) po->SetOwnPool(nullptr);
    }

    template <class F>
    bool Guard(const char* step, F&& f) {
        try {
            f();
            return true;
        } catch (const std::exception& e) {
            detail::LogPoolFailure(step, &e);
        } catch (...) {
            detail::LogPoolFailure(step, nullptr);
        }
        return false;
    }

    void ResizeWide(int64_t capacity, bool trimExcess) {
        if (capacity < 0) {
            engine::Debug::LogException(engine::Format(
                "PoolBase.Resize : Specified argument was out of the range of valid values. (Parameter 'capacity')"
                " Actual value was {0}.",
                capacity));
            return;
        }
        if (capacity == capacity_) return;
        if (capacity > Limit) {
            engine::Debug::Log(engine::Format("{0} : {1} greater than {2}({3}/{4})", "Resize", "capacity", "Limit",
                                              capacity, Limit));
            return;
        }
        if (capacity < ActiveCount()) return;
        const bool grew = capacity > capacity_;
        capacity_ = static_cast<int32_t>(capacity);
        if (grew) return;
        for (int32_t over = Count() - capacity_; over > 0 && !inactives.empty(); --over) {
            T* item = inactives.back();
            inactives.pop_back();
            RunTerminate(item);
        }
        if (trimExcess) TrimExcess();
    }

    T* TryGenerate() {
        if (!generator_) return nullptr;
        T* item = nullptr;
        if (!Guard("generate", [&] { item = generator_(origin_); })) return nullptr;
        if (!item) return nullptr;
        Forget(item);  // a stale entry of a destroyed object may share the new address
        if constexpr (kIsEngineObject) lives_[item] = static_cast<const engine::Object*>(item)->life();
        bool ok = Guard("generate", [&] {
            if (IPoolObject* po = AsPoolObject(item)) po->SetOwnPool(this);
            OnGenerate(item);
            if (IPoolObject* po = AsPoolObject(item)) po->OnGenerate();
        });
        if (!ok) {
            RunTerminate(item);
            return nullptr;
        }
        return item;
    }

    // Hooks and the terminator only ever see objects that still exist.
    void RunGetHooks(T* item) {
        if (!Exists(item)) return;
        Guard("get", [&] {
            OnGet(item);
            if (IPoolObject* po = AsPoolObject(item)) po->OnGet();
        });
    }

    void RunReturnHooks(T* item) {
        if (!Exists(item)) return;
        Guard("return", [&] {
            OnReturn(item);
            if (IPoolObject* po = AsPoolObject(item)) po->OnReturn();
        });
    }

    void RunTerminate(T* item) {
        if (Exists(item)) {
            Guard("terminate", [&] {
                OnTerminate(item);
                if (IPoolObject* po = AsPoolObject(item)) {
                    po->OnTerminate();
                    po->SetOwnPool(nullptr);
                }
            });
            if (terminator_) Guard("terminator", [&] { terminator_(item); });
        }
        if constexpr (kIsEngineObject) lives_.erase(item);
    }

    // Drops every trace of an item without hooks (a destroyed object, or a stale address).
    void Forget(T* item) {
        actives.erase(item);
        std::erase(inactives, item);
        if constexpr (kIsEngineObject) lives_.erase(item);
    }

    T* origin_ = nullptr;
    Generator generator_;
    Terminator terminator_;
    int32_t capacity_ = 0;
    std::unordered_map<T*, std::shared_ptr<engine::detail::Life>> lives_;
};

}  // namespace Korvane::Util
