#pragma once

namespace engine {

// Where text (and a layout's children) sit inside their box.
enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight,
                        LowerLeft, LowerCenter, LowerRight };

}  // namespace engine
