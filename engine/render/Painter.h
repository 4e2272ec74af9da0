#pragma once
// Screen-space 2D drawing that both the world renderer and the UI draw through.
// Coordinates are physical pixels of the target, origin at the top left, y down.
// One implementation draws with SDL's renderer, into a window or, headless, into a software surface.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Math.h"

namespace engine {

// A picture the painter can draw: loaded from a PNG, generated from pixels, or rasterised text.
class Texture {
public:
    virtual ~Texture() = default;
    virtual int width() const = 0;
    virtual int height() const = 0;
};
using TextureRef = std::shared_ptr<Texture>;

// RGBA8 pixels, row-major, top row first.
struct PixelBuffer {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;
};

struct TextStyle {
    int pixelSize = 32;
    bool bold = false;
};

class Painter {
public:
    virtual ~Painter() = default;
    virtual int width() const = 0;
    virtual int height() const = 0;

    virtual void Clear(const Color& c) = 0;
    virtual void FillRect(const Rect& r, const Color& c) = 0;
    // Four corners in order (clockwise or counter-clockwise).
    virtual void FillQuad(const Vector2 corners[4], const Color& c) = 0;
    virtual void FillCircle(const Vector2& center, float radius, const Color& c) = 0;
    virtual void FillRing(const Vector2& center, float innerRadius, float outerRadius, const Color& c) = 0;
    // A pie or ring sector from `startDeg` sweeping `sweepDeg` (clockwise on screen), for radial fills.
    // Angles in degrees: 0 points right (+x), 90 points down (+y on screen).
    virtual void FillSector(const Vector2& center, float innerRadius, float outerRadius, float startDeg,
                            float sweepDeg, const Color& c) = 0;
    virtual void FillPolygon(const Vector2* points, int count, const Color& c) = 0;  // convex
    // Triangles (count is a multiple of 3) filled edge to edge without soft rims, so shapes made
    // of many triangles show no seams. The default draws each as a polygon.
    virtual void FillTriangles(const Vector2* points, int count, const Color& c);
    virtual void DrawLine(const Vector2& a, const Vector2& b, float thickness, const Color& c) = 0;
    // Draws the `src` rectangle of `tex` (texture pixels) onto the quad `dst` (corners top-left,
    // top-right, bottom-right, bottom-left), multiplied by `tint`.
    virtual void DrawTexture(const Texture& tex, const Rect& src, const Vector2 dst[4], const Color& tint) = 0;
    void DrawTexture(const Texture& tex, const Rect& dst, const Color& tint);

    // Clipping to a screen rectangle; nested clips intersect. Pop restores the previous one.
    virtual void PushClip(const Rect& r) = 0;
    virtual void PopClip() = 0;

    virtual TextureRef CreateTexture(const PixelBuffer& pixels) = 0;
    virtual TextureRef LoadTexture(const std::string& pngPath) = 0;  // null when unreadable
    // White text (tint it when drawing); null for empty text. UTF-8, Hangul included.
    virtual TextureRef RenderText(std::string_view utf8, const TextStyle& style) = 0;
    virtual Vector2 MeasureText(std::string_view utf8, const TextStyle& style) = 0;
    // Draws text as RenderText's raster would show it, the raster's pixel (u, v) landing at
    // origin + u * xAxis + v * yAxis, tinted. The default draws RenderText's texture.
    virtual void DrawText(std::string_view utf8, const TextStyle& style, const Vector2& origin, const Vector2& xAxis,
                          const Vector2& yAxis, const Color& tint);
    // The size in pixels of the raster DrawText places (zero for empty text).
    virtual Vector2 TextRasterSize(std::string_view utf8, const TextStyle& style);

    // Reads back what was drawn (for screen captures).
    virtual bool ReadPixels(PixelBuffer& out) = 0;

    // Painters returning the same value can draw each other's textures (assets cache by it).
    virtual const void* TextureFamily() const { return this; }
};

// Unit directions of a regular n-gon's corners, the first along +x, made once per n.
const std::vector<Vector2>& UnitCircle(int n);

// The painter of the current frame's target (null when nothing draws, e.g. headless without a capture).
Painter* CurrentPainter();
void SetCurrentPainter(Painter* p);

}  // namespace engine

namespace engine {

// What gets drawn into a painter each frame, in order: world (0), UI canvases (100), debug labels (200).
using DrawPass = std::function<void(Painter&)>;
int AddDrawPass(int order, DrawPass pass);
void RemoveDrawPass(int token);
void RunDrawPasses(Painter& p);

}  // namespace engine
