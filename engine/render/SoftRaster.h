#pragma once
// The software rasteriser of the headless painter: triangles with per-vertex colour and an
// optional texture, blended ("source over", straight alpha) into 32-bit ARGB pixels. It draws what
// SDL's renderers draw for the same geometry: pixel centres at half-pixel positions, a top-left
// fill rule (shared edges are drawn once, so meshes show no seams), texture colour multiplied by the
// vertex colour, textures sampled bilinearly with clamped edges.
#include <cstdint>

namespace engine {

struct Vector2;

// Laid out as SDL_Vertex, so the same buffers go to SDL_RenderGeometry unchanged.
struct DrawVertex {
    float x, y;
    uint8_t r, g, b, a;
    float u, v;
};

// 32-bit pixels 0xAARRGGBB, `pitch` pixels per row.
struct RasterImage {
    uint32_t* pixels = nullptr;
    int width = 0, height = 0, pitch = 0;
};

struct RasterClip {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // pixels [x0, x1) x [y0, y1)
};

// A disc kept as one record until it is rasterised, so a frame's geometry holds a few bytes per
// disc instead of its vertices: a regular n-gon at radius `rIn` in its colour and a rim of n
// points at `rOut` fading to clear, over a shared index pattern (vertex 0..n-1 the inner points,
// n..2n-1 the rim).
inline constexpr int kMaxRoundPoints = 160;
struct RoundShape {
    float cx, cy, rIn, rOut;
    uint8_t r, g, b, a;
    int n;
    const Vector2* unit;  // n unit-circle points
    const int* pattern;
    int patternCount;
};
// Writes a round shape's 2n vertices.
void ExpandRound(const RoundShape& s, DrawVertex* out);
// In an index list, a triple whose first index is RoundIndex(k) stands for round shape k.
inline int RoundIndex(int k) { return -1 - k; }
inline int RoundOf(int index) { return -1 - index; }

// Draws `count` indices (three a triangle) of `verts` into `target`, inside `clip`; triples that
// stand for round shapes draw those of `rounds`.
void RasterTriangles(const RasterImage& target, const RasterClip& clip, const DrawVertex* verts, const int* indices,
                     int count, const RasterImage* texture, const RoundShape* rounds = nullptr);

// Runs fn(ctx, y0, y1) for horizontal bands covering rows [0, height), on worker threads kept for
// the purpose (up to 8 with the caller's) and the caller's; returns when all are done. Bands never
// overlap, so what is drawn does not depend on the number of threads.
void RasterInBands(int height, void (*fn)(void* ctx, int y0, int y1), void* ctx);
// The threads RasterInBands uses; SetRasterThreads(n) holds it to n (0: as many as there are).
int RasterThreads();
void SetRasterThreads(int n);

// Fills the whole target with one colour.
void RasterClear(const RasterImage& target, uint32_t argb);

}  // namespace engine
