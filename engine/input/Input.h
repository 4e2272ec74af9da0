#pragma once
// Touches, mouse and keys. Hosts feed raw events in; game code reads per-frame state.
// Sampling happens in the input phase of each frame, so a press and its release injected
// between two frames are both seen (on two consecutive frames).
#include <string>
#include <vector>

#include "engine/math/Math.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vector2 position;       // screen pixels, origin bottom-left as the engine reports them
    Vector2 deltaPosition;  // since the last frame
    TouchPhase phase = TouchPhase::Began;
};

class Input {
public:
    // Per-frame state (valid after the input phase).
    static int touchCount();
    static Touch GetTouch(int index);
    static bool touchSupported() { return true; }
    static Vector2 mousePosition();  // screen pixels, origin bottom-left
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    static bool GetKey(const std::string& name);  // names like "space", "escape", "a", "left"
    static bool GetKeyDown(const std::string& name);
    static bool GetKeyUp(const std::string& name);
    static bool anyKey();      // any key or mouse button held
    static bool anyKeyDown();  // pressed this frame

    // Host side: raw events in screen pixels with the origin at the TOP left (as windows and
    // screenshots have it). The mouse is the first finger.
    static void InjectPointerDown(const Vector2& topLeftPixels);
    static void InjectPointerMove(const Vector2& topLeftPixels);
    static void InjectPointerUp(const Vector2& topLeftPixels);
    static void InjectKey(const std::string& name, bool down);
    // Typed text (UTF-8), as a keyboard or an on-screen keyboard delivers it; read by input fields.
    static void InjectText(const std::string& utf8);
    // Text typed this frame.
    static const std::string& inputString();

    // Frame loop: turns queued events into this frame's state.
    static void Sample();
    static void Reset();
    // Adds Sample to the frame loop's input phase, ahead of everything else there (again after
    // FrameLoop::ResetSystems). Runs at start-up on its own.
    static void Install();
    static constexpr int kSampleOrder = -1000;
};

}  // namespace engine
