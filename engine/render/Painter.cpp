#include "engine/render/Painter.h"

#include <algorithm>
#include <vector>

namespace engine {

namespace {
Painter* g_current = nullptr;
struct Pass {
    int token;
    int order;
    DrawPass fn;
};
std::vector<Pass>& Passes() {
    static std::vector<Pass> p;
    return p;
}
int g_nextToken = 0;
}  // namespace

Painter* CurrentPainter() { return g_current; }
void SetCurrentPainter(Painter* p) { g_current = p; }

void Painter::DrawTexture(const Texture& tex, const Rect& dst, const Color& tint) {
    Vector2 q[4] = {{dst.x, dst.y}, {dst.x + dst.width, dst.y}, {dst.x + dst.width, dst.y + dst.height},
                    {dst.x, dst.y + dst.height}};
    DrawTexture(tex, Rect{0, 0, static_cast<float>(tex.width()), static_cast<float>(tex.height())}, q, tint);
}

void Painter::FillTriangles(const Vector2* points, int count, const Color& c) {
    for (int i = 0; i + 2 < count; i += 3) FillPolygon(points + i, 3, c);
}

int AddDrawPass(int order, DrawPass pass) {
    int t = ++g_nextToken;
    Passes().push_back({t, order, std::move(pass)});
    std::stable_sort(Passes().begin(), Passes().end(), [](const Pass& a, const Pass& b) { return a.order < b.order; });
    return t;
}

void RemoveDrawPass(int token) {
    std::erase_if(Passes(), [token](const Pass& p) { return p.token == token; });
}

void RunDrawPasses(Painter& p) {
    auto passes = Passes();  // a pass may add or remove passes
    for (auto& pass : passes)
        if (pass.fn) pass.fn(p);
}

}  // namespace engine
