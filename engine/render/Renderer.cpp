#include "engine/render/Renderer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Painter.h"
#include "engine/render/Screen.h"
#include "engine/render/Sprite.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/resources/Reflect.h"

namespace engine {

namespace {

std::vector<Renderer*>& Registry() {
    static std::vector<Renderer*> r;
    return r;
}

const bool g_enums =
    RegisterEnumNames<MeshKind>({{"Disc", MeshKind::Disc},
                                 {"Capsule", MeshKind::Capsule},
                                 {"Box", MeshKind::Box},
                                 {"Quad", MeshKind::Quad},
                                 {"Sphere", MeshKind::Sphere},
                                 {"Ring", MeshKind::Ring},
                                 {"Star", MeshKind::Star},
                                 {"Diamond", MeshKind::Diamond},
                                 {"HeadDisc", MeshKind::HeadDisc}});  // TextAnchor's names are the UI text's

float Cross(Vector2 o, Vector2 a, Vector2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

// Andrew's monotone chain.
std::vector<Vector2> ConvexHull(std::vector<Vector2> p) {
    if (p.size() < 3) return p;
    std::sort(p.begin(), p.end(), [](Vector2 a, Vector2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    std::vector<Vector2> h(p.size() * 2);
    size_t k = 0;
    for (size_t i = 0; i < p.size(); ++i) {
        while (k >= 2 && Cross(h[k - 2], h[k - 1], p[i]) <= 0) --k;
        h[k++] = p[i];
    }
    for (size_t i = p.size() - 1, t = k + 1; i > 0; --i) {
        while (k >= t && Cross(h[k - 2], h[k - 1], p[i - 1]) <= 0) --k;
        h[k++] = p[i - 1];
    }
    h.resize(k > 0 ? k - 1 : 0);
    return h;
}

struct Projector {
    const WorldView& view;
    const Matrix4x4& m;
    bool ok = true;
    Vector2 operator()(const Vector3& local) {
        Vector2 out;
        if (!view.Project(m.MultiplyPoint3x4(local), out)) ok = false;
        return out;
    }
};

int Segments(float pixelRadius) { return std::clamp(static_cast<int>(std::ceil(pixelRadius * 0.9f)) + 12, 16, 128); }

// A flat ellipse on the local x-z plane around (cx, cz).
void FillFlatEllipse(const WorldView& view, const Matrix4x4& m, float cx, float cz, float rx, float rz, int segs,
                     const Color& c) {
    Projector P{view, m};
    std::vector<Vector2> pts(static_cast<size_t>(segs));
    for (int i = 0; i < segs; ++i) {
        float a = 2.0f * Mathf::PI * i / segs;
        pts[static_cast<size_t>(i)] = P({cx + std::cos(a) * rx, 0, cz + std::sin(a) * rz});
    }
    if (P.ok) view.painter->FillPolygon(pts.data(), segs, c);
}

void FillHull(const WorldView& view, const Matrix4x4& m, const std::vector<Vector3>& local, const Color& c) {
    Projector P{view, m};
    std::vector<Vector2> pts;
    pts.reserve(local.size());
    for (auto& l : local) pts.push_back(P(l));
    if (!P.ok) return;
    auto hull = ConvexHull(std::move(pts));
    if (hull.size() >= 3) view.painter->FillPolygon(hull.data(), static_cast<int>(hull.size()), c);
}

std::vector<Vector3> BoxCorners(Vector3 half, bool yOnlyTop = false) {
    std::vector<Vector3> c;
    for (int i = 0; i < 8; ++i) {
        float y = (i & 2) ? half.y : -half.y;
        if (yOnlyTop && y < 0) continue;
        c.push_back({(i & 1) ? half.x : -half.x, y, (i & 4) ? half.z : -half.z});
    }
    return c;
}

std::vector<Vector3> CapsulePoints(Vector3 half) {
    float r = std::max(half.x, half.z);
    float cy = std::max(0.0f, half.y - r);
    std::vector<Vector3> pts;
    for (int cap = -1; cap <= 1; cap += 2)
        for (int lat = -6; lat <= 6; ++lat) {
            float phi = lat * (Mathf::PI / 2.0f) / 6.0f;  // -90..90 degrees
            float ry = std::sin(phi), rr = std::cos(phi);
            for (int lon = 0; lon < 32; ++lon) {
                float a = 2.0f * Mathf::PI * lon / 32;
                pts.push_back({std::cos(a) * rr * half.x, cap * cy + ry * r, std::sin(a) * rr * half.z});
            }
        }
    return pts;
}

void StarTriangles(const WorldView& view, const Matrix4x4& m, int n, float rOut, float rIn, float sx, float sz,
                   const Color& c) {
    Projector P{view, m};
    n = std::max(3, n);
    std::vector<Vector2> tris;
    Vector2 ctr = P({0, 0, 0});
    auto rim = [&](int k) {
        float a = Mathf::PI * 0.5f + Mathf::PI * k / n;  // first point toward +z
        float r = (k % 2 == 0) ? rOut : rIn;
        return P({std::cos(a) * r * sx, 0, std::sin(a) * r * sz});
    };
    for (int k = 0; k < 2 * n; ++k) {
        tris.push_back(ctr);
        tris.push_back(rim(k));
        tris.push_back(rim(k + 1));
    }
    if (P.ok) view.painter->FillTriangles(tris.data(), static_cast<int>(tris.size()), c);
}

void RingTriangles(const WorldView& view, const Matrix4x4& m, float rxOut, float rzOut, float rxIn, float rzIn,
                   int segs, const Color& c) {
    Projector P{view, m};
    std::vector<Vector2> tris;
    for (int i = 0; i < segs; ++i) {
        float a0 = 2.0f * Mathf::PI * i / segs, a1 = 2.0f * Mathf::PI * (i + 1) / segs;
        Vector2 o0 = P({std::cos(a0) * rxOut, 0, std::sin(a0) * rzOut});
        Vector2 o1 = P({std::cos(a1) * rxOut, 0, std::sin(a1) * rzOut});
        Vector2 i0 = P({std::cos(a0) * rxIn, 0, std::sin(a0) * rzIn});
        Vector2 i1 = P({std::cos(a1) * rxIn, 0, std::sin(a1) * rzIn});
        tris.insert(tris.end(), {o0, o1, i1, o0, i1, i0});
    }
    if (P.ok) view.painter->FillTriangles(tris.data(), static_cast<int>(tris.size()), c);
}

float ScaleOf(const Matrix4x4& m) {
    Vector3 x = m.MultiplyVector({1, 0, 0}), z = m.MultiplyVector({0, 0, 1});
    return std::max(x.magnitude(), z.magnitude());
}

// One pass of a shape grown by `grow` local units on every side.
void DrawShapeOnce(const WorldView& view, const MeshShape& s, const Matrix4x4& m, const Color& c, float grow,
                   float pxRadius) {
    Vector3 half = s.size * 0.5f;
    float rx = half.x + grow, rz = half.z + grow;
    int segs = Segments(pxRadius);
    switch (s.kind) {
        case MeshKind::Disc:
        case MeshKind::HeadDisc:
            FillFlatEllipse(view, m, 0, 0, rx, rz, segs, c);
            break;
        case MeshKind::Quad: {
            Projector P{view, m};
            Vector2 q[4] = {P({-rx, 0, -rz}), P({rx, 0, -rz}), P({rx, 0, rz}), P({-rx, 0, rz})};
            if (P.ok) view.painter->FillQuad(q, c);
            break;
        }
        case MeshKind::Diamond: {
            Projector P{view, m};
            float g = grow * 1.41421356f;
            Vector2 q[4] = {P({0, 0, half.z + g}), P({half.x + g, 0, 0}), P({0, 0, -half.z - g}), P({-half.x - g, 0, 0})};
            if (P.ok) view.painter->FillQuad(q, c);
            break;
        }
        case MeshKind::Sphere: {
            Vector3 centre = m.MultiplyPoint3x4({0, 0, 0});
            Vector2 p;
            if (!view.Project(centre, p)) break;
            float ppu = view.PixelsPerUnitAt(view.Depth(centre));
            float r = (std::max({half.x, half.y, half.z}) + grow) * ScaleOf(m) * ppu;
            view.painter->FillCircle(p, r, c);
            break;
        }
        case MeshKind::Box: {
            Vector3 h{half.x + grow, half.y + grow, half.z + grow};
            if (grow > 0) {
                FillHull(view, m, BoxCorners(h), c);
            } else {
                // Sides a shade darker than the top, so a box reads as solid.
                FillHull(view, m, BoxCorners(h), Color(c.r * 0.72f, c.g * 0.72f, c.b * 0.72f, c.a));
                FillHull(view, m, BoxCorners(h, true), c);
            }
            break;
        }
        case MeshKind::Capsule:
            FillHull(view, m, CapsulePoints({half.x + grow, half.y + grow, half.z + grow}), c);
            break;
        case MeshKind::Ring: {
            float ir = std::clamp(s.innerRatio, 0.0f, 0.98f);
            RingTriangles(view, m, rx, rz, std::max(0.0f, half.x * ir - grow), std::max(0.0f, half.z * ir - grow),
                          segs, c);
            break;
        }
        case MeshKind::Star: {
            float ir = std::clamp(s.innerRatio, 0.05f, 1.0f);
            float ro = 1.0f + grow / std::max(1e-4f, std::max(half.x, half.z)) * 1.6f;
            float ri = ir + grow / std::max(1e-4f, std::max(half.x, half.z));
            StarTriangles(view, m, s.points, ro, ri, half.x, half.z, c);
            break;
        }
    }
}

void DrawEyes(const WorldView& view, const MeshShape& s, const Matrix4x4& m, float pxRadius) {
    float sx = s.size.x, sz = s.size.z;
    float er = 0.17f * std::min(sx, sz), pr = 0.09f * std::min(sx, sz);
    int segs = Segments(pxRadius * 0.2f);
    for (int side = -1; side <= 1; side += 2) {
        float ex = side * 0.22f * sx, ez = 0.17f * sz;
        FillFlatEllipse(view, m, ex, ez, er, er, segs, s.eyeColor);
        FillFlatEllipse(view, m, ex, ez + 0.06f * sz, pr, pr, segs, s.pupilColor);
    }
}

}  // namespace

ENGINE_REGISTER_COMPONENT(MeshRenderer, "engine::MeshRenderer");
ENGINE_REGISTER_COMPONENT(SkinnedMeshRenderer, "engine::SkinnedMeshRenderer");
ENGINE_REGISTER_COMPONENT(SpriteRenderer, "engine::SpriteRenderer");
ENGINE_REGISTER_COMPONENT(TextMesh, "engine::TextMesh");

// ---------------------------------------------------------------- WorldView

WorldView WorldView::For(const Camera& cam, Painter& painter) {
    WorldView v;
    v.painter = &painter;
    v.camera = &cam;
    v.view = cam.worldToCameraMatrix();
    v.proj = cam.projectionMatrix();
    v.viewProj = v.proj * v.view;
    v.pixelRect = cam.pixelRect();
    v.screenHeight = static_cast<float>(Screen::height());
    return v;
}

bool WorldView::Project(const Vector3& w, Vector2& out) const {
    Vector4 clip = viewProj * Vector4(w.x, w.y, w.z, 1.0f);
    if (clip.w <= 1e-6f) return false;
    float nx = clip.x / clip.w, ny = clip.y / clip.w;
    float sx = pixelRect.x + (nx * 0.5f + 0.5f) * pixelRect.width;
    float sy = pixelRect.y + (ny * 0.5f + 0.5f) * pixelRect.height;
    out = {sx, screenHeight - sy};
    return true;
}

float WorldView::Depth(const Vector3& w) const { return -view.MultiplyPoint3x4(w).z; }

float WorldView::PixelsPerUnitAt(float depth) const { return camera ? camera->PixelsPerUnitAt(depth) : 1.0f; }

// ---------------------------------------------------------------- Renderer

Renderer::Renderer() { Registry().push_back(this); }
Renderer::~Renderer() { std::erase(Registry(), this); }

const std::vector<Renderer*>& Renderer::All() { return Registry(); }

bool Renderer::isVisible() const {
    return enabled_ && IsAlive() && gameObject() && gameObject()->activeInHierarchy() && !IsDestroyRequested();
}

void Renderer::SetSharedMaterial(std::shared_ptr<Material> m) {
    shared_ = std::move(m);
    // An instance only this renderer holds is kept for the next material() (pooled objects get a
    // new shared material and their own copy of it over and over).
    if (instance_ && instance_.use_count() == 1) spare_ = std::move(instance_);
    instance_.reset();
}

Material* Renderer::material() {
    if (!instance_) {
        if (shared_ && spare_ && spare_.use_count() == 1) {
            instance_ = std::move(spare_);
            instance_->CopyFrom(*shared_);
        } else {
            instance_ = shared_ ? shared_->Clone() : Material::Create();
        }
        spare_.reset();
    }
    return instance_.get();
}

void Renderer::SetMaterial(std::shared_ptr<Material> m) { instance_ = std::move(m); }

Color Renderer::EffectiveColor(const std::string& name) const {
    Color c;
    if (block_.GetColor(name, c)) return c;
    const Material* m = instance_ ? instance_.get() : shared_.get();
    if (m) return m->GetColor(name);
    return name == "_Color" ? Color::white() : Color::clear();
}

float Renderer::EffectiveFloat(const std::string& name) const {
    float f = 0;
    if (block_.GetFloat(name, f)) return f;
    const Material* m = instance_ ? instance_.get() : shared_.get();
    return m ? m->GetFloat(name) : 0.0f;
}

Vector3 Renderer::SortPosition() const { return transform()->position(); }

void Renderer::Reflect(FieldVisitor& v) {
    v.Field("enabled", enabled_);
    v.Field("sortingOrder", sortingOrder);
    std::shared_ptr<Material> m = shared_;
    v.Field("material", m);
    if (v.reading() && m != shared_) SetSharedMaterial(m);
}

// ---------------------------------------------------------------- shapes

void MeshShape::Reflect(FieldVisitor& v) {
    v.Field("kind", kind);
    v.Field("size", size);
    v.Field("innerRatio", innerRatio);
    v.Field("points", points);
    v.Field("eyeColor", eyeColor);
    v.Field("pupilColor", pupilColor);
}

void DrawShape(const WorldView& view, const MeshShape& shape, const Matrix4x4& m, const Color& color,
               float outlineWidth, const Color& outlineColor) {
    Vector3 centre = m.MultiplyPoint3x4({0, 0, 0});
    float depth = view.Depth(centre);
    float pxPerLocal = view.PixelsPerUnitAt(depth) * ScaleOf(m);
    float pxRadius = std::max(shape.size.x, shape.size.z) * 0.5f * pxPerLocal;
    if (outlineWidth > 0 && outlineColor.a > 0) {
        // The outline grows the shape by width x kOutlineUnit local units, never by less than a
        // pixel and a half, so outlines stay visible when zoomed out.
        const float width = outlineWidth * kOutlineUnit;
        float grow = pxPerLocal > 0 ? std::max(width, 1.5f / pxPerLocal) : width;
        DrawShapeOnce(view, shape, m, outlineColor, grow, pxRadius + grow * pxPerLocal);
    }
    DrawShapeOnce(view, shape, m, color, 0, pxRadius);
    if (shape.kind == MeshKind::HeadDisc) DrawEyes(view, shape, m, pxRadius);
}

void MeshRenderer::Draw(const WorldView& view) {
    DrawShape(view, shape, transform()->localToWorldMatrix(), EffectiveColor("_Color"),
              EffectiveFloat("_OutlineWidth"), EffectiveColor("_OutlineColor"));
}

void MeshRenderer::Reflect(FieldVisitor& v) {
    Renderer::Reflect(v);
    v.Field("shape", shape);
}

// ---------------------------------------------------------------- sprites

void SpriteRenderer::Draw(const WorldView& view) {
    if (!sprite) return;
    TextureRef tex = sprite->texture(*view.painter);
    if (!tex) return;
    Vector2 size = sprite->worldSize();
    float x0 = -pivot.x * size.x, x1 = (1 - pivot.x) * size.x;
    float y0 = -pivot.y * size.y, y1 = (1 - pivot.y) * size.y;
    if (flipX) std::swap(x0, x1);
    if (flipY) std::swap(y0, y1);
    const Matrix4x4& m = transform()->localToWorldMatrix();
    Projector P{view, m};
    Vector2 q[4] = {P({x0, y1, 0}), P({x1, y1, 0}), P({x1, y0, 0}), P({x0, y0, 0})};
    if (!P.ok) return;
    view.painter->DrawTexture(*tex, sprite->rect(), q, color * EffectiveColor("_Color"));
}

void SpriteRenderer::Reflect(FieldVisitor& v) {
    Renderer::Reflect(v);
    v.Field("sprite", sprite);
    v.Field("color", color);
    v.Field("flipX", flipX);
    v.Field("flipY", flipY);
    v.Field("pivot", pivot);
}

// ---------------------------------------------------------------- text

void TextMesh::Draw(const WorldView& view) {
    if (text.empty()) return;
    Vector3 pos = transform()->position();
    Vector2 p;
    if (!view.Project(pos, p)) return;
    const float scale = std::fabs(transform()->lossyScale().y);
    float worldHeight = fontSize * characterSize * 0.1f * scale;
    const float ppu = view.PixelsPerUnitAt(view.Depth(pos));
    int px = static_cast<int>(std::lround(worldHeight * ppu));
    if (px < 4) return;
    TextStyle style{std::min(px, 400), bold};
    TextureRef tex = view.painter->RenderText(text, style);
    if (!tex) return;
    float w = static_cast<float>(tex->width()), h = static_cast<float>(tex->height());
    int a = static_cast<int>(anchor);
    float fx = (a % 3) * 0.5f, fy = (a / 3) * 0.5f;
    p.x += offset.x * scale * ppu;
    p.y -= offset.y * scale * ppu;
    Rect dst{std::round(p.x - fx * w), std::round(p.y - fy * h), w, h};
    view.painter->DrawTexture(*tex, dst, color * EffectiveColor("_Color"));
}

void TextMesh::Reflect(FieldVisitor& v) {
    Renderer::Reflect(v);
    v.Field("text", text);
    v.Field("fontSize", fontSize);
    v.Field("characterSize", characterSize);
    v.Field("color", color);
    v.Field("anchor", anchor);
    v.Field("bold", bold);
    v.Field("offset", offset);
}

}  // namespace engine
