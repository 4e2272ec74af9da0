/*
 * Turns an icon choice into a name and passes it down to SetIconForObject, whose empty body is
 * where every SetIcon and RemoveIcon call ends.
 */
#include "toolkit/Util/SelectIconUtil.h"

#include "engine/core/Format.h"

namespace Korvane::Util {

std::string SelectIconUtil::IconName(LabelIcon labelIcon) {
    return engine::Format("sv_label_{0}", static_cast<int>(labelIcon));
}

std::string SelectIconUtil::IconName(Icon shapeIcon) {
    // The number is the enumerator's position: DiamondGray follows eight circles, so it is 8 and
    // gives "sv_icon_dot8_pix16_gizmo".
    return engine::Format("sv_icon_dot{0}_pix16_gizmo", static_cast<int>(shapeIcon));
}

void SelectIconUtil::SetIcon(engine::GameObject* gameObject, LabelIcon labelIcon) {
    SetIcon(gameObject, IconName(labelIcon));
}

void SelectIconUtil::SetIcon(engine::GameObject* gameObject, Icon shapeIcon) {
    SetIcon(gameObject, IconName(shapeIcon));
}

void SelectIconUtil::SetIcon(engine::GameObject* gameObject, const std::string& contentName) {
    SetIconForObject(gameObject, contentName);
}

void SelectIconUtil::RemoveIcon(engine::GameObject* gameObject) { SetIconForObject(gameObject, {}); }

void SelectIconUtil::SetIconForObject(engine::GameObject* /*obj*/, const std::string& /*icon*/) {}

}  // namespace Korvane::Util
