#pragma once
// The painter over SDL2: our own rasteriser drawing into a surface, headless (captures, tests,
// benchmarks) and for a window too, whose frame is then shown as one streamed texture (so the
// window and a screenshot show the same pixels, and no GPU is needed to keep the frame rate). Shapes are triangle geometry with a half-pixel
// feathered edge so discs read round at any size. Drawing calls only append to a frame's vertex and
// index buffers (kept from frame to frame; a disc is one record, made into triangles by the
// rasteriser's threads); the geometry goes out at Flush, Present or ReadPixels,
// one submission per run of the same texture and clip.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/Painter.h"
#include "engine/render/SoftRaster.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
struct SDL_Window;

namespace engine {

// Pixels kept in memory, uploaded to each painter's renderer on first use; every SdlPainter
// can draw every SdlTexture.
class SdlTexture final : public Texture {
public:
    // Takes ownership of an ARGB8888 surface.
    explicit SdlTexture(SDL_Surface* surface);
    ~SdlTexture() override;
    int width() const override { return width_; }
    int height() const override { return height_; }
    SDL_Surface* surface() const { return surface_; }
    uint64_t id() const { return id_; }
    // Takes new pixels (an ARGB8888 surface, owned from now on) under a new id; painters drop
    // their copies of the old ones.
    void Replace(SDL_Surface* surface);
    // Its pixels were changed in place (an atlas page took glyphs): painters upload them anew.
    void PixelsChanged();

private:
    SDL_Surface* surface_;
    int width_, height_;
    uint64_t id_;
};

// A run of indices in one of the painter's shared shape patterns.
struct IndexSpan {
    const int* data;
    int count;
};

class SdlPainter final : public Painter {
public:
    // Headless: our rasteriser over a new w x h surface. Needs no display. Null on failure.
    static std::unique_ptr<SdlPainter> CreateSoftware(int w, int h, std::string* error = nullptr);
    // For a window: accelerated with vsync when asked, else the window's software renderer. Without
    // a streaming texture the geometry goes to the window's renderer instead (SDL_RenderGeometry).
    // When the only OpenGL there is draws on the CPU (Mesa's llvmpipe, as under a virtual X server),
    // the frame is drawn straight into the window's own surface instead: no texture upload and no
    // GL pass over the frame.
    static std::unique_ptr<SdlPainter> CreateForWindow(SDL_Window* window, bool vsync, std::string* error = nullptr);
    // Drawing through SDL's own software renderer into a surface of its own: the path a window
    // takes when it cannot stream our frame (tools and tests compare the two).
    static std::unique_ptr<SdlPainter> CreateThroughSdlRenderer(int w, int h, std::string* error = nullptr);
    ~SdlPainter() override;

    int width() const override;
    int height() const override;

    void Clear(const Color& c) override;
    void FillRect(const Rect& r, const Color& c) override;
    void FillQuad(const Vector2 corners[4], const Color& c) override;
    void FillCircle(const Vector2& center, float radius, const Color& c) override;
    void FillRing(const Vector2& center, float innerRadius, float outerRadius, const Color& c) override;
    void FillSector(const Vector2& center, float innerRadius, float outerRadius, float startDeg, float sweepDeg,
                    const Color& c) override;
    void FillPolygon(const Vector2* points, int count, const Color& c) override;
    void FillTriangles(const Vector2* points, int count, const Color& c) override;
    void DrawLine(const Vector2& a, const Vector2& b, float thickness, const Color& c) override;
    void DrawTexture(const Texture& tex, const Rect& src, const Vector2 dst[4], const Color& tint) override;
    using Painter::DrawTexture;

    void PushClip(const Rect& r) override;
    void PopClip() override;

    TextureRef CreateTexture(const PixelBuffer& pixels) override;
    TextureRef LoadTexture(const std::string& pngPath) override;
    TextureRef RenderText(std::string_view utf8, const TextStyle& style) override;
    Vector2 MeasureText(std::string_view utf8, const TextStyle& style) override;
    // Quads from the glyph atlas, one submission per run of an atlas page.
    void DrawText(std::string_view utf8, const TextStyle& style, const Vector2& origin, const Vector2& xAxis,
                  const Vector2& yAxis, const Color& tint) override;
    Vector2 TextRasterSize(std::string_view utf8, const TextStyle& style) override;

    bool ReadPixels(PixelBuffer& out) override;
    const void* TextureFamily() const override;

    // Flushes and shows the frame (window painters), black outside the viewport.
    void Present();
    // Window painters: the window's drawable pixels, and the part of them the frame fills.
    void OutputSize(int& w, int& h) const;
    void SetViewport(int x, int y, int w, int h);
    // "window surface", or the SDL renderer's name; whether presenting waits for the display.
    std::string backendName() const;
    bool vsync() const;
    // Draws the queued geometry into the target.
    void Flush();
    // Null for a headless painter.
    SDL_Renderer* renderer() const { return renderer_; }
    // The target surface of a headless painter (null for a window).
    SDL_Surface* surface() const { return surface_; }
    bool isSoftware() const { return software_; }

    // What the last Flush sent: submissions (runs of one texture and clip) and triangles.
    int lastBatches() const { return lastBatches_; }
    int lastTriangles() const { return lastTriangles_; }

    // A texture was freed: queued geometry using it is drawn first, then its uploaded copy dropped
    // (called by ~SdlTexture on every live painter).
    void ForgetTexture(uint64_t id);
    // A texture's pixels changed in place and it took a new id: its uploaded copy is dropped, and
    // nothing is flushed (what is queued draws the new pixels).
    void TextureChanged(uint64_t oldId, uint64_t newId);

private:
    SdlPainter() = default;
    SDL_Texture* Upload(const SdlTexture& t);
    void DropUpload(uint64_t id);
    void ApplyClip();
    // A window's frame surface and texture at the window's drawing size; false when not possible.
    bool EnsureFrame();
    // Convex fill with a feathered rim; `feather` false for pixel-exact edges.
    void FillConvex(const Vector2* pts, int n, const Color& c, bool feather);
    // Room for `nVerts` more vertices, the first at index `base`.
    DrawVertex* AddVertices(int nVerts, int& base);
    // Room for `nIndices` more indices.
    int* AddIndices(int nIndices);
    // Appends a shared index pattern for a shape whose first vertex is `base`.
    void AddPattern(const int* pattern, int count, int base);
    void AddPattern(IndexSpan pattern, int base);
    // A textured quad in `colour`'s colour, corners clockwise from the one at (u0, v0).
    void AddQuad(const Vector2 corners[4], const DrawVertex& colour, float u0, float v0, float u1, float v1);
    // The round shapes queued become vertices and indices (for SDL's own renderers).
    void ExpandRounds();
    // Closes the geometry appended since `firstIndex` into the current run.
    void Commit(const SdlTexture* tex, int firstIndex);

    struct Batch {
        const SdlTexture* tex;
        uint64_t texId;
        RasterClip clip;
        bool clipped;
        int first, count;  // range of indices
    };

    // The frame as an image: the headless surface, a window's frame surface, or its part of the
    // window surface.
    RasterImage Target();
    void PaintBars();

    SDL_Renderer* renderer_ = nullptr;
    SDL_Window* window_ = nullptr;      // set when drawing into the window's surface
    SDL_Surface* windowSurface_ = nullptr;
    int viewX_ = 0, viewY_ = 0, viewW_ = 0, viewH_ = 0;
    SDL_Surface* surface_ = nullptr;
    SDL_Surface* sdlTarget_ = nullptr;  // what SDL's software renderer draws into
    SDL_Surface* frame_ = nullptr;      // a window's rasterised frame
    SDL_Texture* frameTex_ = nullptr;   // ...and the texture it is shown through
    bool streamFrames_ = false;
    int sizeW_ = 0, sizeH_ = 0;  // the target's size at the frame's start (for culling)
    bool software_ = false;
    std::vector<Rect> clips_;
    RasterClip clip_;
    bool clipped_ = false;
    // Grown, never shrunk: the frame's geometry is the first vertCount_ / indexCount_ entries.
    std::vector<DrawVertex> verts_;
    std::vector<int> indices_;
    int vertCount_ = 0, indexCount_ = 0;
    // Discs as records (RoundShape), each standing in the indices as one marked triple.
    std::vector<RoundShape> rounds_;
    int roundCount_ = 0, roundTriangles_ = 0;  // the triangles they stand for, beyond one each
    std::vector<int> expanded_;
    std::vector<Batch> batches_;
    std::vector<Vector2> scratch_;
    bool pendingClear_ = false;
    uint32_t clearColor_ = 0;
    int lastBatches_ = 0, lastTriangles_ = 0;
    std::unordered_map<uint64_t, SDL_Texture*> uploaded_;
};

// SDL's core and the font engine for drawing without a display (idempotent; false with a reason).
bool EnsureSdlForDrawing(std::string* error = nullptr);

// Pixel buffers <-> SDL surfaces (ARGB8888), and a surface to PNG bytes.
SDL_Surface* SurfaceFromPixels(const PixelBuffer& pixels);
bool PixelsFromSurface(SDL_Surface* s, PixelBuffer& out);
bool EncodePng(SDL_Surface* s, std::string& bytes, std::string* error = nullptr);
bool EncodePng(const PixelBuffer& pixels, std::string& bytes, std::string* error = nullptr);
// Reads a PNG (or any format SDL_image knows) into RGBA pixels.
bool DecodeImageFile(const std::string& path, PixelBuffer& out, std::string* error = nullptr);

}  // namespace engine
