/*
 * Draws the coloured rects, sprites and textures of the UI and works out the shapes of partly
 * filled and rounded images. A draw settles the final colour in DrawColor, then picks a path by
 * type: plain, sliced, linear and textured radial images end in DrawQuad, while untextured fans
 * and rounded rects go to the painter as polygons. Shapes are built in local or unit-square space
 * with y up and pass through the world matrix to the painter. Texture rows count down from the
 * top, so source rects flip y. Textured radial fills keep a masked texture between draws, guarded
 * by radialKey_ and radialPainter_.
 */
#include "engine/ui/Graphic.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/resources/ComponentRegistry.h"
#include "engine/ui/Mask.h"

namespace engine {

namespace {
// The && means the fill method names are registered only if the first call returns true.
const bool g_enums = RegisterEnumNames<Image::Type>({{"Simple", Image::Type::Simple},
                                                     {"Sliced", Image::Type::Sliced},
                                                     {"Tiled", Image::Type::Tiled},
                                                     {"Filled", Image::Type::Filled}}) &&
                     RegisterEnumNames<Image::FillMethod>({{"Horizontal", Image::FillMethod::Horizontal},
                                                           {"Vertical", Image::FillMethod::Vertical},
                                                           {"Radial90", Image::FillMethod::Radial90},
                                                           {"Radial180", Image::FillMethod::Radial180},
                                                           {"Radial360", Image::FillMethod::Radial360}});

// Where a ray from `c` at `deg` leaves the unit square.
Vector2 SquareExit(Vector2 c, float deg) {
    float rad = deg * Mathf::Deg2Rad;
    Vector2 d{std::cos(rad), std::sin(rad)};
    float t = Mathf::Infinity;
    // The 1e-6 cutoffs skip walls the ray runs parallel to. In floats cos(90°) is about -4e-8, so
    // from c = (0, 0.5) the left wall would give t = 0 and return c itself instead of (0, 1). The
    // smallest remaining t is the first wall hit.
    if (d.x > 1e-6f) t = std::fmin(t, (1 - c.x) / d.x);
    if (d.x < -1e-6f) t = std::fmin(t, -c.x / d.x);
    if (d.y > 1e-6f) t = std::fmin(t, (1 - c.y) / d.y);
    if (d.y < -1e-6f) t = std::fmin(t, -c.y / d.y);
    Vector2 p = c + d * t;
    // Snap rounding noise onto the edges.
    auto snap = [](float v) { return std::fabs(v) < 1e-5f ? 0.0f : (std::fabs(v - 1) < 1e-5f ? 1.0f : v); };
    return {snap(p.x), snap(p.y)};
}

// Twice the signed area of a, b, p: positive when p is left of the line from a to b, zero on it.
float Cross(Vector2 a, Vector2 b, Vector2 p) { return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x); }

// Works for either winding, which matters because clockwise and counter-clockwise fills build fans
// of opposite winding. Zero counts as neither sign, so a point on an edge is inside and
// neighbouring triangles leave no gap.
bool InTriangle(Vector2 a, Vector2 b, Vector2 c, Vector2 p) {
    float d1 = Cross(a, b, p), d2 = Cross(b, c, p), d3 = Cross(c, a, p);
    bool neg = d1 < 0 || d2 < 0 || d3 < 0, pos = d1 > 0 || d2 > 0 || d3 > 0;
    return !(neg && pos);
}
}  // namespace

ENGINE_REGISTER_COMPONENT(Image, "engine::Image");
ENGINE_REGISTER_COMPONENT(RawImage, "engine::RawImage");

// ---------------------------------------------------------------- Graphic

std::function<bool(const Asset&)>& Graphic::MaterialIsGrayscale() {
    // Created on the first call, so it can be set during static start-up. It is empty until then,
    // and grayscale() tests it because calling an empty std::function throws.
    static std::function<bool(const Asset&)> fn;
    return fn;
}

bool Graphic::grayscale() const {
    if (grayscale_) return true;
    auto& fn = MaterialIsGrayscale();
    return material && fn && fn(*material);
}

// Null when the object's transform is not a RectTransform, which is why the Draw methods check it.
RectTransform* Graphic::rectTransform() const { return dynamic_cast<RectTransform*>(transform()); }

Color Graphic::DrawColor(float groupAlpha) const {
    Color c = color_ * tint_;
    // Alphas multiply: 0.8 after the tint, with a fade of 0.5 and a group alpha of 0.5, draws at
    // 0.2.
    c.a *= fadeAlpha_ * groupAlpha;
    if (grayscale()) {
        // Grey is taken after the tint, so a tint still changes the brightness although its hue is
        // lost.
        float l = c.grayscale();
        c = Color(l, l, l, c.a);
    }
    return c;
}

bool Graphic::Raycast(const Vector2& screenPoint) const {
    return RectTransformUtility::RectangleContainsScreenPoint(rectTransform(), screenPoint);
}

// The tint and fade alpha are not listed, so a cross-fade in progress is not stored with the
// graphic.
void Graphic::Reflect(FieldVisitor& v) {
    v.Field("color", color_);
    v.Field("raycastTarget", raycastTarget);
    v.Field("grayscale", grayscale_);
    v.Field("material", material);
}

Vector2 Graphic::ToPainter(const UIDrawContext& ctx, float x, float y) const {
    return ctx.ToPainter(transform()->localToWorldMatrix().MultiplyPoint3x4({x, y, 0}));
}

void Graphic::DrawQuad(UIDrawContext& ctx, const Rect& local, const Texture* tex, const Rect& src,
                       const Color& c) const {
    if (c.a <= 0 || local.width <= 0 || local.height <= 0) return;
    // Top-left, top-right, bottom-right, bottom-left on the painter.
    Vector2 q[4] = {ToPainter(ctx, local.xMin(), local.yMax()), ToPainter(ctx, local.xMax(), local.yMax()),
                    ToPainter(ctx, local.xMax(), local.yMin()), ToPainter(ctx, local.xMin(), local.yMin())};
    if (tex) {
        ctx.painter.DrawTexture(*tex, src, q, c);
        return;
    }
    // Upright quads can use the plain rect fill; rotated or skewed ones need all four corners. The
    // min and max below keep the rect positive when mirroring swaps the corners.
    const bool axisAligned = std::fabs(q[0].y - q[1].y) < 1e-3f && std::fabs(q[0].x - q[3].x) < 1e-3f;
    if (axisAligned)
        ctx.painter.FillRect(Rect::MinMaxRect(std::fmin(q[0].x, q[2].x), std::fmin(q[0].y, q[2].y),
                                              std::fmax(q[0].x, q[2].x), std::fmax(q[0].y, q[2].y)),
                             c);
    else
        ctx.painter.FillQuad(q, c);
}

// ---------------------------------------------------------------- Image

void Image::SetSprite(std::shared_ptr<Sprite> s) {
    if (s == sprite_) return;
    sprite_ = std::move(s);
    // The key does not cover the sprite, so without this reset the old sprite's masked copy would
    // still be drawn. Real keys are not negative, so -1 forces a rebuild. Layout is dirtied
    // because the preferred size comes from the sprite.
    radialKey_ = -1;
    UISystem::MarkLayoutDirty();
}

void Image::SetNativeSize() {
    if (!sprite_ || !rectTransform()) return;
    // A sprite 64 pixels wide with a multiplier of 2 gets a size delta of 32.
    rectTransform()->SetSizeDelta({sprite_->width() / pixelsPerUnitMultiplier, sprite_->height() / pixelsPerUnitMultiplier});
}

void Image::Reflect(FieldVisitor& v) {
    Graphic::Reflect(v);
    v.Field("sprite", sprite_);
    v.Field("type", type);
    v.Field("fillMethod", fillMethod);
    v.Field("fillOrigin", fillOrigin);
    v.Field("fillAmount", fillAmount_);
    v.Field("fillClockwise", fillClockwise);
    v.Field("fillCenter", fillCenter);
    v.Field("preserveAspect", preserveAspect);
    v.Field("pixelsPerUnitMultiplier", pixelsPerUnitMultiplier);
    v.Field("cornerRadius", cornerRadius);
    if (v.reading()) {
        // Loading writes the member directly and bypasses the clamp in SetFillAmount. The
        // multiplier is a divisor in SetNativeSize and DrawSliced, so zero or less becomes 1.
        fillAmount_ = Mathf::Clamp01(fillAmount_);
        if (pixelsPerUnitMultiplier <= 0) pixelsPerUnitMultiplier = 1;
    }
}

Rect Image::DrawRectLocal() const {
    Rect r = rectTransform()->rect();
    // The size checks also keep both ratios below from dividing by zero.
    if (!preserveAspect || !sprite_ || sprite_->width() <= 0 || sprite_->height() <= 0 || r.height <= 0) return r;
    Vector2 pv = rectTransform()->pivot();
    float spriteRatio = static_cast<float>(sprite_->width()) / static_cast<float>(sprite_->height());
    float rectRatio = r.width / r.height;
    // The spare space is split by the pivot. A square sprite in a 200x100 rect becomes 100 wide,
    // and with pivot x 0.5 it moves right by 50.
    if (spriteRatio > rectRatio) {
        float h = r.width / spriteRatio;
        r.y += (r.height - h) * pv.y;
        r.height = h;
    } else {
        float w = r.height * spriteRatio;
        r.x += (r.width - w) * pv.x;
        r.width = w;
    }
    return r;
}

// An amount of 0.25 from the right gives x 0.75 and width 0.25. Any origin other than 1 fills from
// the left or bottom.
Rect Image::LinearFillRect(FillMethod method, int origin, float amount) {
    amount = Mathf::Clamp01(amount);
    if (method == FillMethod::Horizontal) return origin == 1 ? Rect{1 - amount, 0, amount, 1} : Rect{0, 0, amount, 1};
    return origin == 1 ? Rect{0, 1 - amount, 1, amount} : Rect{0, 0, 1, amount};
}

void Image::RadialFillPolygon(FillMethod method, int origin, float amount, bool clockwise, std::vector<Vector2>& out) {
    out.clear();
    amount = Mathf::Clamp01(amount);
    if (amount <= 0) return;
    // Wraps the origin into 0..3 so it can index the tables below.
    origin &= 3;
    Vector2 c;
    float full, startCw;  // angles in degrees, y up; clockwise sweeps toward smaller angles
    if (method == FillMethod::Radial90) {
        // The origin's corner is the centre of the fan. Its start angle is the edge a clockwise
        // sweep leaves from: bottom-left starts at 90, straight up, and ends at 0.
        static constexpr Vector2 corners[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
        static constexpr float starts[4] = {90, 0, 270, 180};
        c = corners[origin];
        full = 90;
        startCw = starts[origin];
    } else if (method == FillMethod::Radial180) {
        static constexpr Vector2 mids[4] = {{0.5f, 0}, {0, 0.5f}, {0.5f, 1}, {1, 0.5f}};
        static constexpr float starts[4] = {180, 90, 0, -90};
        c = mids[origin];
        full = 180;
        startCw = starts[origin];
    } else {
        static constexpr float starts[4] = {-90, 180, 90, 0};
        c = {0.5f, 0.5f};
        full = 360;
        startCw = starts[origin];
    }
    // Counter-clockwise fills of the corner and edge kinds start from the other edge.
    float start = clockwise ? startCw : (full == 360 ? startCw : startCw - full);
    // For Radial360 from the top, clockwise at 0.25, start is 90 and sweep is -90. The outline is
    // (0.5, 1), the corner (1, 1), then (1, 0.5).
    float sweep = full * amount * (clockwise ? -1.0f : 1.0f);

    out.push_back(c);
    out.push_back(SquareExit(c, start));
    // Corners strictly inside the sweep, in sweep order.
    static constexpr Vector2 sq[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    // Without these corners a triangle would cut straight across the corner of the square.
    std::array<std::pair<float, Vector2>, 4> inside{};
    int n = 0;
    for (const Vector2& k : sq) {
        Vector2 d = k - c;
        // A Radial90 centre is itself a corner and has no direction from itself.
        if (d.sqrMagnitude() < 1e-8f) continue;
        float a = std::atan2(d.y, d.x) * Mathf::Rad2Deg;
        float off = clockwise ? start - a : a - start;
        // The offset is measured along the sweep and wrapped to 0..360, so angles either side of
        // the atan2 seam compare correctly.
        off = Mathf::Repeat(off, 360.0f);
        // Corners at either end are left out because SquareExit already adds those points.
        if (off > 1e-4f && off < std::fabs(sweep) - 1e-4f) inside[static_cast<size_t>(n++)] = {off, k};
    }
    // Insertion sort by offset; at most four entries, and the fan needs them in sweep order.
    for (int i = 1; i < n; ++i)
        for (int j = i; j > 0 && inside[static_cast<size_t>(j - 1)].first > inside[static_cast<size_t>(j)].first; --j)
            std::swap(inside[static_cast<size_t>(j - 1)], inside[static_cast<size_t>(j)]);
    for (int i = 0; i < n; ++i) out.push_back(inside[static_cast<size_t>(i)].second);
    out.push_back(SquareExit(c, start + sweep));
}

void Image::Draw(UIDrawContext& ctx) {
    RectTransform* rt = rectTransform();
    if (!rt) return;
    Color c = DrawColor(ctx.alpha);
    if (c.a <= 0) return;
    const Texture* tex = nullptr;
    // tex is a bare pointer taken from texRef, so texRef has to live until drawing is done.
    TextureRef texRef;
    if (sprite_) {
        if (grayscale()) texRef = sprite_->grayscaleTexture(ctx.painter);
        // Falls back to the normal texture when there is no grey one; DrawColor still greys the
        // colour.
        if (!texRef) texRef = sprite_->texture(ctx.painter);
        tex = texRef.get();
    }
    // Filled is tested first, so cornerRadius and borders have no effect on it.
    if (type == Type::Filled) {
        DrawFilled(ctx, tex, c);
        return;
    }
    if (type == Type::Sliced && tex && sprite_->hasBorder()) {
        DrawSliced(ctx, *tex, c);
        return;
    }
    if (!tex && cornerRadius > 0) {
        DrawRounded(ctx, c);
        return;
    }
    Rect src = tex ? Rect{0, 0, static_cast<float>(tex->width()), static_cast<float>(tex->height())} : Rect{};
    DrawQuad(ctx, DrawRectLocal(), tex, src, c);
}

void Image::DrawSliced(UIDrawContext& ctx, const Texture& tex, const Color& c) {
    Rect r = rectTransform()->rect();
    const float tw = static_cast<float>(tex.width()), th = static_cast<float>(tex.height());
    const Vector4 b = sprite_->border();  // left, bottom, right, top in texture pixels
    float l = b.x / pixelsPerUnitMultiplier, bo = b.y / pixelsPerUnitMultiplier, ri = b.z / pixelsPerUnitMultiplier,
          t = b.w / pixelsPerUnitMultiplier;
    // A rect smaller than its borders shrinks them evenly.
    if (l + ri > r.width && l + ri > 0) {
        // Borders of 80 and 80 in a rect 100 wide scale by 0.625 to 50 each, so the middle column
        // has no width and DrawQuad skips it.
        float k = r.width / (l + ri);
        l *= k;
        ri *= k;
    }
    if (bo + t > r.height && bo + t > 0) {
        float k = r.height / (bo + t);
        bo *= k;
        t *= k;
    }
    const float xs[4] = {r.xMin(), r.xMin() + l, r.xMax() - ri, r.xMax()};
    const float ys[4] = {r.yMin(), r.yMin() + bo, r.yMax() - t, r.yMax()};  // up
    // Source cuts stay in whole texture pixels even when the drawn borders were scaled, so the
    // corners squash rather than crop.
    const float us[4] = {0, b.x, tw - b.z, tw};
    const float vs[4] = {th, th - b.y, b.w, 0};  // texture rows, matching ys
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
            if (i == 1 && j == 1 && !fillCenter) continue;
            Rect local = Rect::MinMaxRect(xs[i], ys[j], xs[i + 1], ys[j + 1]);
            Rect src = Rect::MinMaxRect(us[i], vs[j + 1], us[i + 1], vs[j]);
            if (src.width <= 0 || src.height <= 0) continue;
            DrawQuad(ctx, local, &tex, src, c);
        }
}

void Image::DrawFilled(UIDrawContext& ctx, const Texture* tex, const Color& c) {
    if (fillAmount_ <= 0) return;
    Rect r = DrawRectLocal();
    const float tw = tex ? static_cast<float>(tex->width()) : 0, th = tex ? static_cast<float>(tex->height()) : 0;
    if (fillMethod == FillMethod::Horizontal || fillMethod == FillMethod::Vertical) {
        Rect u = LinearFillRect(fillMethod, fillOrigin, fillAmount_);
        Rect local{r.x + u.x * r.width, r.y + u.y * r.height, u.width * r.width, u.height * r.height};
        // Crops the texture to match the rect instead of squeezing it. A bottom fill of 0.25 reads
        // the last quarter of the rows, from 0.75 * th.
        Rect src{u.x * tw, (1 - u.yMax()) * th, u.width * tw, u.height * th};
        DrawQuad(ctx, local, tex, src, c);
        return;
    }
    // A full fill needs no mask, so the plain quad avoids building one.
    if (fillAmount_ >= 1) {
        DrawQuad(ctx, r, tex, Rect{0, 0, tw, th}, c);
        return;
    }
    RadialFillPolygon(fillMethod, fillOrigin, fillAmount_, fillClockwise, fillPoly_);
    if (fillPoly_.size() < 3) return;
    if (tex && sprite_ && sprite_->pixels().width > 0) {
        // A copy of the sprite with the unfilled part cleared, made again only when the amount changes.
        float key = std::round(fillAmount_ * 1000.0f) + (fillClockwise ? 0 : 2000) + fillOrigin * 4000 +
                    static_cast<int>(fillMethod) * 20000 + (grayscale() ? 200000 : 0);
        // The key rounds the amount to thousandths, so smaller changes reuse the copy. The painter
        // is compared too, because the texture was created by that painter.
        if (!radialTex_ || key != radialKey_ || radialPainter_ != &ctx.painter) {
            const PixelBuffer& src = sprite_->pixels();
            PixelBuffer px = src;
            for (int y = 0; y < px.height; ++y)
                for (int x = 0; x < px.width; ++x) {
                    // Tests the pixel's centre, flipped because row 0 is the top: pixel (0, 0) of
                    // a 4x4 sprite is (0.125, 0.875).
                    Vector2 p{(x + 0.5f) / px.width, 1 - (y + 0.5f) / px.height};
                    bool in = false;
                    for (size_t i = 1; i + 1 < fillPoly_.size() && !in; ++i)
                        in = InTriangle(fillPoly_[0], fillPoly_[i], fillPoly_[i + 1], p);
                    size_t o = (static_cast<size_t>(y) * px.width + x) * 4;
                    if (!in)
                        px.rgba[o + 3] = 0;
                    else if (grayscale()) {
                        // The copy starts from the sprite's own pixels, not its grey texture, so
                        // it is greyed here.
                        float l = 0.299f * px.rgba[o] + 0.587f * px.rgba[o + 1] + 0.114f * px.rgba[o + 2];
                        px.rgba[o] = px.rgba[o + 1] = px.rgba[o + 2] = static_cast<uint8_t>(std::fmin(l, 255.0f));
                    }
                }
            radialTex_ = ctx.painter.CreateTexture(px);
            radialKey_ = key;
            radialPainter_ = &ctx.painter;
        }
        if (radialTex_)
            DrawQuad(ctx, r, radialTex_.get(),
                     Rect{0, 0, static_cast<float>(radialTex_->width()), static_cast<float>(radialTex_->height())}, c);
        return;
    }
    // Solid (or a sprite without pixels at hand): the fan in the colour.
    const Matrix4x4& m = transform()->localToWorldMatrix();
    auto map = [&](Vector2 u) {
        return ctx.ToPainter(m.MultiplyPoint3x4({r.x + u.x * r.width, r.y + u.y * r.height, 0}));
    };
    // Every triangle shares point 0, so five points make three triangles.
    for (size_t i = 1; i + 1 < fillPoly_.size(); ++i) {
        Vector2 tri[3] = {map(fillPoly_[0]), map(fillPoly_[i]), map(fillPoly_[i + 1])};
        ctx.painter.FillPolygon(tri, 3, c);
    }
}

void Image::DrawRounded(UIDrawContext& ctx, const Color& c) {
    Rect r = DrawRectLocal();
    // A radius of 40 in a 100x50 rect is cut to 25; beyond half the shorter side the corner
    // centres would cross.
    float rad = std::fmin(cornerRadius, std::fmin(r.width, r.height) * 0.5f);
    constexpr int kSeg = 6;
    std::array<Vector2, 4 * (kSeg + 1)> pts;
    const Matrix4x4& m = transform()->localToWorldMatrix();
    const Vector2 centers[4] = {{r.xMax() - rad, r.yMax() - rad},
                                {r.xMin() + rad, r.yMax() - rad},
                                {r.xMin() + rad, r.yMin() + rad},
                                {r.xMax() - rad, r.yMin() + rad}};
    size_t k = 0;
    for (int corner = 0; corner < 4; ++corner)
        for (int s = 0; s <= kSeg; ++s) {
            // Each corner gets seven points 15 degrees apart, counter-clockwise from the
            // top-right. The order of centers must match, since the straight sides come from
            // joining one arc's end to the next one's start.
            float a = (corner * 90.0f + s * 90.0f / kSeg) * Mathf::Deg2Rad;
            Vector2 p = centers[corner] + Vector2(std::cos(a), std::sin(a)) * rad;
            pts[k++] = ctx.ToPainter(m.MultiplyPoint3x4({p.x, p.y, 0}));
        }
    ctx.painter.FillPolygon(pts.data(), static_cast<int>(pts.size()), c);
}

// ---------------------------------------------------------------- RawImage

void RawImage::Draw(UIDrawContext& ctx) {
    RectTransform* rt = rectTransform();
    if (!rt) return;
    Color c = DrawColor(ctx.alpha);
    if (!texture) {
        DrawQuad(ctx, rt->rect(), nullptr, {}, c);
        return;
    }
    float tw = static_cast<float>(texture->width()), th = static_cast<float>(texture->height());
    // A uvRect with y 0.5 and height 0.5 is the upper half, so it reads from row 0.
    Rect src{uvRect.x * tw, (1 - uvRect.yMax()) * th, uvRect.width * tw, uvRect.height * th};
    DrawQuad(ctx, rt->rect(), texture.get(), src, c);
}

// The texture is not a field here, so loading does not set it.
void RawImage::Reflect(FieldVisitor& v) {
    Graphic::Reflect(v);
    v.Field("uvRect", uvRect);
}

}  // namespace engine
