/*
 * Runs an automation script against the game in two passes: each line is parsed into a Step and
 * checked, then the steps are executed in order. Steps act through ScreenActions, the input sink,
 * the clock and the log, and those that take game time advance it through Runner::Frame, which
 * also notes a quit request. A quit ends the script as a success, a bad line or failed step
 * returns 1, and an unreadable file returns 2. Input goes through a replaceable sink, and a static
 * initialiser registers the whole with Host.
 */
#include "engine/runtime/Script.h"

#include <cmath>
#include <filesystem>
#include <iomanip>
#include <optional>
#include <sstream>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Clock.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/core/Parse.h"
#include "engine/input/Input.h"
#include "engine/runtime/Automation.h"
#include "engine/runtime/FrameLoop.h"
#include "engine/runtime/Host.h"
#include "engine/runtime/ScreenActions.h"

namespace engine {

namespace {

constexpr double kDefaultMaxSeconds = 30.0;
// What a script may ask for at most: far beyond any real run, well inside what the counters hold.
constexpr double kMaxFrames = 100'000'000;
constexpr double kMaxSeconds = 1'000'000;              // game time of one step, about 11.5 days
constexpr double kMaxClockSeconds = 100.0 * 365.25 * 86400;  // a century either way
constexpr double kMaxPixels = 100'000;                   // far off any screen

// One parsed line. What `nums` holds depends on the command: five values for a drag, but just the
// time limit for the until commands, whose text is in `arg`. Execute indexes it without checks,
// relying on ParseStep for the count.
struct Step {
    int line = 0;
    std::string text;  // the line as written, trimmed
    std::string cmd;
    std::string arg;      // TEXT, VIEW.FIELD, NAME or FILE
    std::vector<double> nums;
};

// Removing '\r' lets files with Windows line ends parse like any other.
std::string Trim(std::string_view s) {
    size_t a = 0, b = s.size();
    while (a < b && (s[a] == ' ' || s[a] == '\t' || s[a] == '\r')) ++a;
    while (b > a && (s[b - 1] == ' ' || s[b - 1] == '\t' || s[b - 1] == '\r' || s[b - 1] == '\n')) --b;
    return std::string(s.substr(a, b - a));
}

std::vector<std::string> Words(const std::string& s) {
    std::vector<std::string> out;
    std::istringstream in(s);
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

bool Number(const std::string& s, double& out) { return TryParseDouble(s, out) && std::isfinite(out); }

std::string Quoted(std::string_view s) { return "'" + ScreenActions::Echo(s) + "'"; }

std::string Amount(double v) {
    std::ostringstream os;
    // The default six digits would print the clock limit as 3.15576e+09; fifteen print it as
    // 3155760000.
    os << std::setprecision(15) << v;
    return os.str();
}

// Parses one command line; false with `error` for a line that cannot be run. `dt` is the frame
// time the steps will run at.
bool ParseStep(Step& st, double dt, std::string& error) {
    const auto sp = st.text.find_first_of(" \t");
    st.cmd = st.text.substr(0, sp);
    const std::string rest = sp == std::string::npos ? std::string() : Trim(st.text.substr(sp + 1));
    // Splits the rest of the line into exactly `n` finite numbers and appends them to the step, so
    // the range checks that follow may index them.
    auto numbers = [&](size_t n, const char* usage) {
        auto w = Words(rest);
        if (w.size() != n) {
            error = std::string("expected ") + usage;
            return false;
        }
        for (auto& x : w) {
            double d = 0;
            if (!Number(x, d)) {
                // Number refuses infinities as well as words, so a second parse separates a value
                // too large to hold from text that is no number.
                const bool tooLarge = TryParseDouble(x, d) && std::isinf(d);
                error = Quoted(x) + (tooLarge ? " is out of range" : " is not a number") + " (expected " + usage + ")";
                return false;
            }
            st.nums.push_back(d);
        }
        return true;
    };
    // A span of game time a step runs for: at most kMaxSeconds and kMaxFrames frames.
    auto gameTime = [&](double seconds, const char* what) {
        // Written as a negated "within limits" so that NaN fails too. The frame bound matters for
        // small steps: at a dt of 0.001, 200000 s is within the time limit but would take 200
        // million frames, over the limit of 100 million.
        if (!(seconds <= kMaxSeconds && seconds / dt <= kMaxFrames)) {
            error = std::string(what) + " " + Amount(seconds) + " s is out of range (at most " + Amount(kMaxSeconds) +
                    " s and " + Amount(kMaxFrames) + " frames)";
            return false;
        }
        return true;
    };
    auto pixels = [&](size_t count) {
        for (size_t i = 0; i < count; ++i)
            if (std::fabs(st.nums[i]) > kMaxPixels) {
                error = "the position " + Amount(st.nums[i]) + " is out of range (at most " + Amount(kMaxPixels) +
                        " pixels either way)";
                return false;
            }
        return true;
    };
    if (st.cmd == "frames") {
        if (!numbers(1, "frames N")) return false;
        if (st.nums[0] < 0 || std::floor(st.nums[0]) != st.nums[0]) {
            error = "the frame count must be a whole number of at least 0";
            return false;
        }
        // The bound also keeps the later conversion to a 64-bit integer well within range.
        if (st.nums[0] > kMaxFrames) {
            error = "the frame count " + Amount(st.nums[0]) + " is out of range (at most " + Amount(kMaxFrames) + ")";
            return false;
        }
        return true;
    }
    if (st.cmd == "seconds") {
        if (!numbers(1, "seconds S")) return false;
        if (st.nums[0] < 0) {
            error = "seconds cannot be negative";
            return false;
        }
        return gameTime(st.nums[0], "the time");
    }
    if (st.cmd == "advance-clock") {
        if (!numbers(1, "advance-clock SECONDS")) return false;
        if (std::fabs(st.nums[0]) > kMaxClockSeconds) {
            error = "the clock step " + Amount(st.nums[0]) + " s is out of range (at most " + Amount(kMaxClockSeconds) +
                    " s either way)";
            return false;
        }
        return true;
    }
    if (st.cmd == "until-log" || st.cmd == "until-line") {
        // Quotes decide how a trailing number is read: `Level 3` waits for "Level" for at most 3
        // seconds, while `"Level 3"` waits for the full text with the default limit and `"Level 3"
        // 10` with a limit of 10.
        std::string text = rest;
        double max = kDefaultMaxSeconds;
        if (!text.empty() && text.front() == '"') {
            // The last quote on the line closes the text, so quotes inside it are kept. If the
            // last one is also the first, the text was never closed.
            const auto close = text.rfind('"');
            if (close == 0) {
                error = "the quoted text has no closing quote";
                return false;
            }
            const std::string after = Trim(text.substr(close + 1));
            text = text.substr(1, close - 1);
            if (!after.empty() && !TryParseDouble(after, max)) {
                error = Quoted(after) + " is not a number of seconds";
                return false;
            }
        } else {
            const auto last = text.find_last_of(" \t");
            double d = 0;
            // A last word that reads as a number is the limit, also one too large to hold.
            if (last != std::string::npos && TryParseDouble(text.substr(last + 1), d)) {
                max = d;
                text = Trim(text.substr(0, last));
            }
        }
        if (text.empty()) {
            error = "expected " + st.cmd + " TEXT [MAX_SECONDS]";
            return false;
        }
        // The negation rejects NaN along with zero and negative limits.
        if (!(max > 0)) {
            error = "the time limit must be above 0 seconds";
            return false;
        }
        if (!gameTime(max, "the time limit")) return false;
        st.arg = text;
        st.nums = {max};
        return true;
    }
    if (st.cmd == "press") {
        const auto dot = rest.find('.');
        // Only the form is checked here. Whether the view exists is settled when the step runs,
        // since earlier steps may bring it on screen.
        if (rest.empty() || Words(rest).size() != 1 || dot == std::string::npos || dot == 0 || dot + 1 == rest.size()) {
            error = "expected press VIEW.FIELD";
            return false;
        }
        st.arg = rest;
        return true;
    }
    if (st.cmd == "tap") return numbers(2, "tap X Y") && pixels(2);
    if (st.cmd == "drag") {
        // The pixel limit covers the first four numbers; the fifth is a time and has its own
        // checks.
        if (!numbers(5, "drag X1 Y1 X2 Y2 SECONDS") || !pixels(4)) return false;
        if (st.nums[4] < 0) {
            error = "the drag time cannot be negative";
            return false;
        }
        return gameTime(st.nums[4], "the drag time");
    }
    if (st.cmd == "key" || st.cmd == "screenshot") {
        if (Words(rest).size() != 1) {
            error = st.cmd == "key" ? "expected key NAME" : "expected screenshot FILE.png";
            return false;
        }
        st.arg = rest;
        if (st.cmd == "screenshot") {
            const std::string ext = st.arg.size() >= 4 ? st.arg.substr(st.arg.size() - 4) : std::string();
            if (ext != ".png" && ext != ".PNG") {
                error = "the screenshot file must end in .png";
                return false;
            }
        }
        return true;
    }
    if (st.cmd == "quit") {
        if (!rest.empty()) {
            error = "quit takes no arguments";
            return false;
        }
        return true;
    }
    error = "unknown command " + Quoted(st.cmd);
    return false;
}

// ------------------------------------------------------------ running

class Runner {
public:
    // The options are held by reference and must outlive the runner.
    Runner(const HostOptions& opts, std::string name) : opts_(opts), name_(std::move(name)) {}

    int Run(const std::string& text) {
        // Every line is read before anything runs, so a typo on the last line costs no frames.
        std::vector<Step> steps;
        std::istringstream in(text);
        int lineNo = 0;
        for (std::string raw; std::getline(in, raw);) {
            ++lineNo;
            Step st;
            st.line = lineNo;
            st.text = Trim(raw);
            // Blank lines and comments are dropped after the count goes up, so reported line
            // numbers match the file.
            if (st.text.empty() || st.text[0] == '#') continue;
            std::string error;
            if (!ParseStep(st, opts_.dt, error)) return Fail(st, error);
            steps.push_back(std::move(st));
        }
        for (const Step& st : steps) {
            std::string error;
            if (!Execute(st, error)) return Fail(st, error);
            // Tested after each step, so steps left over when the game quits are not failures.
            if (quit_) {
                Debug::Log(name_ + ":" + std::to_string(st.line) + ": the game quit; the script ends here");
                return 0;
            }
        }
        return 0;
    }

private:
    int Fail(const Step& st, const std::string& why) {
        Debug::LogError(name_ + ":" + std::to_string(st.line) + ": " + ScreenActions::Echo(st.text) + ": " + why);
        return 1;
    }

    // One frame; false once the game asked to quit.
    bool Frame() {
        FrameLoop::Step(opts_.dt);
        // Checked after the step, so the frame in which the game asks to quit still runs to its
        // end.
        if (Application::isQuitRequested()) quit_ = true;
        return !quit_;
    }
    bool Frames(long long n) {
        for (long long i = 0; i < n; ++i)
            if (!Frame()) return false;
        return true;
    }
    long long FramesFor(double seconds) const {
        // Rounds up so that at least the requested time passes. The small subtraction absorbs
        // division error: 30.0000000000001 gives 30 frames, not 31, while 30.2 still gives 31.
        // Zero seconds gives no frames.
        return static_cast<long long>(std::ceil(seconds / opts_.dt - 1e-9));
    }

    bool Execute(const Step& st, std::string& error) {
        const std::string& c = st.cmd;
        if (c == "frames") {
            // The result can be ignored because Frame records the quit in `quit_`, which Run
            // checks.
            Frames(static_cast<long long>(st.nums[0]));  // stops early when the game quits
            return true;
        }
        if (c == "seconds") {
            Frames(FramesFor(st.nums[0]));
            return true;
        }
        if (c == "until-log" || c == "until-line") return Until(st, error);
        if (c == "press") return Press(st.arg, error);
        if (c == "tap") return Tap(st.nums[0], st.nums[1]);
        if (c == "drag") return Drag(st);
        if (c == "key") return Key(st.arg);
        if (c == "screenshot") return Screenshot(st.arg, error);
        if (c == "advance-clock") {
            // Moves the clock without running a frame; the game can react only in a later step
            // that does.
            Clock::Advance(st.nums[0]);
            return true;
        }
        if (c == "quit") {
            Application::Quit(0);
            // Set by hand because no frame follows in which Frame would notice the request.
            quit_ = true;
            return true;
        }
        error = "unknown command";
        return false;
    }

    bool Until(const Step& st, std::string& error) {
        const bool exact = st.cmd == "until-line";
        const std::string& needle = st.arg;
        bool seen = false;
        // The hook goes in before the first frame, so only messages logged from this step on
        // count. It captures locals by reference and therefore has to be removed before the
        // function returns.
        const int token = Debug::AddLogHook([&](const std::string& text, const std::string&, LogType type) {
            if (seen) return;
            // The exact form compares the bare message, while the other searches the line as
            // FormatLine builds it from type and text.
            seen = exact ? text == needle : Debug::FormatLine(type, text).find(needle) != std::string::npos;
        });
        // At least one frame runs, even for a limit so small that it rounds to none. At 1/60 s per
        // frame, a limit of 0.5 s allows 30 frames, and the loop ends early once the text is seen.
        const long long limit = std::max<long long>(1, FramesFor(st.nums[0]));
        for (long long i = 0; i < limit && !seen; ++i)
            if (!Frame()) break;
        Debug::RemoveLogHook(token);
        // A quit while waiting is not a failure; Run then ends the script with 0.
        if (seen || quit_) return true;
        std::ostringstream os;
        os << (exact ? "no message was exactly" : "no line contained") << " \"" << ScreenActions::Echo(needle)
           << "\" within "
           << st.nums[0] << " s of game time";
        error = os.str();
        return false;
    }

    bool Press(const std::string& arg, std::string& error) {
        if (!ScreenActions::Press(arg, error)) {
            error += "; " + PressableList();
            return false;
        }
        // ScreenActions::Press runs no frame itself, so one is run here for the game to act on the
        // press before the next step.
        Frame();
        return true;
    }

    // What the author could press instead, for the message of a press that failed.
    static std::string PressableList() {
        constexpr size_t kNamed = 24;
        const std::vector<std::string> names = ScreenActions::PressableNow();
        if (names.empty()) return "nothing on screen can be pressed now";
        std::string out = "on screen now: ";
        for (size_t i = 0; i < names.size() && i < kNamed; ++i) out += (i ? ", " : "") + names[i];
        // With 30 names, the first 24 are listed, followed by "and 6 more".
        if (names.size() > kNamed) out += " and " + std::to_string(names.size() - kNamed) + " more";
        return out;
    }

    // Press and release fall in separate frames, so a frame runs with the pointer down. If the
    // game quits in between, the release is not sent and the step still succeeds.
    bool Tap(double x, double y) {
        auto& in = Script::Input();
        const Vector2 p = ScreenActions::ToScreen(x, y);
        in.down(p);
        if (!Frame()) return true;
        in.up(p);
        Frame();
        return true;
    }

    bool Drag(const Step& st) {
        auto& in = Script::Input();
        const Vector2 a = ScreenActions::ToScreen(st.nums[0], st.nums[1]);
        const Vector2 b = ScreenActions::ToScreen(st.nums[2], st.nums[3]);
        in.down(a);
        if (!Frame()) return true;
        // A drag of zero seconds still makes one move, straight to the end point.
        const long long n = std::max<long long>(1, FramesFor(st.nums[4]));
        for (long long i = 1; i <= n; ++i) {
            // Counting from 1 to n makes the last move land on the end point. A drag of 0.5 s at
            // 1/60 s per frame takes 32 frames: one for the press, 30 for moves and one for the
            // release.
            in.move(Vector2::Lerp(a, b, static_cast<float>(i) / static_cast<float>(n)));
            if (!Frame()) return true;
        }
        in.up(b);
        Frame();
        return true;
    }

    bool Key(const std::string& name) {
        auto& in = Script::Input();
        // The key is held for one frame like a tap. The parser checks only that the name is a
        // single word.
        in.key(name, true);
        if (!Frame()) return true;
        in.key(name, false);
        Frame();
        return true;
    }

    bool Screenshot(const std::string& file, std::string& error) {
        const std::string& data = Paths::PersistentDataPath();
        const std::string full = JoinPath(data, file);
        // Checked after joining, because a name such as "../x.png" could lead out of the data
        // folder.
        if (!IsInsideFolder(data, full)) {
            error = Quoted(file) + " is outside the data folder " + data;
            return false;
        }
        auto& shot = Automation::Screenshot();
        // The function is empty when nothing has been installed to take screenshots.
        if (!shot) {
            error = "screenshots are not available in this build";
            return false;
        }
        std::error_code ec;
        // The error-code overload avoids an exception if the folder cannot be made; the screenshot
        // call then decides the outcome.
        std::filesystem::create_directories(std::filesystem::path(full).parent_path(), ec);
        std::string why;
        if (!shot(full, why)) {
            error = "the screenshot failed" + (why.empty() ? std::string() : ": " + why);
            return false;
        }
        Debug::Log("Screenshot saved to " + full);
        return true;
    }

    const HostOptions& opts_;
    std::string name_;
    bool quit_ = false;
};

}  // namespace

int Script::Run(const std::string& text, const HostOptions& opts, const std::string& name) {
    // A fresh runner for each call means a quit noted in one script does not carry over to the
    // next.
    return Runner(opts, name).Run(text);
}

int Script::RunFile(const HostOptions& opts) {
    std::string text;
    if (!ReadFile(opts.scriptFile, text)) {
        Debug::LogError("Cannot read the script file " + opts.scriptFile);
        return 2;
    }
    // Only the file name goes into messages, so "tests/lobby.txt" is reported as "lobby.txt:12:
    // ...".
    return Run(text, opts, std::filesystem::path(opts.scriptFile).filename().string());
}

namespace {
Script::InputSink EngineInput() {
    Script::InputSink s;
    s.down = [](const Vector2& p) { engine::Input::InjectPointerDown(p); };
    s.move = [](const Vector2& p) { engine::Input::InjectPointerMove(p); };
    s.up = [](const Vector2& p) { engine::Input::InjectPointerUp(p); };
    s.key = [](const std::string& k, bool down) { engine::Input::InjectKey(k, down); };
    return s;
}

// The headless host runs scripts through this runner whenever it is linked in.
const bool g_installed = [] {
    // The assignment is the point of this initialiser; the constant exists so that it runs at
    // start-up without a call from elsewhere.
    Host::ScriptRunner() = [](const HostOptions& opts) { return Script::RunFile(opts); };
    return true;
}();
}  // namespace

Script::InputSink& Script::Input() {
    // The sink starts out forwarding to the engine. Callers get a reference to this one object, so
    // assigning through it redirects the input of later steps.
    static InputSink sink = EngineInput();
    return sink;
}

void Script::ResetInput() { Input() = EngineInput(); }

}  // namespace engine
