#include "engine/render/Renderer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Fonts.h"
#include "engine/render/Painter.h"
#include "engine/render/RenderSystem.h"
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

// Andrew's monotone chain, in place: `p` is sorted, the hull written to `h`.
void ConvexHull(std::vector<Vector2>& p, std::vector<Vector2>& h) {
    h.clear();
    if (p.size() < 3) {
        h.assign(p.begin(), p.end());
        return;
    }
    std::sort(p.begin(), p.end(), [](Vector2 a, Vector2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    h.resize(p.size() * 2);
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
}

// Lists kept from shape to shape, so drawing does no heap work once they have grown.
struct Scratch {
    std::vector<Vector3> local;
    std::vector<Vector2> points, hull;
};
Scratch& S() {
    static Scratch s = [] {
        Scratch x;  // room for the largest shapes up front
        x.local.reserve(2048);
        x.points.reserve(2048);
        x.hull.reserve(4096);  // the hull is built in twice the points
        return x;
    }();
    return s;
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


// A shape's own plane turned to face the screen: round things stay round under a tilted camera.
// Local x-z points map to the projected centre plus local x along `right` and local z along
// `forward` (the projected heading), each at the shape's pixels per local unit, unforeshortened.
using Facing = ShapeFacing;

// The projected centre and the pixels per local unit (enough to cull by); false when behind the camera.
bool FacingCentre(const WorldView& view, const Matrix4x4& m, Facing& f) {
    const Vector3 c = m.MultiplyPoint3x4({0, 0, 0});
    if (!view.Project(c, f.centre)) return false;
    const float ppu = view.PixelsPerUnitAt(view.Depth(c));
    f.pxX = m.MultiplyVector({1, 0, 0}).magnitude() * ppu;
    f.pxZ = m.MultiplyVector({0, 0, 1}).magnitude() * ppu;
    return true;
}

// The on-screen directions of the local axes, after FacingCentre.
void FacingAxes(const WorldView& view, const Matrix4x4& m, Facing& f) {
    const Vector3 c = m.MultiplyPoint3x4({0, 0, 0});
    const Vector3 ax = m.MultiplyVector({1, 0, 0}), az = m.MultiplyVector({0, 0, 1});
    // Directions on screen of the local axes (short steps, so perspective does not bend them).
    Vector2 px, pz;
    const float step = 0.01f;
    const bool okX = view.Project(c + ax.normalized() * step, px), okZ = view.Project(c + az.normalized() * step, pz);
    Vector2 dx = okX ? px - f.centre : Vector2{1, 0}, dz = okZ ? pz - f.centre : Vector2{0, -1};
    float lz = dz.magnitude();
    if (lz < 1e-6f) {
        // Seen along its heading: take it from the x axis.
        float lx = dx.magnitude();
        Vector2 r = lx > 1e-6f ? dx / lx : Vector2{1, 0};
        f.right = r;
        f.forward = {r.y, -r.x};
        return;
    }
    f.forward = dz / lz;
    Vector2 perp{-f.forward.y, f.forward.x};
    f.right = (perp.x * dx.x + perp.y * dx.y) >= 0 ? perp : perp * -1.0f;
}

// An ellipse in the facing plane around local (cx, cz).
void FillFacingEllipse(const WorldView& view, const Facing& f, float cx, float cz, float rx, float rz, const Color& c) {
    const float px = rx * f.pxX, pz = rz * f.pxZ;
    if (std::fabs(px - pz) < 0.05f) {
        view.painter->FillCircle(f(cx, cz), (px + pz) * 0.5f, c);
        return;
    }
    const int segs = Segments(std::max(px, pz));
    const std::vector<Vector2>& unit = UnitCircle(segs);
    auto& pts = S().points;
    pts.resize(static_cast<size_t>(segs));
    for (int i = 0; i < segs; ++i) {
        const Vector2 u = unit[static_cast<size_t>(i)];
        pts[static_cast<size_t>(i)] = f(cx + u.x * rx, cz + u.y * rz);
    }
    view.painter->FillPolygon(pts.data(), segs, c);
}

void FillHull(const WorldView& view, const Matrix4x4& m, const std::vector<Vector3>& local, const Color& c) {
    Projector P{view, m};
    auto& pts = S().points;
    pts.clear();
    for (auto& l : local) pts.push_back(P(l));
    if (!P.ok) return;
    auto& hull = S().hull;
    ConvexHull(pts, hull);
    if (hull.size() >= 3) view.painter->FillPolygon(hull.data(), static_cast<int>(hull.size()), c);
}

void BoxCorners(Vector3 half, bool yOnlyTop, std::vector<Vector3>& c) {
    c.clear();
    for (int i = 0; i < 8; ++i) {
        float y = (i & 2) ? half.y : -half.y;
        if (yOnlyTop && y < 0) continue;
        c.push_back({(i & 1) ? half.x : -half.x, y, (i & 4) ? half.z : -half.z});
    }
}

// A capsule's points on its two unit half-spheres: 13 latitudes of 32 points each, made once.
struct CapsuleUnit {
    float x, y, z;  // x and z across, y up (before the half-sizes)
    int cap;        // -1 bottom, 1 top
};
const std::vector<CapsuleUnit>& CapsuleTable() {
    static const std::vector<CapsuleUnit> t = [] {
        std::vector<CapsuleUnit> u;
        for (int cap = -1; cap <= 1; cap += 2)
            for (int lat = -6; lat <= 6; ++lat) {
                float phi = lat * (Mathf::PI / 2.0f) / 6.0f;  // -90..90 degrees
                float ry = std::sin(phi), rr = std::cos(phi);
                for (int lon = 0; lon < 32; ++lon) {
                    float a = 2.0f * Mathf::PI * lon / 32;
                    u.push_back({std::cos(a) * rr, ry, std::sin(a) * rr, cap});
                }
            }
        return u;
    }();
    return t;
}

void CapsulePoints(Vector3 half, std::vector<Vector3>& pts) {
    pts.clear();
    float r = std::max(half.x, half.z);
    float cy = std::max(0.0f, half.y - r);
    for (const CapsuleUnit& u : CapsuleTable()) pts.push_back({u.x * half.x, u.cap * cy + u.y * r, u.z * half.z});
}

// A star's rim directions for n points (2n + 1, the first toward +z, the last closing it), made
// for every n at first use.
const std::vector<Vector2>& StarDirections(int n) {
    static const std::vector<std::vector<Vector2>> tables = [] {
        std::vector<std::vector<Vector2>> t(65);
        for (int points = 3; points < 65; ++points)
            for (int k = 0; k <= 2 * points; ++k) {
                float a = Mathf::PI * 0.5f + Mathf::PI * k / points;
                t[static_cast<size_t>(points)].push_back({std::cos(a), std::sin(a)});
            }
        return t;
    }();
    return tables[static_cast<size_t>(n)];
}

void StarTriangles(const WorldView& view, const Facing& f, int n, float rOut, float rIn, float sx, float sz,
                   const Color& c) {
    n = std::clamp(n, 3, 64);
    auto& tris = S().points;
    tris.clear();
    const Vector2 ctr = f(0, 0);
    const std::vector<Vector2>& dirs = StarDirections(n);
    auto rim = [&](int k) {
        float r = (k % 2 == 0) ? rOut : rIn;
        const Vector2 d = dirs[static_cast<size_t>(k)];
        return f(d.x * r * sx, d.y * r * sz);
    };
    Vector2 prev = rim(0);
    for (int k = 0; k < 2 * n; ++k) {
        Vector2 next = rim(k + 1);
        tris.push_back(ctr);
        tris.push_back(prev);
        tris.push_back(next);
        prev = next;
    }
    view.painter->FillTriangles(tris.data(), static_cast<int>(tris.size()), c);
}

void RingShape(const WorldView& view, const Facing& f, float rxOut, float rzOut, float rxIn, float rzIn,
               const Color& c) {
    const float ox = rxOut * f.pxX, oz = rzOut * f.pxZ, ix = rxIn * f.pxX, iz = rzIn * f.pxZ;
    if (std::fabs(ox - oz) < 0.05f && std::fabs(ix - iz) < 0.05f) {
        view.painter->FillRing(f.centre, (ix + iz) * 0.5f, (ox + oz) * 0.5f, c);
        return;
    }
    const int segs = Segments(std::max(ox, oz));
    const std::vector<Vector2>& unit = UnitCircle(segs);
    auto& tris = S().points;
    tris.clear();
    for (int i = 0; i < segs; ++i) {
        const Vector2 u0 = unit[static_cast<size_t>(i)], u1 = unit[static_cast<size_t>((i + 1) % segs)];
        Vector2 o0 = f(u0.x * rxOut, u0.y * rzOut), o1 = f(u1.x * rxOut, u1.y * rzOut);
        Vector2 i0 = f(u0.x * rxIn, u0.y * rzIn), i1 = f(u1.x * rxIn, u1.y * rzIn);
        tris.insert(tris.end(), {o0, o1, i1, o0, i1, i0});
    }
    view.painter->FillTriangles(tris.data(), static_cast<int>(tris.size()), c);
}

bool FacesScreen(MeshKind k) {
    return k == MeshKind::Disc || k == MeshKind::HeadDisc || k == MeshKind::Ring || k == MeshKind::Sphere ||
           k == MeshKind::Star || k == MeshKind::Diamond;
}

// One pass of a shape grown by `grow` local units on every side. Round and item kinds are drawn
// facing the screen (`f`); boxes, quads and capsules through the camera's projection.
void DrawShapeOnce(const WorldView& view, const MeshShape& s, const Matrix4x4& m, const Facing& f, const Color& c,
                   float grow) {
    Vector3 half = s.size * 0.5f;
    float rx = half.x + grow, rz = half.z + grow;
    switch (s.kind) {
        case MeshKind::Disc:
        case MeshKind::HeadDisc:
            FillFacingEllipse(view, f, 0, 0, rx, rz, c);
            break;
        case MeshKind::Quad: {
            Projector P{view, m};
            Vector2 q[4] = {P({-rx, 0, -rz}), P({rx, 0, -rz}), P({rx, 0, rz}), P({-rx, 0, rz})};
            if (P.ok) view.painter->FillQuad(q, c);
            break;
        }
        case MeshKind::Diamond: {
            float g = grow * 1.41421356f;
            Vector2 q[4] = {f(0, half.z + g), f(half.x + g, 0), f(0, -half.z - g), f(-half.x - g, 0)};
            view.painter->FillQuad(q, c);
            break;
        }
        case MeshKind::Sphere: {
            float r = (std::max({half.x, half.y, half.z}) + grow) * std::max(f.pxX, f.pxZ);
            view.painter->FillCircle(f.centre, r, c);
            break;
        }
        case MeshKind::Box: {
            Vector3 h{half.x + grow, half.y + grow, half.z + grow};
            auto& corners = S().local;
            BoxCorners(h, false, corners);
            if (grow > 0) {
                FillHull(view, m, corners, c);
            } else {
                // Sides a shade darker than the top, so a box reads as solid.
                FillHull(view, m, corners, Color(c.r * 0.72f, c.g * 0.72f, c.b * 0.72f, c.a));
                BoxCorners(h, true, corners);
                FillHull(view, m, corners, c);
            }
            break;
        }
        case MeshKind::Capsule:
            CapsulePoints({half.x + grow, half.y + grow, half.z + grow}, S().local);
            FillHull(view, m, S().local, c);
            break;
        case MeshKind::Ring: {
            float ir = std::clamp(s.innerRatio, 0.0f, 0.98f);
            RingShape(view, f, rx, rz, std::max(0.0f, half.x * ir - grow), std::max(0.0f, half.z * ir - grow), c);
            break;
        }
        case MeshKind::Star: {
            float ir = std::clamp(s.innerRatio, 0.05f, 1.0f);
            float ro = 1.0f + grow / std::max(1e-4f, std::max(half.x, half.z)) * 1.6f;
            float ri = ir + grow / std::max(1e-4f, std::max(half.x, half.z));
            StarTriangles(view, f, s.points, ro, ri, half.x, half.z, c);
            break;
        }
    }
}

void DrawEyes(const WorldView& view, const MeshShape& s, const Facing& f) {
    float sx = s.size.x, sz = s.size.z;
    float er = 0.17f * std::min(sx, sz), pr = 0.09f * std::min(sx, sz);
    for (int side = -1; side <= 1; side += 2) {
        float ex = side * 0.22f * sx, ez = 0.17f * sz;
        FillFacingEllipse(view, f, ex, ez, er, er, s.eyeColor);
        FillFacingEllipse(view, f, ex, ez + 0.06f * sz, pr, pr, s.pupilColor);
    }
}

}  // namespace

ENGINE_REGISTER_COMPONENT(MeshRenderer, "engine::MeshRenderer");
ENGINE_REGISTER_COMPONENT(SkinnedMeshRenderer, "engine::SkinnedMeshRenderer");
ENGINE_REGISTER_COMPONENT(SpriteRenderer, "engine::SpriteRenderer");
ENGINE_REGISTER_COMPONENT(TextMesh, "engine::TextMesh");

// ---------------------------------------------------------------- WorldView

WorldView WorldView::For(const Camera& cam, Painter& painter) {
    static uint32_t passes = 0;
    WorldView v;
    if (++passes == 0) ++passes;  // 0 stays "no pass"
    v.pass = passes;
    v.painter = &painter;
    v.camera = &cam;
    v.view = cam.worldToCameraMatrix();
    v.proj = cam.projectionMatrix();
    v.viewProj = v.proj * v.view;
    v.pixelRect = cam.pixelRect();
    v.screenHeight = static_cast<float>(Screen::height());
    v.clip = Rect{v.pixelRect.x, v.screenHeight - v.pixelRect.y - v.pixelRect.height, v.pixelRect.width,
                  v.pixelRect.height};
    v.orthographic = cam.orthographic;
    v.orthoPixelsPerUnit = cam.PixelsPerUnitAt(1.0f);
    v.tanHalfFov = std::tan(cam.fieldOfView * 0.5f * Mathf::Deg2Rad);
    return v;
}

// ---------------------------------------------------------------- Renderer

namespace {
std::vector<Renderer*>& DrawableList() {
    static std::vector<Renderer*> list;
    return list;
}
unsigned g_nextCreationOrder = 0;
}  // namespace

Renderer::Renderer() : creationOrder_(++g_nextCreationOrder) { Registry().push_back(this); }
Renderer::~Renderer() {
    std::erase(Registry(), this);
    enabled_ = false;
    SyncDrawable();
}

const std::vector<Renderer*>& Renderer::All() { return Registry(); }
const std::vector<Renderer*>& Renderer::Drawable() { return DrawableList(); }

void Renderer::SetEnabled(bool e) {
    enabled_ = e;
    SyncDrawable();
}

void Renderer::SyncDrawable() {
    const bool want = enabled_ && IsAlive() && gameObject() && gameObject()->activeInHierarchy();
    if (want == (drawableSlot_ >= 0)) return;
    std::vector<Renderer*>& list = DrawableList();
    if (want) {
        drawableSlot_ = static_cast<int>(list.size());
        list.push_back(this);
    } else {
        // Swap-remove: order does not matter, drawing sorts.
        Renderer* last = list.back();
        list[drawableSlot_] = last;
        last->drawableSlot_ = drawableSlot_;
        list.pop_back();
        drawableSlot_ = -1;
    }
}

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
    if (!block_.isEmpty() && block_.GetColor(name, c)) return c;
    const Material* m = drawnMaterial();
    if (m) return m->GetColor(name);
    return name == "_Color" ? Color::white() : Color::clear();
}

float Renderer::EffectiveFloat(const std::string& name) const {
    float f = 0;
    if (!block_.isEmpty() && block_.GetFloat(name, f)) return f;
    const Material* m = drawnMaterial();
    if (!m) return 0.0f;
    const float* v = m->floats().Find(name);
    return v ? *v : 0.0f;
}

Color Renderer::MainColor() const {
    if (const Color* c = block_.mainColor()) return *c;
    const Material* m = drawnMaterial();
    return m ? m->mainColor() : Color::white();
}

Color Renderer::OutlineColor() const {
    if (const Color* c = block_.outlineColor()) return *c;
    const Material* m = drawnMaterial();
    return m ? m->outlineColor() : Color::clear();
}

float Renderer::OutlineWidth() const {
    if (const float* w = block_.outlineWidth()) return *w;
    const Material* m = drawnMaterial();
    return m ? m->outlineWidth() : 0.0f;
}

Vector3 Renderer::SortPosition() const { return transform()->position(); }

void Renderer::Reflect(FieldVisitor& v) {
    v.Field("enabled", enabled_);
    if (v.reading()) SyncDrawable();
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

namespace {
using Placement = ShapePlacement;

// False when the shape is behind the camera or surely off screen (`outlineMaybe`: an outline of
// `outlineWidth` may be drawn). Exact for the kinds drawn facing the screen, and under an
// orthographic camera (which only ever shrinks a shape).
bool PlaceShape(const WorldView& view, const MeshShape& shape, const Matrix4x4& m, float outlineWidth,
                bool outlineMaybe, Placement& pl) {
    Facing& f = pl.f;
    pl.facing = FacingCentre(view, m, f);
    if (FacesScreen(shape.kind) && !pl.facing) return false;  // behind the camera
    const float pxPerLocal = std::max(f.pxX, f.pxZ);
    pl.outlined = outlineWidth > 0 && outlineMaybe;
    // The outline grows the shape by width x kOutlineUnit local units, never by less than a pixel
    // and a half, so outlines stay visible when zoomed out.
    const float width = outlineWidth * kOutlineUnit;
    pl.grow = !pl.outlined ? 0.0f : pxPerLocal > 0 ? std::max(width, 1.5f / pxPerLocal) : width;
    if (pl.facing && (FacesScreen(shape.kind) || (view.camera && view.camera->orthographic))) {
        const float reach = (std::max({shape.size.x, shape.size.y, shape.size.z}) * 0.5f + pl.grow) * pxPerLocal *
                                (FacesScreen(shape.kind) ? 1.7f : 1.75f) +
                            2.0f;
        const Rect& clip = view.clip;
        if (f.centre.x + reach < clip.x || f.centre.x - reach > clip.xMax() || f.centre.y + reach < clip.y ||
            f.centre.y - reach > clip.yMax())
            return false;
    }
    return true;
}

// Whether drawing the shape reads the on-screen directions of its axes: not for discs, spheres
// and rings that come out round (drawn from the centre and a radius alone).
bool NeedsAxes(const MeshShape& s, const Placement& pl) {
    const auto round = [&](float hx, float hz) { return std::fabs(hx * pl.f.pxX - hz * pl.f.pxZ) < 0.05f; };
    const Vector3 half = s.size * 0.5f;
    switch (s.kind) {
        case MeshKind::Sphere: return false;
        case MeshKind::Disc: return !round(half.x, half.z) || (pl.outlined && !round(half.x + pl.grow, half.z + pl.grow));
        default: return true;
    }
}

// Draws a shape placed by PlaceShape; its colours come from `source` when given (read only for
// shapes on screen).
void DrawPlaced(const WorldView& view, const MeshShape& shape, const Matrix4x4& m, Placement& pl, Color color,
                Color outlineColor, const Renderer* source) {
    Facing& f = pl.f;
    if (pl.facing && NeedsAxes(shape, pl)) FacingAxes(view, m, f);
    bool outlined = pl.outlined;
    if (source) {
        color = source->MainColor();
        if (outlined) outlineColor = source->OutlineColor();
        outlined = outlined && outlineColor.a > 0;
    }
    if (outlined) DrawShapeOnce(view, shape, m, f, outlineColor, pl.grow);
    DrawShapeOnce(view, shape, m, f, color, 0);
    if (shape.kind == MeshKind::HeadDisc) DrawEyes(view, shape, f);
}

void DrawShapeFrom(const WorldView& view, const MeshShape& shape, const Matrix4x4& m, Color color, float outlineWidth,
                   Color outlineColor, const Renderer* source) {
    Placement pl;
    if (PlaceShape(view, shape, m, outlineWidth, source || outlineColor.a > 0, pl))
        DrawPlaced(view, shape, m, pl, color, outlineColor, source);
}

}  // namespace

void DrawShape(const WorldView& view, const MeshShape& shape, const Matrix4x4& m, const Color& color,
               float outlineWidth, const Color& outlineColor) {
    DrawShapeFrom(view, shape, m, color, outlineWidth, outlineColor, nullptr);
}

bool MeshRenderer::MayShow(const WorldView& view) {
    Placement pl;
    if (!PlaceShape(view, shape, transform()->localToWorldMatrix(), OutlineWidth(), true, pl)) return false;
    placed_ = pl;
    // The colours too, while the material is at hand: drawing then reads this object alone.
    placedColor_ = MainColor();
    placedOutlineColor_ = OutlineColor();
    placedPass_ = view.pass;
    return true;
}

void MeshRenderer::Draw(const WorldView& view) {
    if (view.pass != 0 && placedPass_ == view.pass) {
        // Placed for this pass already (nothing moves while a pass draws).
        Placement pl = placed_;
        pl.outlined = pl.outlined && placedOutlineColor_.a > 0;
        // A round shape is drawn from its centre and size alone, without its matrix.
        static const Matrix4x4 unused;
        const bool needsMatrix = !FacesScreen(shape.kind) || NeedsAxes(shape, pl);
        const Matrix4x4& m = needsMatrix ? transform()->localToWorldMatrix() : unused;
        DrawPlaced(view, shape, m, pl, placedColor_, placedOutlineColor_, nullptr);
        return;
    }
    DrawShapeFrom(view, shape, transform()->localToWorldMatrix(), Color::white(), OutlineWidth(), Color::clear(), this);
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
    view.painter->DrawTexture(*tex, sprite->rect(), q, color * MainColor());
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
    const int px = RenderSystem::TextPixelHeight(worldHeight * ppu);
    if (px == 0) return;
    TextStyle style{Fonts::SizeClass(px), bold};
    const Vector2 size = view.painter->TextRasterSize(text, style);
    if (size.x <= 0 || size.y <= 0) return;
    const float k = static_cast<float>(px) / static_cast<float>(style.pixelSize);
    float w = size.x * k, h = size.y * k;
    int a = static_cast<int>(anchor);
    float fx = (a % 3) * 0.5f, fy = (a / 3) * 0.5f;
    p.x += offset.x * scale * ppu;
    p.y -= offset.y * scale * ppu;
    const Vector2 origin{std::round(p.x - fx * w), std::round(p.y - fy * h)};
    view.painter->DrawText(text, style, origin, {k, 0}, {0, k}, color * MainColor());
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
