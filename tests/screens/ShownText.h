#pragma once
// What a label draws: its text after the markup it reads, and whether any of it is styled.
#include <string>
#include <vector>

#include "engine/ui/Text.h"

namespace screens_test {

inline std::vector<engine::TextRun> Runs(const engine::Text* t) {
    std::vector<engine::TextRun> runs;
    if (!t) return runs;
    if (!t->richText) {
        runs.emplace_back();
        runs.back().text = t->text();
        return runs;
    }
    engine::Text::ParseRichText(t->text(), runs);
    return runs;
}
inline std::string ShownText(const engine::Text* t) {
    std::string out;
    for (const auto& r : Runs(t)) out += r.text;
    return out;
}
// Runs from the first that holds `from` on carry no colour, bold or size of their own.
inline bool UnstyledFrom(const engine::Text* t, const std::string& from) {
    bool reached = false;
    for (const auto& r : Runs(t)) {
        reached = reached || r.text.find(from) != std::string::npos;
        if (reached && (r.hasColor || r.bold || r.size != 0)) return false;
    }
    return reached;
}

// Names that hold every tag the labels read.
inline const std::vector<std::string>& MarkedUpNames() {
    static const std::vector<std::string> names = {
        "<size=90><color=#ff0000>Bob</color></size>",
        "<b>B</b><i>i</i><u>u</u><s>s</s>",
        "a<br>b<size=50%>c</size>",
        "<color='#00ff00'>x<<b>>",
    };
    return names;
}

}  // namespace screens_test
