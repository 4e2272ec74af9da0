#pragma once
// The static slot of the gameplay's scene singletons: the first live instance claims it, a second
// one logs "<Class>를 2개 이상 생성하려고 합니다." and stays out, and an empty slot is filled by
// looking the component up in the loaded scene.
#include <string>

#include "engine/core/Find.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"

namespace Ashgrove {

template <class T>
class SceneSingleton {
public:
    static T* Get() {
        if (!slot_) slot_ = engine::Ref<T>(engine::FindObjectOfType<T>(true));
        return slot_.get();
    }
    // Only reads the slot (no lookup).
    static T* Peek() { return slot_.get(); }
    // At creation: true when `self` now holds the slot.
    static bool Claim(T* self, const char* className) {
        if (T* held = slot_.get(); held && held != self) {
            engine::Debug::LogError(std::string(className) + "를 2개 이상 생성하려고 합니다.");
            return false;
        }
        slot_ = engine::Ref<T>(self);
        return true;
    }
    static void Release(T* self) {
        if (slot_.get() == self) slot_.reset();
    }

private:
    static inline engine::Ref<T> slot_;
};

}  // namespace Ashgrove
