/*
 * Runs the life cycle of objects, components and behaviours: creation, activation, coroutines and
 * destruction. RefreshActivation decides whether an object is live from its own flags and its
 * parent's state, carries changes down the tree and passes components to ComponentBecameActive or
 * ComponentBecameInactive. Flags on each behaviour keep Awake to a single call and pair OnEnable
 * with OnDisable. Destruction is requested through World, and the DestroyNow methods run disable
 * callbacks first, then OnDestroy, and free memory last. Callbacks can change the hierarchy during
 * a walk, so order and rechecks matter.
 */
#include "engine/core/GameObject.h"

#include <algorithm>
#include <unordered_set>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace engine {

namespace {
// Counts down before use, so the first object gets -1 and the next -2.
int32_t g_nextInstanceId = 0;

// The parameters are taken by value because the coroutine frame must own them: Invoke returns
// before the delay has passed.
Routine InvokeRoutine(float seconds, std::function<void()> fn) {
    if (seconds <= 0)
        co_await NextFrame();
    else
        co_await WaitForSeconds(seconds);
    if (fn) fn();
}
}  // namespace

// ---------------------------------------------------------------- Object

Object::Object() : Object(std::string()) {}
Object::Object(std::string name)
    : name_(std::move(name)), instanceId_(--g_nextInstanceId), life_(std::make_shared<detail::Life>()) {}
// life_ is shared, so a holder of a copy can still read alive after the object's memory is gone.
Object::~Object() { life_->alive = false; }

void Object::Destroy(Object* obj, float delay) {
    if (!obj || !obj->IsAlive()) return;
    World::RequestDestroy(obj, delay);
}

void Object::DestroyImmediate(Object* obj) {
    if (!obj || !obj->IsAlive()) return;
    World::DestroyNow(obj);
}

// ---------------------------------------------------------------- Component

Transform* Component::transform() const { return gameObject_ ? gameObject_->transform() : nullptr; }
const std::string& Component::name() const { return gameObject_->name(); }

void Component::DestroyNow() {
    if (!gameObject_ || static_cast<Component*>(gameObject_->transform()) == this) {
        // A transform goes with its object.
        if (gameObject_) World::DestroyNow(gameObject_);
        return;
    }
    GameObject* go = gameObject_;
    // Callbacks run while the component is still attached: OnDisable first, if OnEnable had run,
    // then OnDestroy, only if Awake had run.
    if (go->activeInHierarchy()) go->ComponentBecameInactive(this);
    if (IsBehaviour()) {
        auto* b = static_cast<Behaviour*>(this);
        if (b->awoken_) b->OnDestroy();
    }
    MarkDead();
    // Erasing the owning pointer frees this component, so no member may be touched after this
    // call.
    go->RemoveComponent(this);
}

// ---------------------------------------------------------------- Behaviour

Behaviour::~Behaviour() {
    // Coroutines and the update list know the behaviour by its pointer, so it is taken out of both
    // before its memory goes.
    Routines::StopAll(this);
    World::RemoveFromUpdate(this);
}

bool Behaviour::isActiveAndEnabled() const {
    return enabled_ && gameObject() && gameObject()->activeInHierarchy();
}

void Behaviour::SetEnabled(bool value) {
    if (enabled_ == value) return;
    enabled_ = value;
    GameObject* go = gameObject();
    // Before Awake only the flag changes, and ComponentBecameActive reads it later. Without the
    // awoken_ test, enabling a component here could run its Awake ahead of its turn.
    if (!go || !go->activeInHierarchy() || !awoken_) return;
    if (value)
        go->ComponentBecameActive(this);
    else
        go->ComponentBecameInactive(this);
}

Coroutine Behaviour::StartCoroutine(Routine routine) {
    if (!gameObject() || !gameObject()->activeInHierarchy()) {
        Debug::LogWarning("Coroutine couldn't be started because the game object '" + name() + "' is inactive!");
        return {};
    }
    return Routines::Start(this, std::move(routine));
}

void Behaviour::StopCoroutine(const Coroutine& c) { Routines::Stop(c); }
void Behaviour::StopAllCoroutines() { Routines::StopAll(this); }

// The delayed call is a coroutine tagged "invoke:" plus the name, which is how CancelInvoke and
// IsInvoking refer to it. On an inactive object nothing is scheduled and, unlike in
// StartCoroutine, nothing is logged.
void Behaviour::Invoke(const std::string& name, float seconds, std::function<void()> fn) {
    if (!gameObject() || !gameObject()->activeInHierarchy()) return;
    Routines::Start(this, InvokeRoutine(seconds, std::move(fn)), "invoke:" + name);
}
void Behaviour::CancelInvoke(const std::string& name) { Routines::StopTagged(this, "invoke:" + name); }
void Behaviour::CancelInvoke() { Routines::StopTagged(this, "invoke:", true); }
bool Behaviour::IsInvoking(const std::string& name) const {
    return Routines::HasTagged(const_cast<Behaviour*>(this), "invoke:" + name);
}

// ---------------------------------------------------------------- GameObject

GameObject::GameObject(const std::string& name, std::unique_ptr<Transform> t) : Object(name) {
    // The raw pointer is taken before the move below empties t. The transform becomes the first
    // component and, as DestroyNow releases components in reverse, the last to go.
    transform_ = t.get();
    t->gameObject_ = this;
    components_.push_back(std::move(t));
    World::Track(this);
}

GameObject::~GameObject() { World::Untrack(this); }

GameObject* GameObject::CreateInternal(const std::string& name, Transform* parent, std::unique_ptr<Transform> t,
                                       bool activateNow) {
    // No smart pointer owns the new object; it lives until DestroyNow deletes it.
    auto* go = new GameObject(name, std::move(t));
    go->suspended_ = !activateNow;
    if (parent) {
        // The link to the parent or scene is made before activation, so Awake and OnEnable already
        // see the object in its place in the tree.
        go->transform_->parent_ = parent;
        parent->children_.push_back(go->transform_);
        go->transform_->MarkDirty();
    } else if (Scene* s = SceneManager::GetActiveScene()) {
        s->AddRoot(go->transform_);
    }
    if (activateNow) go->RefreshActivation(parent ? parent->gameObject()->activeInHierarchy() : true);
    return go;
}

GameObject* GameObject::Create(const std::string& name, Transform* parent) {
    return CreateInternal(name, parent, std::make_unique<Transform>(), true);
}

// Builds an object that stays inactive until Activate is called, even if SetActive(true) comes
// first, so components and children can be set up without callbacks. A null transform is replaced
// by a plain Transform.
GameObject* GameObject::CreateSuspended(const std::string& name, std::unique_ptr<Transform> transform) {
    return CreateInternal(name, nullptr, transform ? std::move(transform) : std::make_unique<Transform>(), false);
}

void GameObject::Activate() {
    // Clear the flag on the whole subtree first so that Awake sees a live hierarchy.
    std::vector<GameObject*> stack{this};
    while (!stack.empty()) {
        GameObject* g = stack.back();
        stack.pop_back();
        // A child left suspended would still count as inactive in RefreshActivation and be passed
        // over.
        g->suspended_ = false;
        for (Transform* c : g->transform_->children_) stack.push_back(c->gameObject());
    }
    Transform* p = transform_->parent_;
    RefreshActivation(p ? p->gameObject()->activeInHierarchy() : true);
}

int GameObject::ChildCount() const { return transform_->childCount(); }
GameObject* GameObject::ChildObject(int i) const { return transform_->GetChild(i)->gameObject(); }
GameObject* GameObject::ParentObject() const {
    return transform_->parent() ? transform_->parent()->gameObject() : nullptr;
}

// Objects are added to a scene as roots only, so a child finds its scene through the top of its
// tree.
Scene* GameObject::scene() const { return transform_->root()->scene_; }

void GameObject::SetLayer(int layer) {
    if (layer_ == layer) return;
    layer_ = layer;
    // Only this object's components are told; children keep their own layer.
    for (size_t i = 0; i < components_.size(); ++i) components_[i]->OnLayerChanged();
}

void GameObject::SetActive(bool value) {
    if (activeSelf_ == value) return;
    activeSelf_ = value;
    Transform* p = transform_->parent_;
    RefreshActivation(p ? p->gameObject()->activeInHierarchy() : true);
}

void GameObject::RefreshActivation(bool parentActive) {
    const bool now = parentActive && activeSelf_ && !suspended_ && !destroying_;
    // An unchanged result ends the walk. When a parent wakes up, a child with activeSelf_ false
    // stays inactive, and nothing below it needs a visit.
    if (now == activeInHierarchy_) return;
    // Stored before any callback runs, so a callback that calls SetActive starts from the new
    // state.
    activeInHierarchy_ = now;
    if (now) {
        // Index loops: Awake may add components or children.
        for (size_t i = 0; i < components_.size(); ++i) {
            if (!activeInHierarchy_) return;  // a callback switched us off again
            ComponentBecameActive(components_[i].get());
        }
        for (size_t i = 0; i < transform_->children_.size(); ++i) {
            if (!activeInHierarchy_) return;
            transform_->children_[i]->gameObject()->RefreshActivation(true);
        }
    } else {
        for (size_t i = 0; i < components_.size(); ++i) {
            Component* c = components_[i].get();
            // Coroutines stop on disabled behaviours as well, and before OnDisable runs.
            if (c->IsBehaviour()) Routines::StopAll(static_cast<Behaviour*>(c));
            ComponentBecameInactive(c);
        }
        for (size_t i = 0; i < transform_->children_.size(); ++i)
            transform_->children_[i]->gameObject()->RefreshActivation(false);
    }
}

void GameObject::ComponentBecameActive(Component* c) {
    if (!c->IsBehaviour()) {
        c->OnActivationChanged(true);
        return;
    }
    auto* b = static_cast<Behaviour*>(c);
    if (!b->awoken_) {
        // Set before the call, so an Awake that enables its own component comes back through here
        // without running Awake twice.
        b->awoken_ = true;
        b->Awake();
        // Awake may have switched the object off, and OnEnable must not follow then.
        if (!activeInHierarchy_ || !b->IsAlive()) return;
    }
    if (b->enabled_ && !b->enableCalled_) {
        // Until ComponentBecameInactive clears this flag, further visits do nothing. Start has its
        // own flags, so switching off and on again does not queue it a second time.
        b->enableCalled_ = true;
        World::AddToUpdate(b);
        if (!b->started_ && !b->startQueued_) World::QueueStart(b);
        b->OnEnable();
    }
}

void GameObject::ComponentBecameInactive(Component* c) {
    if (!c->IsBehaviour()) {
        c->OnActivationChanged(false);
        return;
    }
    auto* b = static_cast<Behaviour*>(c);
    if (b->enableCalled_) {
        // Cleared before OnDisable, so a callback that disables the component or its object does
        // not trigger OnDisable again.
        b->enableCalled_ = false;
        World::RemoveFromUpdate(b);
        b->OnDisable();
    }
}

Component* GameObject::AddComponentInstance(std::unique_ptr<Component> c) {
    Component* raw = c.get();
    raw->gameObject_ = this;
    components_.push_back(std::move(c));
    raw->OnAttached();
    // When this happens inside an Awake, the loop in RefreshActivation reaches the new component
    // as well; for a behaviour the flags make that second visit do nothing.
    if (activeInHierarchy_) ComponentBecameActive(raw);
    return raw;
}

void GameObject::RemoveComponent(Component* c) {
    auto it = std::find_if(components_.begin(), components_.end(), [c](auto& p) { return p.get() == c; });
    if (it != components_.end()) components_.erase(it);
}

void GameObject::DontDestroyOnLoad(GameObject* go) {
    if (!go) return;
    if (go->transform_->parent_) {
        Debug::LogWarning("DontDestroyOnLoad only works for root GameObjects or components on root GameObjects.");
        return;
    }
    Scene* persistent = SceneManager::PersistentScene();
    Scene* current = go->transform_->scene_;
    if (current == persistent) return;
    // The object leaves the roots of its old scene before it joins the persistent ones. An object
    // without a scene is simply added.
    if (current) current->RemoveRoot(go->transform_);
    persistent->AddRoot(go->transform_);
}

GameObject* GameObject::Find(const std::string& nameOrPath) {
    GameObject* found = nullptr;
    const bool isPath = nameOrPath.find('/') != std::string::npos;
    World::ForEachRoot([&](GameObject* root) {
        if (found || !root->activeInHierarchy()) return;
        if (isPath) {
            // "/A/B/C" becomes "A/B/C": the root must be named A, and "B/C" is looked up from its
            // transform.
            std::string p = nameOrPath[0] == '/' ? nameOrPath.substr(1) : nameOrPath;
            auto slash = p.find('/');
            if (p.substr(0, slash) != root->name()) return;
            Transform* t = root->transform()->Find(p.substr(slash + 1));
            if (t && t->gameObject()->activeInHierarchy()) found = t->gameObject();
            return;
        }
        std::vector<Transform*> stack{root->transform()};
        while (!stack.empty() && !found) {
            Transform* t = stack.back();
            stack.pop_back();
            // An inactive object is dropped together with everything below it.
            if (!t->gameObject()->activeInHierarchy()) continue;
            if (t->gameObject()->name() == nameOrPath) {
                found = t->gameObject();
                break;
            }
            // Children are pushed in reverse so that the first child is popped first. Of several
            // objects with the same name under a root, the first in depth-first order wins.
            for (auto it = t->children_.rbegin(); it != t->children_.rend(); ++it) stack.push_back(*it);
        }
    });
    return found;
}

void GameObject::DestroyNow() {
    // A callback may ask to destroy the object again while it is being torn down; that request
    // ends here.
    if (destroying_) return;
    // Disable callbacks for the whole tree first, then destroy callbacks, then free.
    std::vector<GameObject*> tree;
    std::vector<GameObject*> stack{this};
    while (!stack.empty()) {
        GameObject* g = stack.back();
        stack.pop_back();
        tree.push_back(g);
        for (Transform* c : g->transform_->children_) stack.push_back(c->gameObject());
    }
    // The whole tree counts as dying before any callback runs, so callbacks cannot free part of it.
    for (GameObject* g : tree) g->destroying_ = true;
    Transform* p = transform_->parent_;
    RefreshActivation(false);  // disable callbacks; activeSelf keeps its value as the engine does
    for (GameObject* g : tree) {
        for (size_t i = 0; i < g->components_.size(); ++i) {
            Component* c = g->components_[i].get();
            // A behaviour whose Awake never ran gets no OnDestroy.
            if (c->IsBehaviour() && static_cast<Behaviour*>(c)->awoken_) static_cast<Behaviour*>(c)->OnDestroy();
        }
    }
    // Detach from parent or scene.
    if (p) {
        p->RemoveChild(transform_);
        transform_->parent_ = nullptr;
    } else if (transform_->scene_) {
        transform_->scene_->RemoveRoot(transform_);
    }
    for (GameObject* g : tree) {
        // The whole tree is marked dead before any of it is freed, so a destructor that checks a
        // neighbour finds it no longer alive.
        for (auto& c : g->components_) c->MarkDead();
        g->MarkDead();
    }
    // Children are freed with their parents, deepest last-in first.
    for (auto it = tree.rbegin(); it != tree.rend(); ++it) {
        GameObject* g = *it;
        for (auto cit = g->components_.rbegin(); cit != g->components_.rend(); ++cit) cit->reset();
        g->components_.clear();
        delete g;
    }
}

}  // namespace engine
