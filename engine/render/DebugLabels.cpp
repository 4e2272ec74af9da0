#include "engine/render/DebugLabels.h"

#include <algorithm>
#include <vector>

namespace engine {

namespace {
struct Label {
    Rect rect;
    std::string text;
    TextStyle style;
    Color color;
};
std::vector<Label> g_pending, g_shown;
}  // namespace

void DebugLabels::Label(const Rect& r, const std::string& text, const TextStyle& style, const Color& color) {
    if (!text.empty()) g_pending.push_back({r, text, style, color});
}

void DebugLabels::EndFrame() {
    g_shown.swap(g_pending);
    g_pending.clear();
}

void DebugLabels::Draw(Painter& p) {
    for (auto& l : g_shown) {
        // A box lower than its font's line would cut the descenders off: it is one line high at least.
        Rect box = l.rect;
        box.height = std::max(box.height, p.TextRasterSize(l.text, l.style).y);
        p.PushClip(box);
        p.DrawText(l.text, l.style, {l.rect.x, l.rect.y}, {1, 0}, {0, 1}, l.color);
        p.PopClip();
    }
}

int DebugLabels::pendingCount() { return static_cast<int>(g_pending.size()); }
int DebugLabels::shownCount() { return static_cast<int>(g_shown.size()); }

void DebugLabels::Reset() {
    g_pending.clear();
    g_shown.clear();
}

}  // namespace engine
