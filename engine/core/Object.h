#pragma once
// Base of every engine object and the weak handle game code keeps across objects.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

namespace detail {
// Shared by an object and every handle to it; flips to false when the object is destroyed.
struct Life {
    bool alive = true;
};
}  // namespace detail

class Object {
public:
    Object();
    explicit Object(std::string name);
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    // `first` then `second`, written into the name this object already holds (no new string while
    // it has room).
    void SetName(std::string_view first, std::string_view second) {
        name_.assign(first);
        name_.append(second);
    }
    int32_t GetInstanceID() const { return instanceId_; }

    // True once Destroy was asked for (the object still lives until the end of the frame).
    bool IsDestroyRequested() const { return destroyRequested_; }
    bool IsAlive() const { return life_->alive; }

    // Destroys at the end of the frame (or after `delay` seconds of scaled time).
    static void Destroy(Object* obj, float delay = 0.0f);
    // Destroys now. Meant for tools and scene teardown, not for game code in callbacks.
    static void DestroyImmediate(Object* obj);

    const std::shared_ptr<detail::Life>& life() const { return life_; }

protected:
    // Called by the destroy pass. Objects owned elsewhere (assets) only read as dead afterwards.
    virtual void DestroyNow() { MarkDead(); }
    void MarkDead() { life_->alive = false; }
    friend class World;

    bool destroyRequested_ = false;

private:
    std::string name_;
    int32_t instanceId_;
    std::shared_ptr<detail::Life> life_;
};

// Weak handle: reads as null once the target is destroyed.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) : ptr_(p) {
        if (p) life_ = static_cast<const Object*>(p)->life();
    }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : Ref(other.get()) {}

    T* get() const { return (life_ && life_->alive) ? ptr_ : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    void reset() {
        ptr_ = nullptr;
        life_.reset();
    }
    // Compares as the target engine does: two destroyed or empty handles are equal, and equal to null.
    friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
    friend bool operator==(const Ref& a, std::nullptr_t) { return a.get() == nullptr; }
    friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }

private:
    T* ptr_ = nullptr;
    std::shared_ptr<detail::Life> life_;
};

}  // namespace engine
