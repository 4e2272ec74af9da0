#pragma once
// Pointer events for UI and game components. Each frame, after input is sampled, every touch
// (the mouse is finger 0) is raycast against the canvases: the topmost raycast target under it
// (higher sorting order first, later siblings over earlier ones, children over parents) gets the
// event, and handlers are looked up from it toward the root. Canvas groups with blocksRaycasts off
// take their subtree out; any raycast target (an opaque panel too) hides what lies below it.
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/math/Math.h"

namespace engine {

class Graphic;

struct PointerEventData {
    int pointerId = 0;
    Vector2 position;       // screen pixels, origin bottom-left
    Vector2 delta;          // since the last event
    Vector2 pressPosition;  // where the press began
    Ref<GameObject> pointerEnter;  // the raycast hit under the pointer
    Ref<GameObject> pointerPress;  // what got the press (and will get the click)
    Ref<GameObject> pointerDrag;   // what takes drags
    bool dragging = false;
    bool eligibleForClick = false;
    bool useDragThreshold = true;
    int clickCount = 0;
    float clickTime = 0;
    bool used = false;
    void Use() { used = true; }
};

class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& e) = 0;
};
class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& e) = 0;
};
class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& e) = 0;
};
class IInitializePotentialDragHandler {
public:
    virtual ~IInitializePotentialDragHandler() = default;
    virtual void OnInitializePotentialDrag(PointerEventData& e) = 0;
};
class IBeginDragHandler {
public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& e) = 0;
};
class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& e) = 0;
};
class IEndDragHandler {
public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& e) = 0;
};

// Finding and calling handlers on an object and its ancestors.
class ExecuteEvents {
public:
    // The nearest object from `go` up that has an active, enabled handler of type H.
    template <class H>
    static GameObject* GetEventHandler(GameObject* go) {
        for (GameObject* g = go; g; g = Parent(g))
            if (Has<H>(g)) return g;
        return nullptr;
    }
    template <class H>
    static bool Has(const GameObject* go) {
        if (!go || !go->activeInHierarchy()) return false;
        for (auto& c : go->components())
            if (dynamic_cast<H*>(c.get()) && Usable(c.get())) return true;
        return false;
    }
    // Calls every handler of type H on `go`; false when there was none.
    template <class H, class Fn>
    static bool Execute(GameObject* go, Fn&& fn) {
        if (!go || !go->activeInHierarchy()) return false;
        bool any = false;
        const auto& comps = go->components();
        for (size_t i = 0; i < comps.size(); ++i) {
            Component* c = comps[i].get();
            auto* h = dynamic_cast<H*>(c);
            if (!h || !Usable(c)) continue;
            any = true;
            fn(*h);
            if (!go->IsAlive() || !go->activeInHierarchy()) break;
        }
        return any;
    }
    // Execute on the nearest object that handles H; returns it (null when none).
    template <class H, class Fn>
    static GameObject* ExecuteHierarchy(GameObject* go, Fn&& fn) {
        GameObject* target = GetEventHandler<H>(go);
        if (target) Execute<H>(target, fn);
        return target;
    }

private:
    static GameObject* Parent(GameObject* g);
    static bool Usable(const Component* c);
};

// The event system object of scenes (its presence is not needed for routing; it carries settings).
class EventSystem : public Behaviour {
public:
    static EventSystem* current();
    // Movement in pixels before a press turns into a drag.
    static int& pixelDragThreshold();

    // Whether any pointer (or the mouse) is over a raycast target of the UI.
    static bool IsPointerOverUI();
    static bool IsPointerOverGameObject(int pointerId = -1) { (void)pointerId; return IsPointerOverUI(); }
    bool isPointerOverGameObject() const { return IsPointerOverUI(); }

    // One frame of routing (the UI system calls it in the input phase).
    static void Process();
    // Drops every pointer's state (tests, scene teardown).
    static void ResetPointers();

    void OnEnable() override;
    void OnDisable() override;
    void Reflect(FieldVisitor& v) override;
};

}  // namespace engine
