/*
 * Works out how canvases map to the screen and answers what the UI asks of the hierarchy: which
 * canvas is the root, which sorting order applies, how canvas groups combine and which rect clips.
 * An enabled canvas registers with UISystem, and a root one sizes its rect to the screen divided
 * by the scale factor, taken from an enabled CanvasScaler on the same object or else from its own
 * field. The walks up the parents skip disabled canvases and groups.
 */
#include "engine/ui/Canvas.h"

#include <cmath>

#include "engine/render/Screen.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/resources/Reflect.h"
#include "engine/ui/Mask.h"
#include "engine/ui/UISystem.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(Canvas, "engine::Canvas");
ENGINE_REGISTER_COMPONENT(CanvasScaler, "engine::CanvasScaler");
ENGINE_REGISTER_COMPONENT(CanvasGroup, "engine::CanvasGroup");
ENGINE_REGISTER_COMPONENT(SafeArea, "engine::SafeArea");
ENGINE_REGISTER_COMPONENT(Mask, "engine::Mask");
ENGINE_REGISTER_COMPONENT(RectMask2D, "engine::RectMask2D");

namespace {
// Initialising this constant is what runs the registrations at start-up; the && chain stops at the
// first one that yields false.
const bool g_enums =
    RegisterEnumNames<Canvas::RenderMode>({{"ScreenSpaceOverlay", Canvas::RenderMode::ScreenSpaceOverlay},
                                           {"ScreenSpaceCamera", Canvas::RenderMode::ScreenSpaceCamera},
                                           {"WorldSpace", Canvas::RenderMode::WorldSpace}}) &&
    RegisterEnumNames<CanvasScaler::ScaleMode>(
        {{"ConstantPixelSize", CanvasScaler::ScaleMode::ConstantPixelSize},
         {"ScaleWithScreenSize", CanvasScaler::ScaleMode::ScaleWithScreenSize},
         {"ConstantPhysicalSize", CanvasScaler::ScaleMode::ConstantPhysicalSize}}) &&
    RegisterEnumNames<CanvasScaler::ScreenMatchMode>(
        {{"MatchWidthOrHeight", CanvasScaler::ScreenMatchMode::MatchWidthOrHeight},
         {"Expand", CanvasScaler::ScreenMatchMode::Expand},
         {"Shrink", CanvasScaler::ScreenMatchMode::Shrink}});
// Only counts up, so a canvas that is disabled and enabled again gets a higher serial than those
// enabled before it.
uint64_t g_enableSerial = 0;
}  // namespace

// ---------------------------------------------------------------- Canvas

float Canvas::scaleFactor() const {
    // rootCanvas() gives the topmost enabled canvas, which has no enabled canvas above it, so this
    // call goes one level deep at most.
    if (!isRootCanvas()) return rootCanvas()->scaleFactor();
    if (auto* s = GetComponent<CanvasScaler>(); s && s->enabled())
        return s->ComputeScaleFactor(static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
    return scaleFactor_;
}

bool Canvas::isRootCanvas() const {
    Transform* p = transform()->parent();
    if (!p) return true;
    for (Transform* t = p; t; t = t->parent()) {
        auto* c = t->GetComponent<Canvas>();
        if (c && c->enabled()) return false;
    }
    return true;
}

// The result is overwritten on the way up, so the outermost enabled canvas wins, not the nearest.
// With none above, it is this canvas, even when this one is disabled.
Canvas* Canvas::rootCanvas() const {
    const Canvas* root = this;
    for (Transform* t = transform()->parent(); t; t = t->parent()) {
        auto* c = t->GetComponent<Canvas>();
        if (c && c->enabled()) root = c;
    }
    return const_cast<Canvas*>(root);
}

// Climbs from each canvas to the nearest enabled one above, until one overrides sorting or is a
// root. Under a root with order 5, a nested canvas set to 20 yields 5, or 20 once its
// overrideSorting is set.
int Canvas::effectiveSortingOrder() const {
    for (const Canvas* c = this; c;) {
        if (c->overrideSorting || c->isRootCanvas()) return c->sortingOrder_;
        Canvas* up = nullptr;
        for (Transform* t = c->transform()->parent(); t && !up; t = t->parent()) {
            auto* cc = t->GetComponent<Canvas>();
            if (cc && cc->enabled()) up = cc;
        }
        c = up;
    }
    return sortingOrder_;
}

void Canvas::FitToScreen() {
    RectTransform* rt = rectTransform();
    if (!rt || !isRootCanvas()) return;
    const float sw = static_cast<float>(Screen::width()), sh = static_cast<float>(Screen::height());
    float f = scaleFactor();
    // A zero or negative factor would make the size below infinite or negative.
    if (f <= 0) f = 1;
    // On a 1080 by 1920 screen with a scaler at its default 900 by 1600 reference, f is about 1.2
    // and the size comes to about 900 by 1600 units.
    const Vector2 size{sw / f, sh / f};
    const Vector3 scale{f, f, f};
    // This runs every frame, so each setter is called only when its value differs.
    if (rt->localScale().x != f || rt->localScale().y != f) rt->SetLocalScale(scale);
    if (rt->anchorMin().x != 0.5f || rt->anchorMin().y != 0.5f || rt->anchorMax().x != 0.5f ||
        rt->anchorMax().y != 0.5f)
        rt->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    if (rt->pivot().x != 0.5f || rt->pivot().y != 0.5f) rt->SetPivot({0.5f, 0.5f});
    if (rt->sizeDelta().x != size.x || rt->sizeDelta().y != size.y) rt->SetSizeDelta(size);
    // A root canvas covers the screen whatever its transform's parent is.
    Vector3 target{sw / 2, sh / 2, 0};
    Vector3 pos = rt->position();
    // Only x and y are tied to the screen centre; the z it already has is kept.
    if (pos.x != target.x || pos.y != target.y) rt->SetPosition({target.x, target.y, pos.z});
}

void Canvas::ForceUpdateCanvases() { UISystem::Update(); }

void Canvas::OnEnable() {
    enableSerial_ = ++g_enableSerial;
    UISystem::RegisterCanvas(this);
    FitToScreen();
    UISystem::MarkLayoutDirty();
}

void Canvas::OnDisable() {
    UISystem::UnregisterCanvas(this);
    UISystem::MarkLayoutDirty();
}

void Canvas::Reflect(FieldVisitor& v) {
    v.Field("renderMode", renderMode);
    v.Field("sortingOrder", sortingOrder_);
    v.Field("overrideSorting", overrideSorting);
    v.Field("scaleFactor", scaleFactor_);
    v.Field("referencePixelsPerUnit", referencePixelsPerUnit);
}

// ---------------------------------------------------------------- CanvasScaler

float CanvasScaler::ComputeScaleFactor(float w, float h) const {
    switch (uiScaleMode) {
        case ScaleMode::ConstantPixelSize:
            return scaleFactor;
        case ScaleMode::ConstantPhysicalSize:
            return 1.0f;
        case ScaleMode::ScaleWithScreenSize:
            break;
    }
    // A size of zero or less would lead to a division by zero or the logarithm of a number that
    // has none, so the scale falls back to 1.
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || w <= 0 || h <= 0) return 1.0f;
    const float rx = w / referenceResolution.x, ry = h / referenceResolution.y;
    // With a 900 by 1600 reference and an 1800 by 1600 screen, rx is 2 and ry is 1. Expand takes
    // 1, so the canvas grows to 1800 by 1600 units; Shrink takes 2, so it becomes 900 by 800.
    switch (screenMatchMode) {
        case ScreenMatchMode::Expand:
            return std::fmin(rx, ry);
        case ScreenMatchMode::Shrink:
            return std::fmax(rx, ry);
        case ScreenMatchMode::MatchWidthOrHeight:
            break;
    }
    // Blend in log space so that halving and doubling weigh the same.
    float lw = std::log2(rx), lh = std::log2(ry);
    // Ratios of 2 and 0.5 have logarithms 1 and -1; a match of 0.5 blends them to 0, a scale of 1,
    // where a plain average would give 1.25.
    return std::pow(2.0f, Mathf::LerpUnclamped(lw, lh, Mathf::Clamp01(matchWidthOrHeight)));
}

void CanvasScaler::Reflect(FieldVisitor& v) {
    v.Field("uiScaleMode", uiScaleMode);
    v.Field("referenceResolution", referenceResolution);
    v.Field("screenMatchMode", screenMatchMode);
    v.Field("matchWidthOrHeight", matchWidthOrHeight);
    v.Field("scaleFactor", scaleFactor);
    v.Field("referencePixelsPerUnit", referencePixelsPerUnit);
    if (v.reading()) UISystem::MarkLayoutDirty();
}

// ---------------------------------------------------------------- CanvasGroup

void CanvasGroup::Reflect(FieldVisitor& v) {
    v.Field("alpha", alpha);
    v.Field("interactable", interactable);
    v.Field("blocksRaycasts", blocksRaycasts);
    v.Field("ignoreParentGroups", ignoreParentGroups);
}

// Alphas multiply, so nested groups of 0.5 and 0.4 give 0.2, while one group that is off turns a
// flag off for everything below it. The walk goes upwards and each pointer is set once, which is
// why it names the nearest group.
CanvasGroup::State CanvasGroup::Combined(const GameObject* go) {
    State s;
    for (const GameObject* g = go; g;) {
        for (auto& c : g->components()) {
            auto* cg = dynamic_cast<const CanvasGroup*>(c.get());
            if (!cg || !cg->enabled()) continue;
            s.alpha *= cg->alpha;
            if (!cg->interactable && !s.notInteractable) s.notInteractable = cg;
            if (!cg->blocksRaycasts && !s.noRaycasts) s.noRaycasts = cg;
            if (cg->alpha <= 0 && !s.transparent) s.transparent = cg;
            s.interactable = s.interactable && cg->interactable;
            s.blocksRaycasts = s.blocksRaycasts && cg->blocksRaycasts;
            // The group that ignores its parents has already been counted here; what is left out
            // is the rest of this object's components and all its ancestors.
            if (cg->ignoreParentGroups) return s;
        }
        Transform* p = g->transform()->parent();
        g = p ? p->gameObject() : nullptr;
    }
    return s;
}

// ---------------------------------------------------------------- SafeArea

void SafeArea::OnEnable() {
    UISystem::RegisterSafeArea(this);
    // Forced, because the anchors may have been changed while this was disabled even though the
    // remembered safe area and screen size still match.
    Refresh(true);
}
void SafeArea::OnDisable() { UISystem::UnregisterSafeArea(this); }

void SafeArea::Refresh(bool force) {
    auto* rt = dynamic_cast<RectTransform*>(transform());
    if (!rt) return;
    const Rect safe = Screen::safeArea();
    const Vector2 screen{static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
    if (!force && safe == applied_ && screen.x == appliedScreen_.x && screen.y == appliedScreen_.y) return;
    applied_ = safe;
    appliedScreen_ = screen;
    if (screen.x <= 0 || screen.y <= 0) return;
    // The anchors are fractions of the screen: on a 1000 by 2000 screen, a full-width safe area
    // from y 100 to 1900 gives (0, 0.05) and (1, 0.95). The zero offsets then put the rect's edges
    // exactly on those anchors.
    rt->SetAnchors({safe.xMin() / screen.x, safe.yMin() / screen.y}, {safe.xMax() / screen.x, safe.yMax() / screen.y});
    rt->SetOffsetMin({0, 0});
    rt->SetOffsetMax({0, 0});
}

// ---------------------------------------------------------------- masks

void Mask::Reflect(FieldVisitor& v) { v.Field("showMaskGraphic", showMaskGraphic); }

// Looks only at the object's own components, so a caller that needs the clipping of ancestors must
// ask for each of them. Both kinds of mask clip by their rectangle, the first enabled one decides,
// and screenRect is left untouched when the result is false.
bool ClipRectOf(const GameObject* go, Rect& screenRect) {
    for (auto& c : go->components()) {
        auto* b = dynamic_cast<const Behaviour*>(c.get());
        if (!b || !b->enabled()) continue;
        if (dynamic_cast<const Mask*>(b) || dynamic_cast<const RectMask2D*>(b)) {
            auto* rt = dynamic_cast<const RectTransform*>(go->transform());
            if (!rt) return false;
            screenRect = RectTransformUtility::ScreenRect(rt);
            return true;
        }
    }
    return false;
}

}  // namespace engine
