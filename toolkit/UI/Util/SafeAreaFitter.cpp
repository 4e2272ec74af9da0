/*
 * Anchors a rectangle to the screen's safe area or, in outer mode, to the strips beyond it. Awake
 * looks up the rectangle and fits it once, then LateUpdate polls every frame. Fit returns early
 * unless the safe area or the screen size has changed, and CalcAnchors turns pixels into anchor
 * fractions.
 */
#include "toolkit/UI/Util/SafeAreaFitter.h"

#include "engine/render/Screen.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/resources/Reflect.h"

namespace Korvane::UI::Util {

ENGINE_REGISTER_COMPONENT(SafeAreaFitter, "Korvane::UI::Util::SafeAreaFitter");

namespace {
using AreaType = SafeAreaFitter::AreaType;
const bool g_enums = engine::RegisterEnumNames<AreaType>({{"None", AreaType::None},
                                                          {"Top", AreaType::Top},
                                                          {"Bottom", AreaType::Bottom},
                                                          {"Vertical", AreaType::Vertical},
                                                          {"Left", AreaType::Left},
                                                          {"Right", AreaType::Right},
                                                          {"Horizontal", AreaType::Horizontal}});

// One axis of the outer strips: both sides span the safe band, one side the strip beyond it.
void OuterAxis(bool low, bool high, float safeMin, float safeMax, float& outMin, float& outMax) {
    // With a safe band from 0.05 to 0.95, both sides give 0.05 to 0.95, low alone 0 to 0.05, high
    // alone 0.95 to 1, and neither the full 0 to 1.
    if (low && high) {
        outMin = safeMin;
        outMax = safeMax;
    } else if (low) {
        outMin = 0;
        outMax = safeMin;
    } else if (high) {
        outMin = safeMax;
        outMax = 1;
    } else {
        outMin = 0;
        outMax = 1;
    }
}
}  // namespace

void SafeAreaFitter::Reflect(engine::FieldVisitor& v) {
    v.Field("isOuter", isOuter);
    v.Field("type", type);
}

void SafeAreaFitter::Awake() {
    // The cast gives null on an object with a plain transform, and Fit then does nothing. It must
    // come before the first Fit.
    rectTransform = dynamic_cast<engine::RectTransform*>(transform());
    Fit();
}

void SafeAreaFitter::LateUpdate() { Fit(); }

void SafeAreaFitter::Fit() {
    engine::RectTransform* rt = rectTransform.get();
    if (!rt) return;
    const engine::Rect safe = engine::Screen::safeArea();
    const engine::Vector2 screen{static_cast<float>(engine::Screen::width()),
                                 static_cast<float>(engine::Screen::height())};
    // The anchors are fractions of the screen, so a new screen size needs a new fit as well.
    if (safe == lastSafeArea && screen == _lastScreenSize) return;
    // Remembered before the size check, so an empty screen is skipped once and the next real size
    // counts as a change. Type and isOuter are not compared: changing them alone does not trigger
    // a new fit.
    lastSafeArea = safe;
    _lastScreenSize = screen;
    // CalcAnchors divides by both sides, so neither may be zero.
    if (screen.x <= 0 || screen.y <= 0) return;
    engine::Vector2 mn, mx;
    CalcAnchors(safe, screen.x, screen.y, type, isOuter, mn, mx);
    rt->SetAnchors(mn, mx);
}

void SafeAreaFitter::CalcAnchors(const engine::Rect& safe, float w, float h, AreaType type, bool isOuter,
                                 engine::Vector2& mn, engine::Vector2& mx) {
    const bool top = HasFlag(type, AreaType::Top), bottom = HasFlag(type, AreaType::Bottom);
    const bool left = HasFlag(type, AreaType::Left), right = HasFlag(type, AreaType::Right);
    const float xMin = safe.xMin() / w, xMax = safe.xMax() / w;
    const float yMin = safe.yMin() / h, yMax = safe.yMax() / h;
    // Inner mode moves only the flagged edges inward. On a screen 2000 high with a safe area from
    // 100 to 1900, Top alone spans 0 to 0.95 vertically.
    if (!isOuter) {
        mn = {left ? xMin : 0.0f, bottom ? yMin : 0.0f};
        mx = {right ? xMax : 1.0f, top ? yMax : 1.0f};
        return;
    }
    // The axes are independent: one with no flag set spans the whole screen. Left and bottom are
    // the low sides.
    OuterAxis(left, right, xMin, xMax, mn.x, mx.x);
    OuterAxis(bottom, top, yMin, yMax, mn.y, mx.y);
}

}  // namespace Korvane::UI::Util
