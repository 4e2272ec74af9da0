#pragma once
// Text a player typed (the nickname), made safe for labels that read markup: every '<' is
// followed by an empty "<i></i>", which the labels drop, so the '<' can no longer open a tag and
// the text is drawn exactly as typed.
#include <string>
#include <string_view>

namespace Ashgrove::UI {

inline std::string PlainText(std::string_view typed) {
    std::string out;
    out.reserve(typed.size());
    for (char c : typed) {
        out += c;
        if (c == '<') out += "<i></i>";
    }
    return out;
}

}  // namespace Ashgrove::UI
