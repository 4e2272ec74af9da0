#pragma once
// The painter over SDL2's renderer: a window's renderer on the desktop, or a software renderer
// drawing into a surface (headless captures, tests). Shapes are triangle geometry with a half-pixel
// feathered edge so discs read round at any size.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/Painter.h"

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

private:
    SDL_Surface* surface_;
    int width_, height_;
    uint64_t id_;
};

class SdlPainter final : public Painter {
public:
    // Headless: a software renderer over a new w x h surface. Needs no display. Null on failure.
    static std::unique_ptr<SdlPainter> CreateSoftware(int w, int h, std::string* error = nullptr);
    // For a window: accelerated with vsync when asked, else the window's software renderer.
    static std::unique_ptr<SdlPainter> CreateForWindow(SDL_Window* window, bool vsync, std::string* error = nullptr);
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

    bool ReadPixels(PixelBuffer& out) override;
    const void* TextureFamily() const override;

    // Shows the frame (window painters).
    void Present();
    // Finishes queued drawing (before reading a software painter's surface directly).
    void Flush();
    SDL_Renderer* renderer() const { return renderer_; }
    // The target surface of a software painter (null for a window).
    SDL_Surface* surface() const { return surface_; }
    bool isSoftware() const { return software_; }

    // A texture was freed: drop its uploaded copy (called by ~SdlTexture on every live painter).
    void ForgetTexture(uint64_t id);

private:
    SdlPainter() = default;
    SDL_Texture* Upload(const SdlTexture& t);
    void ApplyClip();
    // Convex fill with a feathered rim; `feather` false for pixel-exact edges.
    void FillConvex(const Vector2* pts, int n, const Color& c, bool feather);
    void Geometry(SDL_Texture* tex, const void* verts, int nVerts, const int* idx, int nIdx);

    SDL_Renderer* renderer_ = nullptr;
    SDL_Surface* surface_ = nullptr;
    bool software_ = false;
    std::vector<Rect> clips_;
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
