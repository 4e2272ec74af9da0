#pragma once
// Objects, components and behaviours with their lifecycle.
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {

class GameObject;
class Transform;
class Collider;
class Scene;
class FieldVisitor;

class Component : public Object {
public:
    Component() = default;
    ~Component() override = default;

    GameObject* gameObject() const { return gameObject_; }
    Transform* transform() const;
    const std::string& name() const;

    template <class T> T* GetComponent() const;
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> T* GetComponentInParent(bool includeInactive = false) const;
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;

    // Called right after the component is attached, before Awake (registries use it).
    virtual void OnAttached() {}
    // The editor-set fields, by name (templates, scene files, plain-record JSON).
    virtual void Reflect(FieldVisitor& /*v*/) {}
    virtual bool IsBehaviour() const { return false; }
    // Colliders and renderers follow the activation of their object.
    virtual void OnActivationChanged(bool /*activeAndEnabled*/) {}
    // Called when the object's layer changes.
    virtual void OnLayerChanged() {}
    // Called whenever the object's transform (or an ancestor) moves, while the transform has move
    // watchers (Transform::AddMoveWatcher); colliders use it instead of polling every transform.
    virtual void OnTransformMoved() {}

protected:
    void DestroyNow() override;

private:
    friend class GameObject;
    friend class World;
    GameObject* gameObject_ = nullptr;
};

// Base of every scripted component: lifecycle callbacks, routines, delayed calls.
class Behaviour : public Component {
public:
    Behaviour() = default;
    ~Behaviour() override;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool value);
    bool isActiveAndEnabled() const;
    bool IsBehaviour() const final { return true; }

    // Lifecycle, in the order the engine calls them.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter(Collider* /*other*/) {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationFocus(bool /*focused*/) {}
    virtual void OnApplicationQuit() {}

    // Runs the routine at once up to its first wait. Refused (logged, empty handle) while inactive.
    Coroutine StartCoroutine(Routine routine);
    void StopCoroutine(const Coroutine& c);
    void StopAllCoroutines();

    // Named delayed calls on scaled time.
    void Invoke(const std::string& name, float seconds, std::function<void()> fn);
    void CancelInvoke(const std::string& name);
    void CancelInvoke();
    bool IsInvoking(const std::string& name) const;

    bool started() const { return started_; }
    bool awoken() const { return awoken_; }

private:
    friend class GameObject;
    friend class World;
    friend class Component;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enableCalled_ = false;  // OnEnable ran and OnDisable has not
    bool startQueued_ = false;
    int updateSlot_ = -1;
    int lateSlot_ = -1;
};

class GameObject final : public Object {
public:
    // Creates an active object, a root of the active scene (or a child of `parent`).
    static GameObject* Create(const std::string& name = "GameObject", Transform* parent = nullptr);
    // The same with a Transform subclass (for example a RectTransform).
    template <class TTransform>
    static GameObject* CreateWith(const std::string& name, Transform* parent = nullptr) {
        return CreateInternal(name, parent, std::make_unique<TTransform>(), true);
    }
    // Builds an object whose lifecycle waits until `Activate` (used by templates and scene files).
    static GameObject* CreateSuspended(const std::string& name, std::unique_ptr<Transform> transform);

    Transform* transform() const { return transform_; }
    Scene* scene() const;

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool value);

    int layer() const { return layer_; }
    void SetLayer(int layer);
    const std::string& tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(const std::string& t) const { return tag_ == t; }

    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        return static_cast<T*>(AddComponentInstance(std::make_unique<T>(std::forward<Args>(args)...)));
    }
    Component* AddComponentInstance(std::unique_ptr<Component> c);

    template <class T>
    T* GetComponent() const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    void GetComponents(std::vector<T*>& out) const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const;

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Hands the object to the persistent set that survives scene loads (roots only, as the engine does).
    static void DontDestroyOnLoad(GameObject* go);

    // Finds an active object by name, or by path "A/B/C" from a root.
    static GameObject* Find(const std::string& nameOrPath);

    ~GameObject() override;

    // Runs creation and enable callbacks of a suspended tree (templates, scene files).
    void Activate();
    bool suspended() const { return suspended_; }

protected:
    void DestroyNow() override;

    // Hierarchy access that does not need the complete Transform type.
    int ChildCount() const;
    GameObject* ChildObject(int i) const;
    GameObject* ParentObject() const;

private:
    friend class Transform;
    friend class World;
    friend class Component;
    friend class Behaviour;
    GameObject(const std::string& name, std::unique_ptr<Transform> t);
    static GameObject* CreateInternal(const std::string& name, Transform* parent, std::unique_ptr<Transform> t,
                                      bool activateNow);
    void RemoveComponent(Component* c);

    // Recomputes activeInHierarchy for this subtree and runs the callbacks that follow.
    void RefreshActivation(bool parentActive);
    void ComponentBecameActive(Component* c);
    void ComponentBecameInactive(Component* c);

    Transform* transform_ = nullptr;
    std::vector<std::unique_ptr<Component>> components_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool suspended_ = false;
    bool destroying_ = false;
};


template <class T>
T* Component::GetComponent() const { return gameObject_->GetComponent<T>(); }
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return gameObject_->GetComponentInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent(bool includeInactive) const {
    return gameObject_->GetComponentInParent<T>(includeInactive);
}
template <class T>
std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    gameObject_->GetComponentsInChildren<T>(out, includeInactive);
    return out;
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (auto* t = GetComponent<T>()) return t;
    for (int i = 0, n = ChildCount(); i < n; ++i)
        if (auto* t = ChildObject(i)->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}
template <class T>
void GameObject::GetComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return;
    GetComponents<T>(out);
    for (int i = 0, n = ChildCount(); i < n; ++i) ChildObject(i)->GetComponentsInChildren<T>(out, includeInactive);
}
template <class T>
T* GameObject::GetComponentInParent(bool includeInactive) const {
    for (const GameObject* go = this; go; go = go->ParentObject()) {
        if (!includeInactive && !go->activeInHierarchy()) continue;
        if (auto* c = go->GetComponent<T>()) return c;
    }
    return nullptr;
}

}  // namespace engine

#include "engine/core/Transform.h"
