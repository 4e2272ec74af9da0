#pragma once
// Things a canvas draws: the Graphic base, images and raw images.
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/math/Math.h"
#include "engine/render/Painter.h"
#include "engine/resources/Reflect.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UISystem.h"

namespace engine {

class Graphic : public Behaviour {
public:
    const Color& color() const { return color_; }
    void SetColor(const Color& c) { color_ = c; }
    bool raycastTarget = true;

    // The grey look of disabled things: a flag, or a material asset that the render side says is grey.
    void SetGrayscale(bool on) { grayscale_ = on; }
    bool grayscale() const;
    std::shared_ptr<Asset> material;
    // Set by the renderer to tell whether a material asset has the grey look.
    static std::function<bool(const Asset&)>& MaterialIsGrayscale();

    RectTransform* rectTransform() const;

    // Selectable transitions and toggles fade the drawn colour without touching `color`.
    void CrossFadeColor(const Color& tint) { tint_ = tint; }
    void CrossFadeAlpha(float alpha) { fadeAlpha_ = alpha; }
    const Color& tint() const { return tint_; }
    float fadeAlpha() const { return fadeAlpha_; }

    // The colour as drawn: colour, tint, fade and canvas-group alpha, grey when asked.
    Color DrawColor(float groupAlpha) const;

    virtual void Draw(UIDrawContext& ctx) = 0;
    // Whether a screen point hits this graphic (its rect by default).
    virtual bool Raycast(const Vector2& screenPoint) const;

    void Reflect(FieldVisitor& v) override;
    void OnEnable() override { UISystem::MarkLayoutDirty(); }
    void OnDisable() override { UISystem::MarkLayoutDirty(); }

protected:
    // Draws a textured or plain quad covering the local rect `local` of this graphic.
    void DrawQuad(UIDrawContext& ctx, const Rect& local, const Texture* tex, const Rect& src, const Color& c) const;
    // A point of this graphic's rect space on the painter.
    Vector2 ToPainter(const UIDrawContext& ctx, float x, float y) const;

    Color color_ = Color::white();
    bool grayscale_ = false;
    Color tint_ = Color::white();
    float fadeAlpha_ = 1.0f;
};

class Image : public Graphic, public ILayoutElement {
public:
    enum class Type { Simple, Sliced, Tiled, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };
    // fillOrigin values by method: Horizontal Left 0 / Right 1; Vertical Bottom 0 / Top 1;
    // Radial90 BottomLeft 0 / TopLeft 1 / TopRight 2 / BottomRight 3;
    // Radial180 and Radial360 Bottom 0 / Left 1 / Top 2 / Right 3.

    const std::shared_ptr<Sprite>& sprite() const { return sprite_; }
    void SetSprite(std::shared_ptr<Sprite> s);
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    int fillOrigin = 0;
    float fillAmount() const { return fillAmount_; }
    void SetFillAmount(float v) { fillAmount_ = Mathf::Clamp01(v); }
    bool fillClockwise = true;
    bool fillCenter = true;
    bool preserveAspect = false;
    float pixelsPerUnitMultiplier = 1.0f;
    // Our own: with no sprite, a plain rect of the colour with these rounded corners.
    float cornerRadius = 0.0f;

    void SetNativeSize();

    float preferredWidth() const override { return sprite_ ? static_cast<float>(sprite_->width()) : 0; }
    float preferredHeight() const override { return sprite_ ? static_cast<float>(sprite_->height()) : 0; }
    float minWidth() const override { return 0; }
    float minHeight() const override { return 0; }

    void Draw(UIDrawContext& ctx) override;
    void Reflect(FieldVisitor& v) override;

    // Fill geometry in the unit square (0..1 of the rect, y up). Horizontal and vertical fills
    // give one sub-rectangle; radial fills give a fan around the centre: `out[0]` is the centre and
    // consecutive points make the triangles (centre, out[i], out[i+1]). Empty when nothing shows.
    static void RadialFillPolygon(FillMethod method, int origin, float amount, bool clockwise,
                                  std::vector<Vector2>& out);
    static Rect LinearFillRect(FillMethod method, int origin, float amount);

private:
    Rect DrawRectLocal() const;  // the rect, shrunk to the sprite's aspect when asked
    void DrawSliced(UIDrawContext& ctx, const Texture& tex, const Color& c);
    void DrawFilled(UIDrawContext& ctx, const Texture* tex, const Color& c);
    void DrawRounded(UIDrawContext& ctx, const Color& c);

    std::shared_ptr<Sprite> sprite_;
    float fillAmount_ = 1.0f;
    std::vector<Vector2> fillPoly_;  // reused
    // A masked copy for textured radial fills, rebuilt when the amount changes.
    TextureRef radialTex_;
    float radialKey_ = -1;
    const Painter* radialPainter_ = nullptr;
};

class RawImage : public Graphic {
public:
    TextureRef texture;
    Rect uvRect{0, 0, 1, 1};  // in 0..1 of the texture, y up
    void Draw(UIDrawContext& ctx) override;
    void Reflect(FieldVisitor& v) override;
};

}  // namespace engine
