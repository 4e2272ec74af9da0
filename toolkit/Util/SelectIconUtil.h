#pragma once
// Editor icons for scene objects. There is no editor at run time: every call changes nothing;
// the enumeration forms only build the icon's name.
#include <string>

#include "engine/core/GameObject.h"

namespace Korvane::Util {

class SelectIconUtil {
public:
    enum class LabelIcon { Gray = 0, Blue, Teal, Green, Yellow, Orange, Red, Purple };
    enum class Icon {
        CircleGray = 0, CircleBlue, CircleTeal, CircleGreen, CircleYellow, CircleOrange, CircleRed, CirclePurple,
        DiamondGray, DiamondBlue, DiamondTeal, DiamondGreen, DiamondYellow, DiamondOrange, DiamondRed, DiamondPurple
    };

    static void SetIcon(engine::GameObject* gameObject, LabelIcon labelIcon);
    static void SetIcon(engine::GameObject* gameObject, Icon shapeIcon);
    static void SetIcon(engine::GameObject* gameObject, const std::string& contentName);
    static void RemoveIcon(engine::GameObject* gameObject);
    static void SetIconForObject(engine::GameObject* obj, const std::string& icon);

    // "sv_label_{0}" and "sv_icon_dot{0}_pix16_gizmo" with the value's number.
    static std::string IconName(LabelIcon labelIcon);
    static std::string IconName(Icon shapeIcon);
};

}  // namespace Korvane::Util
