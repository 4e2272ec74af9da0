/*
 * Makes sprites from pixels or a file path and creates their textures when a painter first asks.
 * One texture is kept for the latest painter; another painter replaces it, and a failed load is
 * tried again on the next call.
 */
#include "engine/ui/Sprite.h"

namespace engine {

std::shared_ptr<Sprite> Sprite::FromPixels(PixelBuffer pixels, std::string name) {
    auto s = std::make_shared<Sprite>();
    s->SetName(std::move(name));
    s->size_ = {static_cast<float>(pixels.width), static_cast<float>(pixels.height)};
    s->pixels_ = std::move(pixels);
    s->hasPixels_ = true;
    return s;
}

std::shared_ptr<Sprite> Sprite::FromFile(std::string pngPath, std::string name) {
    auto s = std::make_shared<Sprite>();
    s->SetName(std::move(name));
    s->path_ = std::move(pngPath);
    return s;
}

TextureRef Sprite::texture(Painter& p) const {
    if (tex_ && texPainter_ == &p) return tex_;
    texPainter_ = &p;
    tex_ = hasPixels_ ? p.CreateTexture(pixels_) : (path_.empty() ? nullptr : p.LoadTexture(path_));
    // A file's size is unknown until it is loaded, so it is filled in here.
    if (tex_ && !hasPixels_ && size_.x == 0 && size_.y == 0)
        const_cast<Sprite*>(this)->size_ = {static_cast<float>(tex_->width()), static_cast<float>(tex_->height())};
    return tex_;
}

TextureRef Sprite::grayscaleTexture(Painter& p) const {
    // File sprites keep no pixels to convert.
    if (!hasPixels_) return nullptr;
    if (grayTex_ && grayPainter_ == &p) return grayTex_;
    PixelBuffer g = pixels_;
    for (size_t i = 0; i + 3 < g.rgba.size(); i += 4) {
        // Weighted brightness: pure red, 255, becomes 76. Alpha is left as it was.
        float l = 0.299f * g.rgba[i] + 0.587f * g.rgba[i + 1] + 0.114f * g.rgba[i + 2];
        uint8_t v = static_cast<uint8_t>(l > 255 ? 255 : l);
        g.rgba[i] = g.rgba[i + 1] = g.rgba[i + 2] = v;
    }
    grayPainter_ = &p;
    grayTex_ = p.CreateTexture(g);
    return grayTex_;
}

}  // namespace engine
