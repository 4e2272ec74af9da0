// Weak stand-ins for the input module's injection calls, so that the script runner links in a
// build without it; the input module's own definitions replace these. A script that taps, drags
// or presses keys in such a build fails its step with a clear message.
#include "engine/input/Input.h"

namespace engine {

namespace script_detail {
bool g_inputMissing = false;
}  // namespace script_detail

__attribute__((weak)) void Input::InjectPointerDown(const Vector2&) { script_detail::g_inputMissing = true; }
__attribute__((weak)) void Input::InjectPointerMove(const Vector2&) { script_detail::g_inputMissing = true; }
__attribute__((weak)) void Input::InjectPointerUp(const Vector2&) { script_detail::g_inputMissing = true; }
__attribute__((weak)) void Input::InjectKey(const std::string&, bool) { script_detail::g_inputMissing = true; }

}  // namespace engine
