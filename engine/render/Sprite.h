#pragma once
// A picture for sprite renderers and UI images: pixels from a PNG or generated here, a size in
// pixels, an optional 9-slice border and the pixels-per-unit scale for world use.
#include <memory>
#include <string>

#include "engine/render/Painter.h"
#include "engine/resources/Reflect.h"

namespace engine {

class Sprite : public Asset {
public:
    Sprite() = default;
    // Generated art; null for an empty buffer.
    static std::shared_ptr<Sprite> Create(PixelBuffer pixels, float pixelsPerUnit = 100.0f,
                                          Vector4 border = Vector4());
    // Reads a PNG now; null (and a warning) when it cannot be read.
    static std::shared_ptr<Sprite> LoadPng(const std::string& path);

    // Procedural art, anti-aliased, in `color` (white by default so a tint colours it).
    static std::shared_ptr<Sprite> Circle(int diameterPx, Color color = Color::white());
    static std::shared_ptr<Sprite> RoundedRect(int widthPx, int heightPx, int radiusPx, Color color = Color::white());
    // A ring `thicknessPx` wide.
    static std::shared_ptr<Sprite> RingSprite(int diameterPx, int thicknessPx, Color color = Color::white());
    // A plain white square.
    static std::shared_ptr<Sprite> White();

    int width() const { return pixels_.width; }
    int height() const { return pixels_.height; }
    // Left, bottom, right, top, in pixels (9-slice).
    const Vector4& border() const { return border_; }
    void SetBorder(const Vector4& b) { border_ = b; }
    bool hasBorder() const { return border_.x > 0 || border_.y > 0 || border_.z > 0 || border_.w > 0; }
    float pixelsPerUnit() const { return pixelsPerUnit_; }
    void SetPixelsPerUnit(float ppu) { pixelsPerUnit_ = ppu > 0 ? ppu : 100.0f; }
    // Size in world units.
    Vector2 worldSize() const { return {width() / pixelsPerUnit_, height() / pixelsPerUnit_}; }
    const PixelBuffer& pixels() const { return pixels_; }
    // The pixels rect (all of it).
    Rect rect() const { return Rect{0, 0, static_cast<float>(width()), static_cast<float>(height())}; }

    // The texture for this painter's family, made on first use.
    TextureRef texture(Painter& painter) const;
    // A grey copy for disabled looks, made on first use.
    TextureRef grayscaleTexture(Painter& painter) const;

private:
    PixelBuffer pixels_;
    Vector4 border_;
    float pixelsPerUnit_ = 100.0f;
    mutable TextureRef texture_;
    mutable const void* family_ = nullptr;
    mutable TextureRef grayTexture_;
    mutable const void* grayFamily_ = nullptr;
};

}  // namespace engine
