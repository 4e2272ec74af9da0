/*
 * Turns the argument list into a HostOptions record in one left-to-right pass with a branch per
 * flag. Flags that take a value fetch it through a shared helper, check it and only then store it,
 * so a rejected value never reaches its field. Parsing stops at the first problem and leaves the
 * options accepted so far in the output, which is complete only after a true result. The check on
 * combinations waits for the end of the loop, because the flags may come in any order.
 */
#include "engine/runtime/HostOptions.h"

#include <cmath>

#include "engine/core/DateTime.h"
#include "engine/core/Parse.h"

namespace engine {

std::string HostUsage() {
    return "usage: ashgrove [--headless [--frames N] [--dt S] [--seed N] [--now \"yyyy/MM/dd HH:mm:ss\"]\n"
           "                [--data-dir DIR] [--platform FILE] [--script FILE] [--autoplay]] [--help]\n"
           "Without --headless the game opens a window. Headless, it steps fixed frames of --dt seconds\n"
           "(default 1/60) until --frames have run, the script ends or the game quits.\n";
}

bool ParseHostOptions(const std::vector<std::string>& args, HostOptions& out, std::string& error) {
    // The index comes in by reference because taking a value moves it forward; the loop's own
    // increment then steps past that value.
    auto need = [&](size_t& i, const std::string& flag, std::string& value) {
        if (i + 1 >= args.size()) {
            error = "option " + flag + " needs a value";
            return false;
        }
        value = args[++i];
        return true;
    };
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        std::string v;
        if (a == "--headless") {
            out.headless = true;
        } else if (a == "--help" || a == "-h") {
            out.help = true;
        } else if (a == "--autoplay") {
            out.autoplay = true;
        } else if (a == "--frames") {
            if (!need(i, a, v)) return false;
            int64_t n = 0;
            // Zero frames is accepted, and the optional field keeps it distinct from a count that
            // was not given.
            if (!TryParseInt64(v, n) || n < 0) {
                error = "--frames needs a whole number of frames, not \"" + v + "\"";
                return false;
            }
            out.frames = n;
        } else if (a == "--dt") {
            if (!need(i, a, v)) return false;
            double d = 0;
            // The finite test also stops NaN, for which both range comparisons are false.
            if (!TryParseDouble(v, d) || !std::isfinite(d) || d <= 0 || d > 1) {
                error = "--dt needs seconds per frame above 0 and at most 1, not \"" + v + "\"";
                return false;
            }
            out.dt = d;
        } else if (a == "--seed") {
            if (!need(i, a, v)) return false;
            int64_t n = 0;
            // Parsing in 64 bits lets 4294967296 be refused here; the cast to 32 bits below would
            // wrap it to 0.
            if (!TryParseInt64(v, n) || n < 0 || n > 0xFFFFFFFFLL) {
                error = "--seed needs a whole number from 0 to 4294967295, not \"" + v + "\"";
                return false;
            }
            out.seed = static_cast<uint32_t>(n);
        } else if (a == "--now") {
            if (!need(i, a, v)) return false;
            DateTime t;
            // The parsed time only proves the format; the text itself is what gets stored.
            if (!DateTime::TryParseExact(v, kStoredDateFormat, t)) {
                error = "--now needs a time as \"yyyy/MM/dd HH:mm:ss\", not \"" + v + "\"";
                return false;
            }
            out.now = v;
        } else if (a == "--data-dir") {
            if (!need(i, a, v)) return false;
            if (v.empty()) {
                error = "--data-dir needs a folder";
                return false;
            }
            out.dataDir = v;
        } else if (a == "--platform") {
            if (!need(i, a, v)) return false;
            out.platformFile = v;
        } else if (a == "--script") {
            if (!need(i, a, v)) return false;
            out.scriptFile = v;
        } else {
            error = "unknown option \"" + a + "\" (try --help)";
            return false;
        }
    }
    // This tests whether a frame count was given, not its value, so "--frames 0" without
    // --headless is refused too.
    if (!out.headless && (out.frames || !out.scriptFile.empty())) {
        error = "--frames and --script need --headless";
        return false;
    }
    return true;
}

}  // namespace engine
