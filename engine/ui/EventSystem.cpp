/*
 * Turns the touches that Input reports into pointer events on UI objects. Process keeps one slot
 * per finger id: a press raycasts and stores which object takes the press and which takes the
 * drag, and later moves and the release act on those stored targets. A gesture ends as a click or
 * as a drag, since starting a drag rules the click out. The pointer slots, the current event
 * system and the drag threshold are shared by all event systems.
 */
#include "engine/ui/EventSystem.h"

#include <array>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/resources/Reflect.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UISystem.h"

namespace engine {

namespace {

// Components scene files carry along with the event system; routing needs nothing from them.
class StandaloneInputModule : public Behaviour {};
class GraphicRaycaster : public Behaviour {
public:
    bool ignoreReversedGraphics = true;
    void Reflect(FieldVisitor& v) override { v.Field("ignoreReversedGraphics", ignoreReversedGraphics); }
};

constexpr int kMaxPointers = 10;
struct Pointer {
    PointerEventData data;
    // True from Began until Ended or Canceled; moves and releases without a press are ignored.
    bool active = false;
};
std::array<Pointer, kMaxPointers> g_pointers;
EventSystem* g_current = nullptr;
int g_dragThreshold = 10;

GameObject* HitObject(const Vector2& p) {
    Graphic* g = UISystem::Raycast(p);
    return g ? g->gameObject() : nullptr;
}

void Moved(PointerEventData& e, const Vector2& pos) {
    e.delta = pos - e.position;
    e.position = pos;
    GameObject* drag = e.pointerDrag.get();
    if (!drag) return;
    if (!e.dragging) {
        float t = static_cast<float>(g_dragThreshold);
        // Distance is measured from the press, so slow movement adds up over frames. It is
        // compared squared: with a threshold of 10, a shift of 6 and 8 pixels gives 100, which is
        // not below 100, so the drag begins.
        if (e.useDragThreshold && (pos - e.pressPosition).sqrMagnitude() < t * t) return;
        ExecuteEvents::Execute<IBeginDragHandler>(drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(e); });
        e.dragging = true;
        // Once dragging, the gesture is no tap any more: no click. A press held by something else
        // than the drag handler (a button in a scroll view) is released now.
        e.eligibleForClick = false;
        if (GameObject* press = e.pointerPress.get(); press && press != drag) {
            ExecuteEvents::Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(e); });
            e.pointerPress = nullptr;
        }
    }
    // A resting pointer has a zero delta and sends no OnDrag. The target is fetched again because
    // handlers may have run since the first lookup.
    if (e.dragging && e.delta.sqrMagnitude() > 0)
        if (GameObject* d = e.pointerDrag.get())
            ExecuteEvents::Execute<IDragHandler>(d, [&](IDragHandler& h) { h.OnDrag(e); });
}

void Pressed(PointerEventData& e, const Vector2& pos, int id) {
    // Nothing from this finger's last gesture may carry over, so the data starts blank.
    e = PointerEventData{};
    e.pointerId = id;
    e.position = e.pressPosition = pos;
    GameObject* over = HitObject(pos);
    e.pointerEnter = over;
    e.eligibleForClick = true;
    GameObject* pressed = ExecuteEvents::ExecuteHierarchy<IPointerDownHandler>(
        over, [&](IPointerDownHandler& h) { h.OnPointerDown(e); });
    // An object that handles clicks but not pointer-down must still be remembered as pressed, or
    // the release would find nothing to click.
    if (!pressed) pressed = ExecuteEvents::GetEventHandler<IPointerClickHandler>(over);
    e.pointerPress = pressed;
    e.clickTime = Time::unscaledTime();
    // Looked up apart from the press target, so that a button can take the press while the scroll
    // view around it takes the drag.
    GameObject* drag = ExecuteEvents::GetEventHandler<IDragHandler>(over);
    e.pointerDrag = drag;
    if (drag)
        ExecuteEvents::Execute<IInitializePotentialDragHandler>(
            drag, [&](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(e); });
}

// Handlers run in the order up, click, end of drag, and the targets are cleared only afterwards
// because each step still needs them.
void Released(PointerEventData& e, bool canceled) {
    GameObject* press = e.pointerPress.get();
    if (press) ExecuteEvents::Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(e); });
    GameObject* over = HitObject(e.position);
    e.pointerEnter = over;
    GameObject* clickTarget = ExecuteEvents::GetEventHandler<IPointerClickHandler>(over);
    // The click handler found under the release point must be the pressed object itself, so
    // sliding off a button before letting go sends no click.
    if (!canceled && press && press == clickTarget && e.eligibleForClick) {
        e.clickCount++;
        ExecuteEvents::Execute<IPointerClickHandler>(press, [&](IPointerClickHandler& h) { h.OnPointerClick(e); });
    }
    if (e.dragging)
        if (GameObject* d = e.pointerDrag.get())
            ExecuteEvents::Execute<IEndDragHandler>(d, [&](IEndDragHandler& h) { h.OnEndDrag(e); });
    e.dragging = false;
    e.pointerPress = nullptr;
    e.pointerDrag = nullptr;
    e.eligibleForClick = false;
}

}  // namespace

ENGINE_REGISTER_COMPONENT(EventSystem, "engine::EventSystem");
ENGINE_REGISTER_COMPONENT(StandaloneInputModule, "engine::StandaloneInputModule");
ENGINE_REGISTER_COMPONENT(GraphicRaycaster, "engine::GraphicRaycaster");

GameObject* ExecuteEvents::Parent(GameObject* g) {
    Transform* p = g->transform()->parent();
    return p ? p->gameObject() : nullptr;
}

// Behaviours must be active and enabled to receive events; for other components being alive is
// enough.
bool ExecuteEvents::Usable(const Component* c) {
    if (!c->IsAlive()) return false;
    if (c->IsBehaviour()) return static_cast<const Behaviour*>(c)->isActiveAndEnabled();
    return true;
}

EventSystem* EventSystem::current() { return g_current; }
int& EventSystem::pixelDragThreshold() { return g_dragThreshold; }

void EventSystem::OnEnable() {
    // The first one enabled stays current until it is disabled; later ones do not replace it.
    if (!g_current) g_current = this;
}
void EventSystem::OnDisable() {
    if (g_current == this) g_current = nullptr;
}
// The threshold is a single shared value, so reading any event system's fields sets it for all.
void EventSystem::Reflect(FieldVisitor& v) { v.Field("pixelDragThreshold", g_dragThreshold); }

bool EventSystem::IsPointerOverUI() {
    const int n = Input::touchCount();
    for (int i = 0; i < n; ++i)
        if (UISystem::Raycast(Input::GetTouch(i).position)) return true;
    if (n == 0) return UISystem::Raycast(Input::mousePosition()) != nullptr;
    return false;
}

// Gestures in progress are dropped silently: no pointer-up or end-of-drag event is sent.
void EventSystem::ResetPointers() {
    for (auto& p : g_pointers) p = Pointer{};
}

void EventSystem::Process() {
    const int n = Input::touchCount();
    for (int i = 0; i < n; ++i) {
        Touch t = Input::GetTouch(i);
        // The finger id is the index into the slots, so only 0 to 9 can be tracked.
        if (t.fingerId < 0 || t.fingerId >= kMaxPointers) continue;
        Pointer& p = g_pointers[static_cast<size_t>(t.fingerId)];
        switch (t.phase) {
            case TouchPhase::Began:
                Pressed(p.data, t.position, t.fingerId);
                p.active = true;
                break;
            case TouchPhase::Moved:
            case TouchPhase::Stationary:
                if (p.active) Moved(p.data, t.position);
                break;
            case TouchPhase::Ended:
            case TouchPhase::Canceled:
                if (!p.active) break;
                // The final position counts as a move first, so a drag gets its last step before
                // it ends, and a jump past the threshold on release becomes a drag, not a click.
                Moved(p.data, t.position);
                Released(p.data, t.phase == TouchPhase::Canceled);
                p.active = false;
                break;
        }
    }
}

}  // namespace engine
