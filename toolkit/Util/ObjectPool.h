#pragma once
// A pool of scene components: returned objects are deactivated, terminated ones destroyed.
//
//   ObjectPool<RankerRow> rows(origin, [parent](RankerRow* o) { return CloneUnder(o, parent); }, 10);
//   ObjectPool<RankerRow> rows(origin, content, 10);   // clones origin under content
//
// Objects are inactive from their creation and whenever they are returned; Get does not
// reactivate them (the caller or the object's own OnGet does).
#include <functional>

#include "engine/core/GameObject.h"
#include "engine/resources/Template.h"
#include "toolkit/Util/PoolBase.h"

namespace Korvane::Util {

template <class T>
    requires std::is_base_of_v<engine::Component, T>
class ObjectPool : public PoolBase<T> {
    using Base = PoolBase<T>;

public:
    bool InactiveObject = true;

    ObjectPool(T* origin, typename Base::Generator generator, int capacity)
        : Base(typename Base::DeferPrepare{}, origin, std::move(generator), &ObjectPool::Terminator) {
        this->Setup(capacity);
    }

    // Clones origin's object under initParent, named exactly like origin's (no clone suffix).
    ObjectPool(T* origin, engine::Transform* initParent, int capacity)
        : ObjectPool(origin, initParent, nullptr, capacity) {}
    // The same, then initializer with each new clone when it is set.
    ObjectPool(T* origin, engine::Transform* initParent, std::function<void(T*)> initializer, int capacity)
        : ObjectPool(origin, CloneGenerator(engine::Ref<engine::Transform>(initParent), std::move(initializer)),
                     capacity) {}

    static void Terminator(T* item) {
        if (item && item->gameObject()) engine::Object::Destroy(item->gameObject());
    }

protected:
    static typename Base::Generator CloneGenerator(engine::Ref<engine::Transform> parent,
                                                   std::function<void(T*)> initializer) {
        return [parent, initializer = std::move(initializer)](T* o) -> T* {
            if (!o || !o->IsAlive()) return nullptr;
            T* clone = engine::Instantiate(o, parent.get());
            if (!clone) return nullptr;
            clone->gameObject()->SetName(o->gameObject()->name());
            if (initializer) initializer(clone);
            return clone;
        };
    }

    void OnReturn(T* item) override {
        Base::OnReturn(item);
        if (this->Exists(item) && InactiveObject && item->gameObject()) item->gameObject()->SetActive(false);
    }
};

}  // namespace Korvane::Util
