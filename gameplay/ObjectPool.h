#pragma once
// The gameplay's pool of scene components: idle objects wait hidden in a queue and come out
// oldest first; an empty pool grows by the step its caller gives and never shrinks.
//
//     ObjectPool<GameItem> pool(feedTemplate, 300, poolRoot);
//     GameItem* item = pool.Pop(30);   // 30 more are made when none is idle
//     pool.Push(item);                 // hidden and queued again; the caller re-parents it
//
// A pooled type may add `bool OnPoolPush()` (false refuses the push, e.g. an object that is
// already in the pool) and `void OnPoolPop()`.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/resources/Template.h"

namespace Ashgrove {

template <class T>
class ObjectPool {
public:
    // A pool that was never made: Pop gives null.
    ObjectPool() = default;

    // Clones of a template asset.
    ObjectPool(std::shared_ptr<engine::Template> originPrefab, uint32_t poolSize, engine::Transform* parent)
        : _originParent(parent), _originTemplate(std::move(originPrefab)) {
        Fill(poolSize);
    }
    // Clones of a live object.
    ObjectPool(T* originPrefab, uint32_t poolSize, engine::Transform* parent)
        : _originParent(parent), _originPrefab(originPrefab) {
        Fill(poolSize);
    }

    ObjectPool(ObjectPool&&) noexcept = default;
    ObjectPool& operator=(ObjectPool&&) noexcept = default;
    ObjectPool(const ObjectPool&) = delete;
    ObjectPool& operator=(const ObjectPool&) = delete;

    // The oldest idle object, shown and detached to the scene root; null for a pool never made or
    // one whose template makes nothing.
    T* Pop(uint32_t poolingCount) {
        if (!_pool) return nullptr;
        for (;;) {
            if (_pool->empty()) {
                if (poolingCount == 0 || !Grow(poolingCount)) return nullptr;
            }
            engine::Ref<T> ref = _pool->PopFront();
            T* item = ref.get();
            if (!item) continue;  // destroyed while it waited
            item->transform()->SetParent(nullptr, true);
            item->gameObject()->SetActive(true);
            if constexpr (requires(T& t) { t.OnPoolPop(); }) item->OnPoolPop();
            return item;
        }
    }

    // Hides the item and queues it.
    void Push(T* item) {
        if (!item || !_pool) return;
        if constexpr (requires(T& t) {
                          { t.OnPoolPush() } -> std::convertible_to<bool>;
                      }) {
            if (!item->OnPoolPush()) return;
        }
        item->gameObject()->SetActive(false);
        _pool->PushBack(engine::Ref<T>(item));
    }

    // The object that Pop would hand out next, left in the queue.
    T* PeekOldest() const {
        if (!_pool) return nullptr;
        for (size_t i = 0; i < _pool->size(); ++i)
            if (T* t = _pool->at(i).get()) return t;
        return nullptr;
    }

    bool IsCreated() const { return _pool.has_value(); }
    // Idle objects waiting in the queue.
    size_t Count() const { return _pool ? _pool->size() : 0; }
    // Objects the pool has made in all.
    size_t MadeCount() const { return _made; }
    engine::Transform* OriginParent() const { return _originParent.get(); }

private:
    // The idle queue: a ring over one vector that only ever grows, so that taking and returning
    // objects in play does no heap work.
    class Queue {
    public:
        bool empty() const { return _count == 0; }
        size_t size() const { return _count; }
        const engine::Ref<T>& at(size_t i) const { return _slots[(_head + i) % _slots.size()]; }
        void PushBack(engine::Ref<T> ref) {
            if (_count == _slots.size()) Grow();
            _slots[(_head + _count) % _slots.size()] = std::move(ref);
            ++_count;
        }
        engine::Ref<T> PopFront() {
            engine::Ref<T> ref = std::move(_slots[_head]);
            _slots[_head].reset();
            _head = (_head + 1) % _slots.size();
            --_count;
            return ref;
        }

    private:
        void Grow() {
            std::vector<engine::Ref<T>> bigger(std::max<size_t>(16, _slots.size() * 2));
            for (size_t i = 0; i < _count; ++i) bigger[i] = std::move(_slots[(_head + i) % _slots.size()]);
            _slots = std::move(bigger);
            _head = 0;
        }
        std::vector<engine::Ref<T>> _slots;
        size_t _head = 0, _count = 0;
    };

    void Fill(uint32_t poolSize) {
        _pool.emplace();
        Grow(poolSize);
    }

    // Makes `count` hidden clones under the remembered parent; false when none could be made.
    bool Grow(uint32_t count) {
        bool any = false;
        for (uint32_t i = 0; i < count; ++i) {
            T* item = Make();
            if (!item) break;
            item->gameObject()->SetActive(false);
            if constexpr (requires(T& t) { t.OnPoolPush(); }) item->OnPoolPush();
            _pool->PushBack(engine::Ref<T>(item));
            ++_made;
            any = true;
        }
        return any;
    }

    T* Make() {
        engine::Transform* parent = _originParent.get();
        if (_originTemplate) return engine::InstantiateAs<T>(*_originTemplate, parent);
        if (T* origin = _originPrefab.get()) return engine::Instantiate<T>(origin, parent);
        return nullptr;
    }

    std::optional<Queue> _pool;
    engine::Ref<engine::Transform> _originParent;
    std::shared_ptr<engine::Template> _originTemplate;
    engine::Ref<T> _originPrefab;
    size_t _made = 0;
};

}  // namespace Ashgrove
