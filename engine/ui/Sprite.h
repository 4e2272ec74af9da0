#pragma once
// A picture for UI images: generated pixels or a PNG path, drawn through a painter's texture.
// Kept small on purpose; the renderer's sprite asset can take its place later.
#include <memory>
#include <string>

#include "engine/math/Math.h"
#include "engine/render/Painter.h"
#include "engine/resources/Reflect.h"

namespace engine {

class Sprite : public Asset {
public:
    Sprite() = default;
    static std::shared_ptr<Sprite> FromPixels(PixelBuffer pixels, std::string name = {});
    static std::shared_ptr<Sprite> FromFile(std::string pngPath, std::string name = {});

    // Size in pixels (for a file sprite, known once its texture was made, else as set).
    float width() const { return size_.x; }
    float height() const { return size_.y; }
    void SetSize(Vector2 s) { size_ = s; }
    // Nine-slice border in pixels: left, bottom, right, top.
    Vector4 border;
    float pixelsPerUnit = 100.0f;

    const PixelBuffer* pixels() const { return hasPixels_ ? &pixels_ : nullptr; }
    const std::string& path() const { return path_; }

    // Created on first use with this painter and kept.
    TextureRef texture(Painter& p) const;
    // A grey copy, only for sprites with pixels (null otherwise).
    TextureRef grayscaleTexture(Painter& p) const;

private:
    PixelBuffer pixels_;
    bool hasPixels_ = false;
    std::string path_;
    Vector2 size_;
    mutable TextureRef tex_, grayTex_;
    mutable const Painter* texPainter_ = nullptr;
    mutable const Painter* grayPainter_ = nullptr;
};

}  // namespace engine
