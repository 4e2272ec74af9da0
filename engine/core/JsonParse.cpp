/*
 * Scans the text once with a counter instead of recursion, so the nesting check itself needs no
 * deep stack.
 */
#include "engine/core/JsonParse.h"

namespace engine {

bool JsonDepthWithin(std::string_view text, int maxDepth, std::string* why) {
    int depth = 0;
    bool inString = false, escaped = false;
    for (char c : text) {
        if (inString) {
            if (escaped) escaped = false;
            else if (c == '\\') escaped = true;
            else if (c == '"') inString = false;
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            // With maxDepth 2, "[[[" fails at the third bracket, while "[[],[]]" never passes 2
            // because closing brackets lower the count.
            if (++depth > maxDepth) {
                if (why) *why = "nested deeper than " + std::to_string(maxDepth) + " levels";
                return false;
            }
        } else if ((c == ']' || c == '}') && depth > 0) {
            --depth;
        }
    }
    return true;
}

}  // namespace engine
