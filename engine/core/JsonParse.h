#pragma once
// JSON read from outside the program (saves, settings, the platform file, sheets): parsed with a
// bound on nesting and without ever throwing.

#include <exception>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

// Deepest nesting of arrays and objects a file from outside may have. Ours never go past a
// handful; anything deeper is damage, and it would otherwise feed recursion later (copies,
// comparisons, dumps) until the stack runs out.
inline constexpr int kMaxJsonDepth = 64;

// False with a short reason when text nests arrays and objects deeper than maxDepth.
bool JsonDepthWithin(std::string_view text, int maxDepth, std::string* why = nullptr);

// Parses text as one JSON value without ever throwing: too deep, malformed, numbers out of range
// (1e400) and running out of memory all give false and a one-line reason in `why`.
template <class Json>
bool TryParseJson(std::string_view text, Json& out, std::string* why = nullptr, int maxDepth = kMaxJsonDepth) {
    out = Json();
    if (!JsonDepthWithin(text, maxDepth, why)) return false;
    try {
        out = Json::parse(text.begin(), text.end());
        return true;
    } catch (const std::exception& e) {
        if (why) {
            std::string what = e.what();
            // "[json.exception.parse_error.101] parse error at line 1, ..." -> "parse error at line 1, ..."
            if (auto p = what.find("] "); what.rfind("[json.exception.", 0) == 0 && p != std::string::npos)
                what = what.substr(p + 2);
            *why = what;
        }
    } catch (...) {
        if (why) *why = "unreadable";
    }
    out = Json();
    return false;
}

}  // namespace engine
