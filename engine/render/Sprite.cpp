/*
 * Builds sprites from pixel buffers, decoded image files or signed distance functions, and turns
 * their pixels into painter textures on demand. Each factory here ends in Create, which checks the
 * buffer before a sprite exists. The sprite keeps its pixels after upload, so the texture getters
 * can build again for a painter of another family. A loader registered during static
 * initialisation connects LoadPng to the asset system.
 */
#include "engine/render/Sprite.h"
#include "engine/resources/Resources.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/render/SdlPainter.h"

namespace engine {

namespace {

// Fills a buffer from a signed distance (negative inside, in pixels), one pixel of soft edge.
template <class Dist>
PixelBuffer FromDistance(int w, int h, Color color, Dist dist) {
    PixelBuffer p;
    p.width = std::max(1, w);
    p.height = std::max(1, h);
    p.rgba.resize(static_cast<size_t>(p.width) * p.height * 4);
    Color32 c(color);
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            // Distances are taken at pixel centres, the same half-pixel positions the rasteriser
            // uses.
            float d = dist(x + 0.5f, y + 0.5f);
            // Coverage falls from 1 at d = -0.5 through 0.5 on the outline to 0 at d = 0.5.
            float cover = std::clamp(0.5f - d, 0.0f, 1.0f);
            uint8_t* o = &p.rgba[(static_cast<size_t>(y) * p.width + x) * 4];
            o[0] = c.r;
            o[1] = c.g;
            o[2] = c.b;
            // Only alpha carries the coverage. Clear pixels keep the full colour, so bilinear
            // sampling of straight alpha does not darken the edge.
            o[3] = static_cast<uint8_t>(std::lround(c.a * cover));
        }
    return p;
}

}  // namespace

// A buffer larger than width * height * 4 bytes passes; a smaller one, or a size of zero or less,
// gives null.
std::shared_ptr<Sprite> Sprite::Create(PixelBuffer pixels, float pixelsPerUnit, Vector4 border) {
    if (pixels.width <= 0 || pixels.height <= 0 ||
        pixels.rgba.size() < static_cast<size_t>(pixels.width) * pixels.height * 4)
        return nullptr;
    auto s = std::make_shared<Sprite>();
    s->pixels_ = std::move(pixels);
    s->SetPixelsPerUnit(pixelsPerUnit);
    s->border_ = border;
    return s;
}

std::shared_ptr<Sprite> Sprite::LoadPng(const std::string& path) {
    PixelBuffer px;
    std::string error;
    if (!DecodeImageFile(path, px, &error)) {
        Debug::LogWarning("Sprite: " + error);
        return nullptr;
    }
    auto s = Create(std::move(px));
    if (s) {
        s->SetResourcePath(path);
        auto slash = path.find_last_of('/');
        std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
        // "ui/gold.png" is named "gold"; a file called just ".png" keeps its name because nothing
        // would be left.
        if (name.size() > 4 && name.ends_with(".png")) name.resize(name.size() - 4);
        s->SetName(name);
    }
    return s;
}

std::shared_ptr<Sprite> Sprite::Circle(int d, Color color) {
    float r = d * 0.5f;
    auto s = Create(FromDistance(d, d, color, [r](float x, float y) {
        return std::sqrt((x - r) * (x - r) + (y - r) * (y - r)) - r;
    }));
    if (s) s->SetName("Circle");
    return s;
}

std::shared_ptr<Sprite> Sprite::RingSprite(int d, int thickness, Color color) {
    float r = d * 0.5f, half = std::max(1, thickness) * 0.5f;
    auto s = Create(FromDistance(d, d, color, [r, half](float x, float y) {
        float dc = std::sqrt((x - r) * (x - r) + (y - r) * (y - r));
        // Distance to a band centred on radius r - half. With d = 20 and thickness 4 that is
        // radius 8, so the ring covers radii 6 to 10 and stays inside the square.
        return std::fabs(dc - (r - half)) - half;
    }));
    if (s) s->SetName("Ring");
    return s;
}

std::shared_ptr<Sprite> Sprite::RoundedRect(int w, int h, int radius, Color color) {
    // The radius is held to half the shorter side: 30 on a 40x20 sprite becomes 10.
    float rad = static_cast<float>(std::clamp(radius, 0, std::min(w, h) / 2));
    float hw = w * 0.5f, hh = h * 0.5f;
    auto s = Create(FromDistance(w, h, color, [=](float x, float y) {
        float qx = std::fabs(x - hw) - (hw - rad), qy = std::fabs(y - hh) - (hh - rad);
        float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
        // The first term measures outside the inner rectangle, rounding the corners; the second is
        // negative only inside it, where the first is zero.
        return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - rad;
    }));
    if (s) {
        // The border is at least one pixel, so even a square-cornered result counts as 9-slice.
        float b = std::max(rad, 1.0f);
        s->SetBorder({b, b, b, b});
        s->SetName("RoundedRect");
    }
    return s;
}

std::shared_ptr<Sprite> Sprite::White() {
    // One instance is shared by all callers, so a change made through one pointer shows
    // everywhere.
    static std::shared_ptr<Sprite> white = [] {
        PixelBuffer p;
        p.width = p.height = 4;
        p.rgba.assign(4 * 4 * 4, 255);
        auto s = Create(std::move(p));
        s->SetName("White");
        return s;
    }();
    return white;
}

TextureRef Sprite::texture(Painter& painter) const {
    // One texture is held at a time; a painter of another family replaces it.
    if (!texture_ || family_ != painter.TextureFamily()) {
        texture_ = painter.CreateTexture(pixels_);
        family_ = painter.TextureFamily();
    }
    return texture_;
}

TextureRef Sprite::grayscaleTexture(Painter& painter) const {
    if (pixels_.width <= 0) return nullptr;
    if (grayTexture_ && grayFamily_ == painter.TextureFamily()) return grayTexture_;
    PixelBuffer g = pixels_;
    for (size_t i = 0; i + 3 < g.rgba.size(); i += 4) {
        // Weighted brightness, alpha untouched: pure red (255, 0, 0) gives 76.245, stored as 76.
        float l = 0.299f * g.rgba[i] + 0.587f * g.rgba[i + 1] + 0.114f * g.rgba[i + 2];
        auto v = static_cast<uint8_t>(l > 255 ? 255 : l);
        g.rgba[i] = g.rgba[i + 1] = g.rgba[i + 2] = v;
    }
    grayTexture_ = painter.CreateTexture(g);
    grayFamily_ = painter.TextureFamily();
    return grayTexture_;
}

namespace {
// PNG sprites load through engine::Resources.
const bool kPngLoaderRegistered = RegisterAssetLoader<Sprite>(
    {".png"}, [](const std::string& fullPath, const std::string& resourcePath) {
        auto s = Sprite::LoadPng(fullPath);
        // Replaces the file path that LoadPng stored with the resource path.
        if (s) s->SetResourcePath(resourcePath);
        return s;
    });
}  // namespace

}  // namespace engine
