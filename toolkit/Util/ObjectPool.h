#pragma once
// A pool of scene components: returned objects are deactivated, terminated ones destroyed.
//
//   ObjectPool<RankerRow> rows(origin, [parent](RankerRow* o) { return CloneUnder(o, parent); }, 10);
//
// Objects are inactive from their creation and whenever they are returned; Get does not
// reactivate them (the caller or the object's own OnGet does).
#include "engine/core/GameObject.h"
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

    static void Terminator(T* item) {
        if (item && item->gameObject()) engine::Object::Destroy(item->gameObject());
    }

protected:
    void OnReturn(T* item) override {
        Base::OnReturn(item);
        if (this->Exists(item) && InactiveObject && item->gameObject()) item->gameObject()->SetActive(false);
    }
};

}  // namespace Korvane::Util
