/*
 * Hosts' raw pointer, key and text events go into one queue, and once per frame Sample turns them
 * into the snapshot that the getters read. The Inject functions only append, so nothing they add
 * is visible until the next Sample. Sample first clears the previous frame's edges, then consumes
 * events in order until one has to wait, and finally derives the single touch from the mouse
 * state. All of this lives in one State object, while the frame loop registration is kept apart
 * from it and survives Reset.
 */
#include "engine/input/Input.h"

#include <algorithm>
#include <cctype>
#include <deque>

#include "engine/render/Screen.h"
#include "engine/runtime/FrameLoop.h"

namespace engine {

namespace {

enum class EvKind { Down, Move, Up, Key, Text };

// One queued event of any kind. Key events carry the lower-cased key name in name, and Text events
// carry the typed text there.
struct RawEvent {
    EvKind kind;
    Vector2 pos;  // engine convention (bottom-left), converted when injected
    std::string name;
    bool down = false;
};

struct State {
    std::deque<RawEvent> queue;

    // Pointer (mouse = finger 0).
    Vector2 mouse;
    // Position at the end of the previous Sample, or the press position on the frame of a press.
    // The touch delta is measured from it.
    Vector2 lastFramePos;
    bool held = false;
    bool downThisFrame = false;
    bool upThisFrame = false;
    bool touchActive = false;  // a touch is reported this frame
    Touch touch;

    // Keys, lower-case names.
    std::vector<std::string> keysHeld, keysDown, keysUp;
    std::string text;
};

// The function-local static is built on first use, so the state exists no matter how early a
// caller reaches it.
State& S() {
    static State s;
    return s;
}

std::string Lower(const std::string& n) {
    std::string r = n;
    // The cast to unsigned char is required because tolower is undefined for negative char values,
    // which bytes above 127 can be.
    for (char& c : r) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return r;
}

bool Has(const std::vector<std::string>& v, const std::string& n) { return std::find(v.begin(), v.end(), n) != v.end(); }

// Flips y against the screen height at the moment of injection: with a height of 600, y = 10 from
// the top becomes 590 from the bottom. A later resize does not change events already queued.
Vector2 FromTopLeft(const Vector2& p) { return {p.x, static_cast<float>(Screen::height()) - p.y}; }

// Zero means not registered yet. It must be defined before g_installed, whose initializer calls
// Install and stores the token here.
int g_token = 0;
const bool g_installed = (Input::Install(), true);

}  // namespace

int Input::touchCount() { return S().touchActive ? 1 : 0; }

// The stored touch keeps its old values after it ends, so an inactive touch or an index other than
// 0 gets a default Touch instead.
Touch Input::GetTouch(int index) {
    if (index != 0 || !S().touchActive) return Touch{};
    return S().touch;
}

Vector2 Input::mousePosition() { return S().mouse; }
// Button 0 is the only one tracked; other numbers give false here and in the two edge queries
// below.
bool Input::GetMouseButton(int button) { return button == 0 && S().held; }
bool Input::GetMouseButtonDown(int button) { return button == 0 && S().downThisFrame; }
bool Input::GetMouseButtonUp(int button) { return button == 0 && S().upThisFrame; }
bool Input::GetKey(const std::string& name) { return Has(S().keysHeld, Lower(name)); }
bool Input::GetKeyDown(const std::string& name) { return Has(S().keysDown, Lower(name)); }
bool Input::GetKeyUp(const std::string& name) { return Has(S().keysUp, Lower(name)); }
bool Input::anyKey() { return S().held || !S().keysHeld.empty(); }
bool Input::anyKeyDown() { return S().downThisFrame || !S().keysDown.empty(); }
const std::string& Input::inputString() { return S().text; }

void Input::InjectPointerDown(const Vector2& p) { S().queue.push_back({EvKind::Down, FromTopLeft(p), {}, true}); }
void Input::InjectPointerMove(const Vector2& p) { S().queue.push_back({EvKind::Move, FromTopLeft(p), {}, false}); }
void Input::InjectPointerUp(const Vector2& p) { S().queue.push_back({EvKind::Up, FromTopLeft(p), {}, false}); }
// The name is lower-cased here and again in the key queries, so "Space" and "space" are the same
// key.
void Input::InjectKey(const std::string& name, bool down) {
    S().queue.push_back({EvKind::Key, {}, Lower(name), down});
}
void Input::InjectText(const std::string& utf8) {
    if (!utf8.empty()) S().queue.push_back({EvKind::Text, {}, utf8, false});
}

void Input::Sample() {
    State& s = S();
    // Last frame's edges are over; an ended touch is gone.
    s.downThisFrame = s.upThisFrame = false;
    s.keysDown.clear();
    s.keysUp.clear();
    s.text.clear();
    // Must run before any event moves the mouse, otherwise the delta would lose this frame's
    // motion.
    s.lastFramePos = s.mouse;
    bool pointerEdge = false;  // a press or release already happened this frame

    // Apply queued events in order. A second edge for the same pointer or key waits for the next
    // frame, so a quick tap still shows a Began frame and then an Ended frame.
    while (!s.queue.empty()) {
        RawEvent& e = s.queue.front();
        bool stop = false;
        switch (e.kind) {
            case EvKind::Down:
                // Stopping leaves this event at the front and holds back everything behind it,
                // keys and text included, so the overall order is kept.
                if (pointerEdge) {
                    stop = true;
                    break;
                }
                // A press while already held only moves the pointer; it creates no second edge.
                if (!s.held) {
                    s.held = true;
                    s.downThisFrame = true;
                    pointerEdge = true;
                    s.lastFramePos = e.pos;  // no delta on the first frame of a touch
                }
                s.mouse = e.pos;
                break;
            case EvKind::Move:
                // A move after a release this frame belongs to the next frame.
                if (s.upThisFrame) {
                    stop = true;
                    break;
                }
                s.mouse = e.pos;
                break;
            case EvKind::Up:
                // For a press and release queued together, the first Sample takes the press and
                // stops here. The next one starts with pointerEdge false and takes the release.
                if (pointerEdge) {
                    stop = true;
                    break;
                }
                s.mouse = e.pos;
                // A release without a press updates the position but reports no edge.
                if (s.held) {
                    s.held = false;
                    s.upThisFrame = true;
                    pointerEdge = true;
                }
                break;
            case EvKind::Key:
                // Any further event for a key that already changed this frame waits, even if it
                // repeats the same state.
                if (Has(s.keysDown, e.name) || Has(s.keysUp, e.name)) {
                    stop = true;
                    break;
                }
                // A repeated press of a held key, or a release of one that is not held, matches
                // neither branch and is consumed without effect.
                if (e.down && !Has(s.keysHeld, e.name)) {
                    s.keysHeld.push_back(e.name);
                    s.keysDown.push_back(e.name);
                } else if (!e.down && Has(s.keysHeld, e.name)) {
                    std::erase(s.keysHeld, e.name);
                    s.keysUp.push_back(e.name);
                }
                break;
            case EvKind::Text:
                s.text += e.name;
                break;
        }
        if (stop) break;
        // Pop only after the switch, since e refers to the front element.
        s.queue.pop_front();
    }

    // The finger.
    s.touchActive = s.held || s.upThisFrame;
    if (s.touchActive) {
        s.touch.fingerId = 0;
        s.touch.position = s.mouse;
        // A move queued right after the press can shift the position in the same frame, yet the
        // delta stays zero while the phase is Began.
        s.touch.deltaPosition = s.downThisFrame ? Vector2{} : s.mouse - s.lastFramePos;
        if (s.downThisFrame)
            s.touch.phase = TouchPhase::Began;
        else if (s.upThisFrame)
            s.touch.phase = TouchPhase::Ended;
        else if (s.touch.deltaPosition.sqrMagnitude() > 0)
            s.touch.phase = TouchPhase::Moved;
        else
            s.touch.phase = TouchPhase::Stationary;
    }
}

// Drops queued events and held keys without producing release edges. The frame loop registration
// stays.
void Input::Reset() { S() = State{}; }

void Input::Install() {
    // Removing the earlier registration first keeps a repeated Install from sampling twice in a
    // frame, which would wipe the edges before game code reads them.
    if (g_token) FrameLoop::RemoveSystem(g_token);
    g_token = FrameLoop::AddSystem(FramePhase::Input, [] { Input::Sample(); }, kSampleOrder);
}

}  // namespace engine
