/*
 * Sets one uniform local scale on a rectangle from the ratio of its parent's size to its own.
 * Start collects both rectangles, logs an error and leaves the scale alone if something is missing
 * or has no size, then applies the result of CalcScale. The calculation is static and does no
 * checks, so its caller must rule out zero sizes.
 */
#include "toolkit/UI/UISimpleRectMatchScaler.h"

#include "engine/core/Log.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/resources/Reflect.h"
#include "engine/ui/RectTransform.h"

namespace Korvane::UI {

ENGINE_REGISTER_COMPONENT(UISimpleRectMatchScaler, "Korvane::UI::UISimpleRectMatchScaler");

namespace {
using EMatchMode = UISimpleRectMatchScaler::EMatchMode;
// The constant exists so that the names are registered during static initialisation; a new mode
// needs its own entry here.
const bool g_enums = engine::RegisterEnumNames<EMatchMode>(
    {{"Width", EMatchMode::Width}, {"Height", EMatchMode::Height}, {"Expand", EMatchMode::Expand}});

void LogError(const char* what, const std::string& name) {
    engine::Debug::LogError(std::string("[UISimpleRectMatchScaler.Start] ") + what + " name: " + name);
}
}  // namespace

void UISimpleRectMatchScaler::Reflect(engine::FieldVisitor& v) { v.Field("_matchMode", _matchMode); }

// For a parent of 1080 x 1920 and a child of 540 x 1200 the factors are 2 and 1.6. Width gives 2,
// Height 1.6, and Expand takes 1.6, making the child 864 x 1920.
float UISimpleRectMatchScaler::CalcScale(EMatchMode mode, engine::Vector2 parentSize, engine::Vector2 size) {
    const float byWidth = parentSize.x / size.x;
    const float byHeight = parentSize.y / size.y;
    switch (mode) {
        case EMatchMode::Width: return byWidth;
        case EMatchMode::Height: return byHeight;
        // The smaller factor, so that both sides fit.
        case EMatchMode::Expand: return byWidth < byHeight ? byWidth : byHeight;
    }
    return 1;
}

void UISimpleRectMatchScaler::Start() {
    engine::Transform* parent = transform()->parent();
    if (!parent) {
        LogError("부모를 찾을 수 없습니다.", gameObject()->name());
        return;
    }
    auto* parentRect = dynamic_cast<engine::RectTransform*>(parent);
    if (!parentRect) {
        LogError("부모의 RectTransform 을 찾을 수 없습니다.", gameObject()->name());
        return;
    }
    auto* rect = dynamic_cast<engine::RectTransform*>(transform());
    if (!rect) {
        LogError("RectTransform 을 찾을 수 없습니다.", gameObject()->name());
        return;
    }
    const engine::Vector2 parentSize = parentRect->rect().size();
    const engine::Vector2 size = rect->rect().size();
    const EMatchMode mode = _matchMode;
    // Expand needs both sides, the other modes one. A zero height is therefore accepted in Width
    // mode, where the height factor is computed but not used.
    const bool widthNeeded = mode != EMatchMode::Height, heightNeeded = mode != EMatchMode::Width;
    if ((widthNeeded && size.x <= 0) || (heightNeeded && size.y <= 0)) {
        LogError("크기가 정상적이지 않습니다.", gameObject()->name());
        return;
    }
    const float s = CalcScale(mode, parentSize, size);
    transform()->SetLocalScale({s, s, s});
}

}  // namespace Korvane::UI
