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
        TextureRef tex = p.RenderText(l.text, l.style);
        if (!tex) continue;
        // A box lower than its font's line would cut the descenders off: it is one line high at least.
        Rect box = l.rect;
        box.height = std::max(box.height, static_cast<float>(tex->height()));
        p.PushClip(box);
        p.DrawTexture(*tex, Rect{l.rect.x, l.rect.y, static_cast<float>(tex->width()), static_cast<float>(tex->height())},
                      l.color);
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
