/*
 * Keeps the draw passes and the current painter, and supplies the drawing that Painter builds from
 * its own virtual calls. A pass enters the list under a token, stays sorted by its order and runs
 * from a snapshot against the painter handed in. Text is rasterised by RenderText, then drawn as a
 * textured quad. All this state is shared by the whole process, without locks.
 */
#include "engine/render/Painter.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <memory>
#include <vector>

namespace engine {

namespace {
Painter* g_current = nullptr;
struct Pass {
    int token;
    int order;
    std::shared_ptr<DrawPass> fn;  // shared: the frame's snapshot copies no functions
};
// Made on first call, so static initialisers elsewhere can add passes whatever order they run in.
std::vector<Pass>& Passes() {
    static std::vector<Pass> p;
    return p;
}
// Raised before use, so the first token is 1 and 0 matches no pass.
int g_nextToken = 0;
}  // namespace

const std::vector<Vector2>& UnitCircle(int n) {
    // Every count the painters use is made at first use, so drawing never grows the tables.
    static std::vector<std::vector<Vector2>> tables = [] {
        std::vector<std::vector<Vector2>> t(161);
        for (int k = 1; k < static_cast<int>(t.size()); ++k) {
            t[static_cast<size_t>(k)].resize(static_cast<size_t>(k));
            for (int i = 0; i < k; ++i) {
                float a = 2.0f * Mathf::PI * i / k;
                t[static_cast<size_t>(k)][static_cast<size_t>(i)] = {std::cos(a), std::sin(a)};
            }
        }
        return t;
    }();
    if (n < 0) n = 0;
    // Sizes up to 160 are already filled; a larger one gets its slot here and its points below, on
    // first request.
    if (n >= static_cast<int>(tables.size())) tables.resize(static_cast<size_t>(n) + 1);
    auto& t = tables[static_cast<size_t>(n)];
    if (t.empty() && n > 0) {
        t.resize(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i) {
            float a = 2.0f * Mathf::PI * i / n;
            t[static_cast<size_t>(i)] = {std::cos(a), std::sin(a)};
        }
    }
    return t;
}

Painter* CurrentPainter() { return g_current; }
void SetCurrentPainter(Painter* p) { g_current = p; }

void Painter::DrawTexture(const Texture& tex, const Rect& dst, const Color& tint) {
    Vector2 q[4] = {{dst.x, dst.y}, {dst.x + dst.width, dst.y}, {dst.x + dst.width, dst.y + dst.height},
                    {dst.x, dst.y + dst.height}};
    DrawTexture(tex, Rect{0, 0, static_cast<float>(tex.width()), static_cast<float>(tex.height())}, q, tint);
}

void Painter::DrawText(std::string_view utf8, const TextStyle& style, const Vector2& origin, const Vector2& xAxis,
                       const Vector2& yAxis, const Color& tint) {
    TextureRef tex = RenderText(utf8, style);
    if (!tex) return;
    // Edges of the whole raster: 200 pixels wide with xAxis (0.5, 0) gives u = (100, 0).
    const Vector2 u = xAxis * static_cast<float>(tex->width()), v = yAxis * static_cast<float>(tex->height());
    Vector2 q[4] = {origin, origin + u, origin + u + v, origin + v};
    DrawTexture(*tex, Rect{0, 0, static_cast<float>(tex->width()), static_cast<float>(tex->height())}, q, tint);
}

Vector2 Painter::TextRasterSize(std::string_view utf8, const TextStyle& style) {
    TextureRef tex = RenderText(utf8, style);
    if (!tex) return {0, 0};
    return {static_cast<float>(tex->width()), static_cast<float>(tex->height())};
}

void Painter::FillTriangles(const Vector2* points, int count, const Color& c) {
    // Leftover points are ignored: a count of 7 draws the triangles at 0 and 3.
    for (int i = 0; i + 2 < count; i += 3) FillPolygon(points + i, 3, c);
}

int AddDrawPass(int order, DrawPass pass) {
    int t = ++g_nextToken;
    Passes().push_back({t, order, std::make_shared<DrawPass>(std::move(pass))});
    // Stable, so passes of equal order run in the order they were added.
    std::stable_sort(Passes().begin(), Passes().end(), [](const Pass& a, const Pass& b) { return a.order < b.order; });
    return t;
}

void RemoveDrawPass(int token) {
    std::erase_if(Passes(), [token](const Pass& p) { return p.token == token; });
}

void RunDrawPasses(Painter& p) {
    // A pass may add or remove passes: run a snapshot (kept lists, one per nesting level).
    static std::deque<std::vector<Pass>> snapshots;  // a deque: growing keeps the outer lists in place
    static size_t depth = 0;
    if (snapshots.size() <= depth) snapshots.resize(depth + 1);
    std::vector<Pass>& passes = snapshots[depth];
    // Sharing the functions keeps a pass that removes itself alive until its call returns; a pass
    // added meanwhile waits for the next run.
    passes.assign(Passes().begin(), Passes().end());
    ++depth;
    for (auto& pass : passes)
        if (pass.fn && *pass.fn) (*pass.fn)(p);
    --depth;
    snapshots[depth].clear();
}

}  // namespace engine
