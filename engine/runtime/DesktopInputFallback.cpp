// Weak stand-ins for the input module's host entry points, so the desktop host links in builds
// that do not have the input module yet. The real definitions replace them at link time.
#include "engine/input/Input.h"

namespace engine {

[[gnu::weak]] void Input::InjectPointerDown(const Vector2&) {}
[[gnu::weak]] void Input::InjectPointerMove(const Vector2&) {}
[[gnu::weak]] void Input::InjectPointerUp(const Vector2&) {}
[[gnu::weak]] void Input::InjectKey(const std::string&, bool) {}

}  // namespace engine
