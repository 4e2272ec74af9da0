/*
 * Converts the safe area from pixels into fractions of the screen and writes them as the anchors
 * of the referenced rectangle.
 */
#include "screens/Onboarding/SafeAreaRectTransform.h"

#include "engine/core/Log.h"
#include "engine/render/Screen.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/resources/Reflect.h"

namespace Ashgrove {

ENGINE_REGISTER_COMPONENT(SafeAreaRectTransform, "Ashgrove::SafeAreaRectTransform");

void SafeAreaRectTransform::Reflect(engine::FieldVisitor& v) { v.Field("_rectTF", _rectTF); }

void SafeAreaRectTransform::Fit() {
    engine::RectTransform* rect = _rectTF.get();
    if (!rect) {
        // At the root there is no parent to name: the object's own name stands in.
        engine::Transform* parent = transform()->parent();
        const std::string& owner = parent ? parent->gameObject()->name() : gameObject()->name();
        engine::Debug::LogError("SafeAreaRectTransform " + owner + " RectTransform이 null입니다.");
        return;
    }
    const float w = static_cast<float>(engine::Screen::width());
    const float h = static_cast<float>(engine::Screen::height());
    // Without a screen size the divisions below would be by zero; the anchors then keep their
    // previous values.
    if (w <= 0 || h <= 0) return;
    const engine::Rect safe = engine::Screen::safeArea();
    // A 1000 by 2000 screen with a safe area at (0, 100) sized 1000 by 1800 gives anchors (0,
    // 0.05) and (1, 0.95).
    rect->SetAnchors({safe.x / w, safe.y / h}, {(safe.x + safe.width) / w, (safe.y + safe.height) / h});
}

}  // namespace Ashgrove
