/*
 * Keeps the list of enabled canvases and runs layout, drawing and hit testing over their trees.
 * Two hooks drive it: one in the input phase updates the layout and then processes events, the
 * other draws. Both drawing and hit testing update first and then walk the canvases in sorting
 * order, drawing from back to front and testing from front to back. A nested canvas that overrides
 * sorting is left out of its parent's walk and gets a turn of its own.
 */
#include "engine/ui/UISystem.h"

#include <algorithm>
#include <cstdint>
#include <typeinfo>
#include <unordered_map>

#include "engine/render/Screen.h"
#include "engine/runtime/FrameLoop.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Mask.h"

namespace engine {

namespace {

struct State {
    std::vector<Canvas*> canvases;  // enabled ones
    std::vector<Canvas*> sorted;    // reused every frame
    std::vector<SafeArea*> safeAreas;
    bool layoutDirty = true;
    // Set while layout runs, so that rect changes made by the layout itself do not ask for another
    // pass.
    bool resolving = false;
    int routeToken = 0;
    int drawToken = 0;
};

// A function-local static is created at first use, so registrations during static initialisation
// find it ready.
State& S() {
    static State s;
    return s;
}

const bool g_installed = (UISystem::Install(), true);

bool OwnCanvasStarts(const GameObject* go, const Transform* owner) {
    // The canvas whose turn it is must not stop at itself, or it would not be walked at all.
    if (go->transform() == owner) return false;
    auto* c = go->GetComponent<Canvas>();
    return c && c->enabled() && c->overrideSorting;
}

// What a component is to the drawing walk, found once per component type: the walk visits every
// node's components each frame, and casting each of them several times was most of its cost.
enum UIKind : uint8_t { kOther = 0, kGroup = 1, kGraphic = 2, kMask = 4, kRectMask = 8, kCanvas = 16 };

uint8_t KindOf(const Component* c) {
    static std::unordered_map<const std::type_info*, uint8_t> kinds;
    // The pointed-to object's dynamic type is the key, so c must not be null. The answer depends
    // on the type alone; whether a component is enabled has to be checked by the caller.
    const std::type_info* type = &typeid(*c);
    auto it = kinds.find(type);
    if (it != kinds.end()) return it->second;
    uint8_t k = kOther;
    if (dynamic_cast<const CanvasGroup*>(c)) k = kGroup;
    else if (dynamic_cast<const Graphic*>(c)) k = kGraphic;
    else if (dynamic_cast<const Mask*>(c)) k = kMask;
    // Added as separate bits, because a type may be one of these on top of the kind found above.
    if (dynamic_cast<const RectMask2D*>(c)) k |= kRectMask;
    if (dynamic_cast<const Canvas*>(c)) k |= kCanvas;
    kinds.emplace(type, k);
    return k;
}

// Alpha of canvas groups above `t` (for canvases drawn on their own).
float AlphaAbove(const Transform* t) {
    // DrawNode counts groups from the canvas node downwards, so the start value covers just those
    // above. A parent group at 0.5 and one on the canvas at 0.5 give 0.25.
    const Transform* p = t->parent();
    return p ? CanvasGroup::Combined(p->gameObject()).alpha : 1.0f;
}

void DrawNode(Transform* t, UIDrawContext& ctx, const Transform* owner) {
    GameObject* go = t->gameObject();
    if (!go->activeInHierarchy()) return;
    const float saved = ctx.alpha;
    float alpha = ctx.alpha;
    Graphic* graphic = nullptr;
    const Mask* mask = nullptr;
    const Canvas* canvas = nullptr;
    bool masks = false;  // an enabled mask of either kind: the node clips its children
    for (auto& c : go->components()) {
        Component* comp = c.get();
        const uint8_t kind = KindOf(comp);
        if (kind == kOther) continue;
        if (kind & kCanvas) {
            if (!canvas) canvas = static_cast<const Canvas*>(comp);
        }
        if (kind & kGroup) {
            auto* g = static_cast<CanvasGroup*>(comp);
            // A group that ignores its parents starts afresh from its own alpha instead of
            // multiplying.
            if (g->enabled()) alpha = g->ignoreParentGroups ? g->alpha : alpha * g->alpha;
        } else if (kind & kGraphic) {
            if (!graphic) graphic = static_cast<Graphic*>(comp);
        } else if (kind & kMask) {
            auto* m = static_cast<const Mask*>(comp);
            if (m->enabled()) mask = m;
        }
        if ((kind & (kMask | kRectMask)) && static_cast<const Behaviour*>(comp)->enabled()) masks = true;
    }
    // A nested canvas that sorts itself is drawn on its own turn.
    if (go->transform() != owner && canvas && canvas->enabled() && canvas->overrideSorting) return;
    // Returns before ctx.alpha is changed, so there is nothing to restore.
    if (alpha <= 0) return;
    ctx.alpha = alpha;
    // The node's own graphic goes first and outside its clip; children are drawn over it. A hidden
    // mask graphic is skipped, but the clip still applies to the children.
    if (graphic && graphic->enabled() && !(mask && !mask->showMaskGraphic)) graphic->Draw(ctx);
    Rect clip;
    const bool clips = masks && ClipRectOf(go, clip);
    if (clips) ctx.painter.PushClip(ctx.ToPainter(clip));
    const auto& kids = t->children();
    for (size_t i = 0; i < kids.size(); ++i) DrawNode(kids[i], ctx, owner);
    if (clips) ctx.painter.PopClip();
    // The context is shared by the whole walk, so siblings need the parent's alpha back.
    ctx.alpha = saved;
}

Graphic* RaycastNode(Transform* t, const Vector2& p, const Transform* owner, bool blocked) {
    GameObject* go = t->gameObject();
    if (!go->activeInHierarchy() || OwnCanvasStarts(go, owner)) return nullptr;
    Graphic* graphic = nullptr;
    for (auto& c : go->components()) {
        Component* comp = c.get();
        if (auto* g = dynamic_cast<CanvasGroup*>(comp)) {
            // blocked is passed by value, so a group affects its own subtree and not its siblings.
            // The walk goes on when blocked, since a group further down may ignore its parents and
            // take hits again.
            if (g->enabled()) blocked = g->ignoreParentGroups ? !g->blocksRaycasts : (blocked || !g->blocksRaycasts);
        } else if (auto* gr = dynamic_cast<Graphic*>(comp)) {
            if (!graphic) graphic = gr;
        }
    }
    Rect clip;
    // A point outside the clip misses the children and the node's own graphic alike; points on the
    // edge count as inside.
    if (ClipRectOf(go, clip) && !(p.x >= clip.xMin() && p.x <= clip.xMax() && p.y >= clip.yMin() && p.y <= clip.yMax()))
        return nullptr;
    // Later siblings and children lie on top.
    const auto& kids = t->children();
    for (size_t i = kids.size(); i-- > 0;)
        if (Graphic* hit = RaycastNode(kids[i], p, owner, blocked)) return hit;
    if (!blocked && graphic && graphic->isActiveAndEnabled() && graphic->raycastTarget && graphic->Raycast(p))
        return graphic;
    return nullptr;
}

}  // namespace

void UISystem::MarkLayoutDirty() {
    if (!S().resolving) S().layoutDirty = true;
}
bool UISystem::layoutDirty() { return S().layoutDirty; }

void UISystem::RegisterCanvas(Canvas* c) {
    auto& v = S().canvases;
    if (std::find(v.begin(), v.end(), c) == v.end()) v.push_back(c);
}
void UISystem::UnregisterCanvas(Canvas* c) {
    std::erase(S().canvases, c);
    // The sorted list keeps its pointers between frames, so a canvas has to leave both lists.
    std::erase(S().sorted, c);
}
void UISystem::RegisterSafeArea(SafeArea* s) {
    auto& v = S().safeAreas;
    if (std::find(v.begin(), v.end(), s) == v.end()) v.push_back(s);
}
void UISystem::UnregisterSafeArea(SafeArea* s) { std::erase(S().safeAreas, s); }

// The returned list is shared and refilled by each call, so it should not be kept across another
// one.
const std::vector<Canvas*>& UISystem::SortedCanvases() {
    auto& s = S();
    s.sorted.clear();
    for (Canvas* c : s.canvases)
        if (c->isRootCanvas() || c->overrideSorting) s.sorted.push_back(c);
    // Insertion sort: stable and allocation-free; the list is short.
    for (size_t i = 1; i < s.sorted.size(); ++i) {
        Canvas* c = s.sorted[i];
        // Equal sorting orders are settled by the enable serial, so of two such canvases the one
        // with the higher serial is drawn on top.
        auto key = [](const Canvas* x) { return std::pair(x->effectiveSortingOrder(), x->enableSerial()); };
        size_t j = i;
        while (j > 0 && key(s.sorted[j - 1]) > key(c)) {
            s.sorted[j] = s.sorted[j - 1];
            --j;
        }
        s.sorted[j] = c;
    }
    return s.sorted;
}

void UISystem::Update() {
    auto& s = S();
    // Canvases are fitted and safe areas refreshed before the layout check, so a change they mark
    // as dirty is resolved in the same call.
    for (size_t i = 0; i < s.canvases.size(); ++i)
        if (s.canvases[i]->isRootCanvas()) s.canvases[i]->FitToScreen();
    for (size_t i = 0; i < s.safeAreas.size(); ++i) s.safeAreas[i]->Refresh();
    if (s.layoutDirty) ResolveLayout();
}

void UISystem::ResolveLayout() {
    auto& s = S();
    // Cleared up front; marks made during the pass are ignored through resolving.
    s.layoutDirty = false;
    s.resolving = true;
    for (size_t i = 0; i < s.canvases.size(); ++i) {
        Canvas* c = s.canvases[i];
        if (!c->isRootCanvas()) continue;
        if (auto* rt = c->rectTransform()) detail::ResolveLayoutTree(rt);
    }
    s.resolving = false;
}

void UISystem::Draw(Painter& p) {
    Update();
    UIDrawContext ctx{p};
    const float sw = static_cast<float>(Screen::width()), sh = static_cast<float>(Screen::height());
    // Painter pixels per screen unit: a painter 1920 wide on a screen of 960 gives 2. A screen
    // without size falls back to 1.
    ctx.sx = sw > 0 ? static_cast<float>(p.width()) / sw : 1.0f;
    ctx.sy = sh > 0 ? static_cast<float>(p.height()) / sh : 1.0f;
    ctx.screenHeight = sh;
    for (Canvas* c : SortedCanvases()) {
        if (!c->isActiveAndEnabled()) continue;
        ctx.alpha = c->isRootCanvas() ? 1.0f : AlphaAbove(c->transform());
        DrawNode(c->transform(), ctx, c->transform());
    }
}

Graphic* UISystem::Raycast(const Vector2& screenPoint) {
    // Brings rects up to date first, so the hit test sees changes made since the last layout.
    Update();
    const auto& sorted = SortedCanvases();
    for (size_t i = sorted.size(); i-- > 0;) {
        Canvas* c = sorted[i];
        if (!c->isActiveAndEnabled()) continue;
        bool blocked = false;
        // Groups above a canvas also decide whether it takes hits, and RaycastNode starts below
        // them.
        if (Transform* p = c->transform()->parent()) blocked = !CanvasGroup::Combined(p->gameObject()).blocksRaycasts;
        if (Graphic* hit = RaycastNode(c->transform(), screenPoint, c->transform(), blocked)) return hit;
    }
    return nullptr;
}

void UISystem::Install() {
    auto& s = S();
    // A token of 0 means not installed. Removing the old hook first lets Install run again without
    // updating or drawing twice per frame.
    if (s.routeToken) FrameLoop::RemoveSystem(s.routeToken);
    s.routeToken = FrameLoop::AddSystem(
        FramePhase::Input,
        [] {
            // Events come after the update, so pointers are tested against the current layout.
            UISystem::Update();
            EventSystem::Process();
        },
        kRouteOrder);
    if (s.drawToken) RemoveDrawPass(s.drawToken);
    s.drawToken = AddDrawPass(kDrawOrder, [](Painter& p) { UISystem::Draw(p); });
}

}  // namespace engine
