#pragma once
// The headless automation script (--script FILE): one command a line, run in order.
//
//   frames N                  run N frames
//   seconds S                 run frames until S seconds of game time have passed
//   until-log TEXT [MAX]      run until a line logged after this command contains TEXT
//   until-line TEXT [MAX]     run until a message logged after this command is exactly TEXT
//                             (MAX seconds of game time, default 30; quote TEXT as "..." when it
//                             ends in a number or has leading or trailing spaces)
//   press VIEW.FIELD          press the button a live view's reference field points at; VIEW is
//                             a registered full or short type name; FIELD may go through nested
//                             records and list items: LobbyView.CLS_Top.LIST_Tabs[1]
//   tap X Y                   down, a frame, up, a frame (virtual-screen pixels, origin top left)
//   drag X1 Y1 X2 Y2 S        down, then moves every frame for S seconds, then up
//   key NAME                  key down for a frame, then up
//   screenshot FILE.png       a capture of the current frame, inside the data folder
//   advance-clock S           moves the local clock by S seconds
//   quit                      asks the game to quit and ends the script
// Blank lines and lines starting with '#' are skipped. A step that cannot be done stops the run
// with "<script>:<line>: <command>: <reason>" logged as an error, and exit code 1; a failed press
// also names the fields that could be pressed then. Numbers are checked when the script is read:
// a step runs at most 100,000,000 frames or 1,000,000 s of game time, the clock moves at most a
// century either way, and positions stay within 100,000 pixels. Echoed text is cut short.
#include <functional>
#include <string>

#include "engine/math/Math.h"
#include "engine/runtime/HostOptions.h"

namespace engine {

class Script {
public:
    // Runs `text` against the running engine (a scene is loaded). Returns 0 when every line ran
    // (or the game quit), 1 when a step failed.
    static int Run(const std::string& text, const HostOptions& opts, const std::string& name = "script");
    // Runs opts.scriptFile; 2 when it cannot be read.
    static int RunFile(const HostOptions& opts);

    // Where taps, drags and keys go: the engine's Input by default; tests may listen instead.
    struct InputSink {
        std::function<void(const Vector2& topLeftPixels)> down, move, up;
        std::function<void(const std::string& key, bool down)> key;
    };
    static InputSink& Input();
    static void ResetInput();
};

}  // namespace engine
