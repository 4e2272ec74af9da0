#pragma once
// What a player does to the screens, for the automation script and the autopilot alike: pressing
// the button a live view's reference field points at, and turning virtual-screen pixels into the
// screen pixels the input layer takes.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/math/Math.h"

namespace engine {

class ScreenActions {
public:
    // The first live, active component registered under that full or short type name, in the
    // loaded scene or the persistent set; null when there is none. `inactiveExists` (optional)
    // tells whether one was found that is not live and active.
    static Component* FindLiveView(const std::string& view, bool* inactiveExists = nullptr);

    // Presses the button named by "VIEW.FIELD" (FIELD may go through nested records and list
    // items: LobbyView.CLS_Top.LIST_Tabs[1]) exactly as a tap on it would. Runs no frame. False
    // with a reason when it cannot be pressed now.
    static bool Press(const std::string& viewDotField, std::string& error);

    // Every "VIEW.FIELD" that Press could press now: the reference fields of the live views that
    // point at an active button a player could press, in scene order.
    static std::vector<std::string> PressableNow();

    // A piece of outside text for an error message, cut to a readable length (whole UTF-8
    // characters) with its full size noted.
    static std::string Echo(std::string_view text);

    // Virtual-screen pixels (origin top left, as in a screenshot) to screen pixels.
    static Vector2 ToScreen(double x, double y);
};

}  // namespace engine
