/*
 * Queues 2D shapes, text and textures as indexed triangles and draws them later, either with a CPU
 * rasteriser into a surface or through SDL's renderer. A shape call appends vertices and indices,
 * then Commit extends the last batch or starts a new one; Flush draws the batches in order and
 * empties the queue, and Present also shows the frame. Texture ids tie queued batches and uploaded
 * copies to a texture's pixels, and a set of live painters lets a texture tell them when those
 * change. The remaining functions convert between surfaces, pixel buffers and PNG data.
 */
#include "engine/render/SdlPainter.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <zlib.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstring>
#include <unordered_set>

#include "engine/core/Log.h"
#include "engine/render/Fonts.h"

namespace engine {

namespace {

// Incremented before use, so the first texture gets id 1 and 0 stays free for batches that have no
// texture.
uint64_t g_nextTextureId = 0;
// Never destroyed: textures held by other statics may be freed after this file's statics.
std::unordered_set<SdlPainter*>& LivePainters() {
    static auto* s = new std::unordered_set<SdlPainter*>();
    return *s;
}
// The address is what counts, not the value: TextureFamily returns it, so SdlPainters all report
// the same family.
const char g_family = 0;

SDL_Color ToSdl(const Color& c) {
    // Rounded half up, as lround does for these values (exact in double), without the call.
    auto b = [](float v) {
        // For example 0.5 gives 127.5 and then 128. NaN passes through clamp unchanged; the x > 0
        // test below turns it into 0 before the cast to int, which would be undefined for it.
        const float x = std::clamp(v, 0.0f, 1.0f) * 255.0f;
        return x > 0 ? static_cast<Uint8>(static_cast<int>(static_cast<double>(x) + 0.5)) : Uint8{0};
    };
    return SDL_Color{b(c.r), b(c.g), b(c.b), b(c.a)};
}

DrawVertex V(const Vector2& p, SDL_Color c, float u = 0, float v = 0) { return DrawVertex{p.x, p.y, c.r, c.g, c.b, c.a, u, v}; }

// Points for a round shape grow with its radius: radius 10 gives 9 steps plus 12, so 21 points, if
// the cap allows as many. A 90 degree sweep of that circle takes 21 * 90 / 360 = 5.25, rounded up
// to 6.
int SegmentsFor(float radius, float sweepDeg = 360.0f) {
    const float steps = radius * 0.9f;
    // The cap is tested while the value is still a float, so a huge radius never reaches the cast
    // to int, where it would overflow.
    const int full = steps >= kMaxRoundPoints ? kMaxRoundPoints
                                              : std::clamp(static_cast<int>(std::ceil(steps)) + 12, 16, kMaxRoundPoints);
    if (sweepDeg == 360.0f) return full;
    return std::max(3, static_cast<int>(std::ceil(full * std::fabs(sweepDeg) / 360.0f)));
}

// Half a pixel across each edge of a regular n-gon's rim, from its corners: 0.5 / cos(pi / n).
float HalfRim(int n) {
    // Built once so that a circle costs a lookup instead of a cosine. A square shows the idea:
    // cos(pi / 4) is 0.707, so its corners move out by 0.707 to shift its sides by 0.5.
    static const std::array<float, kMaxRoundPoints + 1> table = [] {
        std::array<float, kMaxRoundPoints + 1> t{};
        for (int k = 3; k <= kMaxRoundPoints; ++k) t[static_cast<size_t>(k)] = 0.5f / std::cos(Mathf::PI / k);
        return t;
    }();
    return n >= 3 && n <= kMaxRoundPoints ? table[static_cast<size_t>(n)] : 0.5f / std::cos(Mathf::PI / n);
}

// Outward unit normals averaged at each vertex of a convex polygon (either winding).
void RimOffsets(const Vector2* pts, int n, std::vector<Vector2>& out) {
    if (out.capacity() < static_cast<size_t>(n)) out.reserve(std::max<size_t>(static_cast<size_t>(n), 2048));  // grows once
    // The buffer is reused between shapes. Resetting it gives the vertices skipped below a zero
    // offset instead of one left over from an earlier polygon.
    out.assign(static_cast<size_t>(n), Vector2{0, 0});
    // Twice the signed area; its sign tells the winding. The square (0,0), (1,0), (1,1), (0,1)
    // sums to 2, so sign is 1 and its first edge, along +x, gets the normal (0,-1), which points
    // away from the square.
    float area = 0;
    for (int i = 0; i < n; ++i) {
        const Vector2& a = pts[i];
        const Vector2& b = pts[(i + 1) % n];
        area += a.x * b.y - b.x * a.y;
    }
    float sign = area >= 0 ? 1.0f : -1.0f;
    for (int i = 0; i < n; ++i) {
        const Vector2& prev = pts[(i + n - 1) % n];
        const Vector2& cur = pts[i];
        const Vector2& next = pts[(i + 1) % n];
        auto normal = [sign](Vector2 d) {
            float len = std::sqrt(d.x * d.x + d.y * d.y);
            // Two coincident points have no direction. Their zero normal leaves the direction to
            // the other edge, and a vertex whose two normals add up to nothing keeps its zero
            // offset.
            if (len < 1e-6f) return Vector2{0, 0};
            return Vector2{d.y / len * sign, -d.x / len * sign};
        };
        Vector2 n1 = normal(cur - prev), n2 = normal(next - cur);
        Vector2 m{n1.x + n2.x, n1.y + n2.y};
        float len = std::sqrt(m.x * m.x + m.y * m.y);
        if (len < 1e-6f) continue;
        m = {m.x / len, m.y / len};
        // Keep the rim half a pixel wide along each edge, bounded at sharp corners.
        float cosHalf = std::max(0.35f, m.x * n2.x + m.y * n2.y);
        // At a right angle cosHalf is 0.707, so the offset is 1.414 long, which is one pixel out
        // from both edges; FillConvex then halves it. The floor of 0.35 limits the length to about
        // 2.86, so a needle-like corner does not shoot far out.
        out[static_cast<size_t>(i)] = {m.x / cosHalf, m.y / cosHalf};
    }
}

// Index patterns shared by every shape of one point count, kept: a shape only adds its first
// vertex's index to them. Vertices of an n-point shape: the n outline points, then (feathered) the
// n rim points outside them; a sector's are n + 1 steps of four rings. Every count the painter's
// round shapes use is made at first use, so drawing never grows the tables.
enum class Pattern { Fan, Feathered, SectorSolid, SectorHole };
// Tables are indexed by point count itself, so the extra slot makes kMaxRoundPoints a valid index.
constexpr int kPatternCounts = kMaxRoundPoints + 1;

// Rebuilds the list from scratch: a fan over the outline, then two triangles per edge joining it
// to the rim. Four points give 2 + 8 = 10 triangles, or 30 indices, with the outline at 0 to 3 and
// the rim at 4 to 7. The modulo closes the rim from the last point back to the first.
void AppendFeathered(std::vector<int>& t, int n) {
    t.clear();
    for (int i = 1; i + 1 < n; ++i) t.insert(t.end(), {0, i, i + 1});
    for (int i = 0; i < n; ++i) {
        const int j = (i + 1) % n;
        t.insert(t.end(), {i, j, n + j, i, n + j, n + i});
    }
}

// A fan's or a sector's pattern for n points is the start of the one for more points.
void AppendSteps(std::vector<int>& t, Pattern kind, int n) {
    t.clear();
    if (kind == Pattern::Fan) {
        for (int i = 1; i + 1 < n; ++i) t.insert(t.end(), {0, i, i + 1});
        return;
    }
    // Rings: [inner rim outside, inner edge, outer edge, outer rim outside].
    for (int i = 0; i < n; ++i) {
        // Step i joins the four ring vertices of column i to those of column i + 1. The last step
        // therefore reads column n, and FillSector has to supply n + 1 columns.
        const int a = i * 4, b = (i + 1) * 4;
        // A solid sector skips the band between rings 0 and 1, because both sit on the centre
        // there. That leaves two quads per step, 12 indices, against three quads and 18 indices
        // with a hole; IndexPattern relies on these numbers.
        for (int r = kind == Pattern::SectorHole ? 0 : 1; r < 3; ++r)
            t.insert(t.end(), {a + r, b + r, b + r + 1, a + r, b + r + 1, a + r + 1});
    }
}

// The returned span points into static tables that the caller must not free. A request for a
// longer fan or sector rebuilds that table and may move it, so callers copy such a span at once
// through AddPattern. Feathered patterns have a list per point count, filled once.
IndexSpan IndexPattern(Pattern kind, int n) {
    static std::vector<std::vector<int>> feathered = [] {
        std::vector<std::vector<int>> t(kPatternCounts);
        for (int k = 3; k < kPatternCounts; ++k) AppendFeathered(t[static_cast<size_t>(k)], k);
        return t;
    }();
    struct Steps {
        std::vector<int> t;
        int n = 0;
    };
    static std::array<Steps, 3> steps = [] {
        std::array<Steps, 3> s;
        const Pattern kinds[3] = {Pattern::Fan, Pattern::SectorSolid, Pattern::SectorHole};
        for (size_t i = 0; i < 3; ++i) {
            AppendSteps(s[i].t, kinds[i], kPatternCounts);
            s[i].n = kPatternCounts;
        }
        return s;
    }();
    if (kind == Pattern::Feathered) {
        // Growing the outer vector moves the inner ones without moving their contents. Queued
        // circles depend on this, since they keep pointers to feathered patterns until Flush.
        if (feathered.size() <= static_cast<size_t>(n)) feathered.resize(static_cast<size_t>(n) + 1);
        std::vector<int>& t = feathered[static_cast<size_t>(n)];
        if (t.empty()) AppendFeathered(t, n);
        return {t.data(), static_cast<int>(t.size())};
    }
    Steps& st = steps[kind == Pattern::Fan ? 0 : kind == Pattern::SectorSolid ? 1 : 2];
    if (n > st.n) {
        AppendSteps(st.t, kind, n);
        st.n = n;
    }
    // The shared table is usually longer than the shape needs, so the count cuts it to length: a
    // 4-point fan uses 6 indices, a 6-step sector 72, or 108 with a hole.
    const int count = kind == Pattern::Fan ? std::max(0, n - 2) * 3 : n * (kind == Pattern::SectorHole ? 18 : 12);
    return {st.t.data(), count};
}

// A window renderer's drawing size: its logical size when one is set, else its output.
// The pixels a window painter draws: the logical size if one is set, else the renderer's viewport
// (the desktop host letterboxes the portrait screen with it), else the whole output.
void DrawingSize(SDL_Renderer* r, int& w, int& h) {
    w = h = 0;
    SDL_RenderGetLogicalSize(r, &w, &h);
    if (w > 0 && h > 0) return;
    SDL_Rect v{};
    SDL_RenderGetViewport(r, &v);
    w = v.w;
    h = v.h;
    // Reached when the viewport gives no usable size; the result can still be zero, and callers
    // test for that.
    if (w <= 0 || h <= 0) SDL_GetRendererOutputSize(r, &w, &h);
}

}  // namespace

// ---------------------------------------------------------------- setup

bool EnsureSdlForDrawing(std::string* error) {
    // The outcome of the first call is kept. A failed start is not tried again; later calls return
    // false with the same reason.
    static bool ok = false;
    static std::string why;
    static bool tried = false;
    if (!tried) {
        tried = true;
        // SDL_Init(0) brings up only the core: no video driver, so this works without a display.
        if (SDL_Init(0) != 0) {
            why = std::string("SDL cannot start: ") + SDL_GetError();
        } else if (!TTF_WasInit() && TTF_Init() != 0) {
            why = std::string("the font engine cannot start: ") + TTF_GetError();
        } else {
            IMG_Init(IMG_INIT_PNG);
            ok = true;
        }
    }
    if (!ok && error) *error = why;
    return ok;
}

// The caller owns the returned surface. Null comes back when a side is not positive or the buffer
// holds fewer than width * height * 4 bytes, so the conversion below cannot read past its end.
// ARGB8888 is chosen because the rasteriser reads texture pixels as 32-bit words in that layout.
SDL_Surface* SurfaceFromPixels(const PixelBuffer& px) {
    if (px.width <= 0 || px.height <= 0 || px.rgba.size() < static_cast<size_t>(px.width) * px.height * 4)
        return nullptr;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, px.width, px.height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s) return nullptr;
    SDL_ConvertPixels(px.width, px.height, SDL_PIXELFORMAT_RGBA32, px.rgba.data(), px.width * 4,
                      SDL_PIXELFORMAT_ARGB8888, s->pixels, s->pitch);
    return s;
}

// A null surface leaves the output as it was. Otherwise the buffer is resized first, so it has
// changed even when the conversion fails and false is returned.
bool PixelsFromSurface(SDL_Surface* s, PixelBuffer& out) {
    if (!s) return false;
    out.width = s->w;
    out.height = s->h;
    out.rgba.assign(static_cast<size_t>(s->w) * s->h * 4, 0);
    SDL_LockSurface(s);
    int rc = SDL_ConvertPixels(s->w, s->h, s->format->format, s->pixels, s->pitch, SDL_PIXELFORMAT_RGBA32,
                               out.rgba.data(), s->w * 4);
    SDL_UnlockSurface(s);
    return rc == 0;
}

namespace {
// PNG stores its integers with the high byte first: 900, or 0x384, becomes the bytes 00 00 03 84.
void PutU32(std::string& out, uint32_t v) {
    const char b[4] = {static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8),
                       static_cast<char>(v)};
    out.append(b, 4);
}
void Chunk(std::string& out, const char* tag, const std::string& data) {
    PutU32(out, static_cast<uint32_t>(data.size()));
    // The length field counts the data alone, while the checksum covers the tag and the data.
    // Marking the position after the length keeps that field out of the checksum.
    const size_t start = out.size();
    out.append(tag, 4);
    out += data;
    PutU32(out, static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(out.data() + start), static_cast<uInt>(out.size() - start))));
}
}  // namespace

bool EncodePng(SDL_Surface* s, std::string& bytes, std::string* error) {
    bytes.clear();
    if (!s || s->w <= 0 || s->h <= 0) {
        if (error) *error = "nothing to encode";
        return false;
    }
    // 8-bit RGBA rows (RGB for a surface without alpha) without a filter, deflated at the fastest
    // level: screenshots are taken often and decoded by tools; size matters less than time.
    const bool alpha = s->format->Amask != 0;
    const size_t bpp = alpha ? 4 : 3;
    // One known layout lets the loop below pick channels by shifting. The surface may be the
    // caller's own, so it is freed later only if a conversion made a new one.
    SDL_Surface* argb = s->format->format == SDL_PIXELFORMAT_ARGB8888 ? s : SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
    if (!argb) {
        if (error) *error = std::string("PNG encoding failed: ") + SDL_GetError();
        return false;
    }
    // Copied now because the header needs both after the converted surface has been freed.
    const int w = argb->w, h = argb->h;
    // PNG puts a filter byte before each row, here 0 for no filter. A row of 900 RGBA pixels takes
    // 1 + 3600 = 3601 bytes.
    const size_t stride = 1 + static_cast<size_t>(w) * bpp;
    std::string raw(static_cast<size_t>(h) * stride, '\0');
    SDL_LockSurface(argb);
    for (int y = 0; y < h; ++y) {
        // Rows are found through the pitch because SDL may pad them; width * 4 would drift on a
        // padded surface.
        const auto* src = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(argb->pixels) + static_cast<size_t>(y) * argb->pitch);
        auto* dst = reinterpret_cast<uint8_t*>(raw.data()) + static_cast<size_t>(y) * stride;
        *dst++ = 0;
        for (int x = 0; x < w; ++x, dst += bpp) {
            const uint32_t p = src[x];
            dst[0] = static_cast<uint8_t>(p >> 16);
            dst[1] = static_cast<uint8_t>(p >> 8);
            dst[2] = static_cast<uint8_t>(p);
            if (alpha) dst[3] = static_cast<uint8_t>(p >> 24);
        }
    }
    SDL_UnlockSurface(argb);
    if (argb != s) SDL_FreeSurface(argb);
    // compressBound gives the worst-case size, so the output fits even when the pixels do not
    // shrink. packedSize goes in as the capacity and comes back as the length used, to which the
    // string is then cut.
    std::string packed(compressBound(static_cast<uLong>(raw.size())), '\0');
    uLongf packedSize = static_cast<uLongf>(packed.size());
    if (compress2(reinterpret_cast<Bytef*>(packed.data()), &packedSize, reinterpret_cast<const Bytef*>(raw.data()),
                  static_cast<uLong>(raw.size()), Z_BEST_SPEED) != Z_OK) {
        if (error) *error = "PNG encoding failed: the pixels cannot be compressed";
        return false;
    }
    packed.resize(packedSize);
    // The header is 13 bytes: two sizes of four bytes and five single-byte fields. Those five
    // include zeros, so their string is built with an explicit length; a plain C string would end
    // at the first zero.
    std::string header;
    PutU32(header, static_cast<uint32_t>(w));
    PutU32(header, static_cast<uint32_t>(h));
    // 8 bits, RGBA or RGB, deflate, filter method 0, not interlaced.
    header += std::string(alpha ? "\x08\x06\x00\x00\x00" : "\x08\x02\x00\x00\x00", 5);
    bytes.assign("\x89PNG\r\n\x1a\n", 8);
    Chunk(bytes, "IHDR", header);
    Chunk(bytes, "IDAT", packed);
    Chunk(bytes, "IEND", std::string());
    return true;
}

bool EncodePng(const PixelBuffer& pixels, std::string& bytes, std::string* error) {
    SDL_Surface* s = SurfaceFromPixels(pixels);
    if (!s) {
        if (error) *error = "empty picture";
        return false;
    }
    bool ok = EncodePng(s, bytes, error);
    SDL_FreeSurface(s);
    return ok;
}

bool DecodeImageFile(const std::string& path, PixelBuffer& out, std::string* error) {
    EnsureSdlForDrawing();
    SDL_Surface* s = IMG_Load(path.c_str());
    if (!s) {
        if (error) *error = std::string("cannot read ") + path + ": " + IMG_GetError();
        return false;
    }
    bool ok = PixelsFromSurface(s, out);
    SDL_FreeSurface(s);
    return ok;
}

// ---------------------------------------------------------------- textures

SdlTexture::SdlTexture(SDL_Surface* surface)
    : surface_(surface), width_(surface ? surface->w : 0), height_(surface ? surface->h : 0), id_(++g_nextTextureId) {}

// Painters are told before the surface goes. Batches hold a raw pointer to this texture, and a
// painter that still has some queued draws them now, while the pixels exist.
SdlTexture::~SdlTexture() {
    for (SdlPainter* p : LivePainters()) p->ForgetTexture(id_);
    if (surface_) SDL_FreeSurface(surface_);
}

void SdlTexture::Replace(SDL_Surface* surface) {
    // Same order as in the destructor: queued draws must finish with the old pixels before these
    // are freed. The new id below keeps an uploaded copy of the old picture from being found
    // again.
    for (SdlPainter* p : LivePainters()) p->ForgetTexture(id_);
    if (surface_) SDL_FreeSurface(surface_);
    surface_ = surface;
    width_ = surface ? surface->w : 0;
    height_ = surface ? surface->h : 0;
    id_ = ++g_nextTextureId;
}

// For pixels edited in place. The surface stays, so nothing is flushed: queued draws move to the
// new id and will show the edited pixels. Painters drop the uploaded copy, and the next use
// uploads again.
void SdlTexture::PixelsChanged() {
    const uint64_t old = id_;
    id_ = ++g_nextTextureId;
    for (SdlPainter* p : LivePainters()) p->TextureChanged(old, id_);
}

// ---------------------------------------------------------------- painter

std::unique_ptr<SdlPainter> SdlPainter::CreateSoftware(int w, int h, std::string* error) {
    if (!EnsureSdlForDrawing(error)) return nullptr;
    // An empty or negative size becomes one pixel, so callers get a painter they can draw to
    // instead of a failed surface.
    w = std::max(1, w);
    h = std::max(1, h);
    std::unique_ptr<SdlPainter> p(new SdlPainter());
    p->software_ = true;
    p->surface_ = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!p->surface_) {
        if (error) *error = std::string("cannot make a surface: ") + SDL_GetError();
        return nullptr;
    }
    p->sizeW_ = w;
    p->sizeH_ = h;
    // Done last, when the painter is complete. A painter dropped on an earlier return was never in
    // the set, and erasing it in the destructor does nothing.
    LivePainters().insert(p.get());
    return p;
}

// Draws into memory as CreateSoftware does, but through SDL's own software renderer. The surface
// is kept in sdlTarget_ and not in surface_, so Target does not offer it to the rasteriser and
// Flush takes the renderer path.
std::unique_ptr<SdlPainter> SdlPainter::CreateThroughSdlRenderer(int w, int h, std::string* error) {
    if (!EnsureSdlForDrawing(error)) return nullptr;
    std::unique_ptr<SdlPainter> p(new SdlPainter());
    p->software_ = true;
    p->sdlTarget_ = SDL_CreateRGBSurfaceWithFormat(0, std::max(1, w), std::max(1, h), 32, SDL_PIXELFORMAT_ARGB8888);
    p->renderer_ = p->sdlTarget_ ? SDL_CreateSoftwareRenderer(p->sdlTarget_) : nullptr;
    if (!p->renderer_) {
        if (error) *error = std::string("cannot make a software renderer: ") + SDL_GetError();
        return nullptr;
    }
    SDL_SetRenderDrawBlendMode(p->renderer_, SDL_BLENDMODE_BLEND);
    p->sizeW_ = p->width();
    p->sizeH_ = p->height();
    LivePainters().insert(p.get());
    return p;
}

namespace {
// OpenGL that runs on the CPU: passing our frame through it costs an upload and a textured pass
// over every pixel for nothing.
bool GlDrawsOnCpu(SDL_Renderer* r) {
    // Comparing six characters also accepts longer names that start the same way, such as
    // opengles2.
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(r, &info) != 0 || !info.name || std::strncmp(info.name, "opengl", 6) != 0) return false;
    using GetString = const unsigned char* (*)(unsigned);
    // glGetString answers only while a GL context is current, so this check needs a renderer that
    // has already been created.
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned char* name = getString ? getString(0x1F01 /* GL_RENDERER */) : nullptr;
    if (!name) return false;
    std::string n(reinterpret_cast<const char*>(name));
    for (char& c : n) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return n.find("llvmpipe") != std::string::npos || n.find("softpipe") != std::string::npos ||
           n.find("software") != std::string::npos;
}

// Window surfaces whose pixels are laid out as ours (0x??RRGGBB in 32 bits) are drawn into directly.
bool SameLayout(const SDL_Surface* s) {
    // RGB888 in SDL is also a 32-bit format, with an unused top byte, so the rasteriser's words
    // fit both.
    return s && (s->format->format == SDL_PIXELFORMAT_ARGB8888 || s->format->format == SDL_PIXELFORMAT_RGB888);
}
}  // namespace

// Tries the ways to draw in order: an accelerated renderer; if that turns out to be GL on the CPU,
// the window's own surface, or the GL renderer again when there is none; last, SDL's software
// renderer. Null is returned only when these fail or SDL itself cannot start. The painter does not
// own the window, which has to outlive it.
std::unique_ptr<SdlPainter> SdlPainter::CreateForWindow(SDL_Window* window, bool vsync, std::string* error) {
    if (!EnsureSdlForDrawing(error)) return nullptr;
    std::unique_ptr<SdlPainter> p(new SdlPainter());
    Uint32 flags = SDL_RENDERER_ACCELERATED | (vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
    p->renderer_ = SDL_CreateRenderer(window, -1, flags);
    if (p->renderer_ && GlDrawsOnCpu(p->renderer_)) {
        // SDL does not allow a window surface and a renderer on the same window, so the renderer
        // has to go before the surface is requested.
        SDL_DestroyRenderer(p->renderer_);
        p->renderer_ = nullptr;
        // The window surface as plain shared-memory pixels, not one more GL texture.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        if (SDL_GetWindowSurface(window)) {
            p->window_ = window;
            p->software_ = true;
        } else {
            Debug::LogWarning(std::string("No window surface (") + SDL_GetError() + "); drawing through OpenGL");
            p->renderer_ = SDL_CreateRenderer(window, -1, flags);
        }
    }
    if (!p->window_ && !p->renderer_) {
        Debug::LogWarning(std::string("No accelerated renderer (") + SDL_GetError() + "); drawing in software");
        p->renderer_ = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
        p->software_ = true;
    }
    if (!p->window_ && !p->renderer_) {
        if (error) *error = std::string("cannot make a renderer: ") + SDL_GetError();
        return nullptr;
    }
    if (p->renderer_) SDL_SetRenderDrawBlendMode(p->renderer_, SDL_BLENDMODE_BLEND);
    // Set before EnsureFrame, which refuses to make a frame for a renderer without it. If no frame
    // can be made, the painter still works through the renderer.
    p->streamFrames_ = true;
    p->EnsureFrame();
    // Remembered so that FillCircle can test for the screen's edges without asking SDL for the
    // size at each circle. Clear refreshes both values.
    p->sizeW_ = p->width();
    p->sizeH_ = p->height();
    LivePainters().insert(p.get());
    return p;
}

bool SdlPainter::EnsureFrame() {
    if (window_) {
        // Drawn in place when the layouts agree; otherwise into a frame of our own, blitted over.
        windowSurface_ = SDL_GetWindowSurface(window_);
        const int w = width(), h = height();
        // Any frame of our own must go when the window can be drawn in directly: Target prefers
        // frame_ to the window surface and would keep drawing into the old one.
        if (!windowSurface_ || SameLayout(windowSurface_) || w <= 0 || h <= 0) {
            if (frame_) SDL_FreeSurface(frame_);
            frame_ = nullptr;
            return windowSurface_ != nullptr;
        }
        if (frame_ && frame_->w == w && frame_->h == h) return true;
        if (frame_) SDL_FreeSurface(frame_);
        frame_ = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        // Without blending the blit copies the pixels as they are; otherwise translucent ones
        // would mix with what the window showed before.
        if (frame_) SDL_SetSurfaceBlendMode(frame_, SDL_BLENDMODE_NONE);
        return frame_ != nullptr;
    }
    if (!renderer_ || !streamFrames_) return false;
    int w = 0, h = 0;
    DrawingSize(renderer_, w, h);
    if (w <= 0 || h <= 0) return false;
    // The usual case from frame to frame. Only a change of size passes this point, and then the
    // frame and its texture are replaced together, since Present copies one onto the other in
    // full.
    if (frame_ && frame_->w == w && frame_->h == h) return true;
    if (frameTex_) SDL_DestroyTexture(frameTex_);
    if (frame_) SDL_FreeSurface(frame_);
    frame_ = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    frameTex_ = frame_ ? SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, w, h) : nullptr;
    if (!frame_ || !frameTex_) {
        Debug::LogWarning(std::string("No frame texture (") + SDL_GetError() + "); drawing through the window's renderer");
        if (frame_) SDL_FreeSurface(frame_);
        frame_ = nullptr;
        frameTex_ = nullptr;
        // Stops further attempts at each Clear. With frame_ null, Target has no pixels to offer
        // and Flush sends the triangles to the renderer.
        streamFrames_ = false;
        return false;
    }
    SDL_SetTextureBlendMode(frameTex_, SDL_BLENDMODE_NONE);
    return true;
}

// Textures belong to the renderer and are destroyed before it. The renderer in turn draws into
// sdlTarget_, so that surface is freed after it.
SdlPainter::~SdlPainter() {
    LivePainters().erase(this);
    for (auto& [id, t] : uploaded_) SDL_DestroyTexture(t);
    uploaded_.clear();
    if (frameTex_) SDL_DestroyTexture(frameTex_);
    if (frame_) SDL_FreeSurface(frame_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (sdlTarget_) SDL_FreeSurface(sdlTarget_);
    if (surface_) SDL_FreeSurface(surface_);
}

// A window painter draws into its viewport (the desktop host letterboxes with it).
int SdlPainter::width() const {
    if (surface_) return surface_->w;
    if (window_) {
        int w = 0, h = 0;
        OutputSize(w, h);
        // The viewport is cut where the window ends: at x 510 with width 900 it stays 900 in a
        // window 1920 wide, but drops to 490 in one 1000 wide. A viewport wholly outside gives
        // zero or less, which callers have to test for.
        return viewW_ > 0 ? std::min(viewW_, w - viewX_) : w;
    }
    int w = 0, h = 0;
    DrawingSize(renderer_, w, h);
    return w;
}

int SdlPainter::height() const {
    if (surface_) return surface_->h;
    if (window_) {
        int w = 0, h = 0;
        OutputSize(w, h);
        return viewH_ > 0 ? std::min(viewH_, h - viewY_) : h;
    }
    int w = 0, h = 0;
    DrawingSize(renderer_, w, h);
    return h;
}

void SdlPainter::OutputSize(int& w, int& h) const {
    w = h = 0;
    if (window_) SDL_GetWindowSizeInPixels(window_, &w, &h);
    else if (renderer_) SDL_GetRendererOutputSize(renderer_, &w, &h);
}

// A width or height of zero or less stands for the whole output when sizes are computed here. The
// frame is not resized at this point; the next Clear does that through EnsureFrame.
void SdlPainter::SetViewport(int x, int y, int w, int h) {
    viewX_ = x;
    viewY_ = y;
    viewW_ = w;
    viewH_ = h;
    if (renderer_) {
        const SDL_Rect viewport{x, y, w, h};
        SDL_RenderSetViewport(renderer_, &viewport);
    }
}

std::string SdlPainter::backendName() const {
    if (window_) return "window surface";
    SDL_RendererInfo info{};
    if (!renderer_ || SDL_GetRendererInfo(renderer_, &info) != 0 || !info.name) return "?";
    return info.name;
}

bool SdlPainter::vsync() const {
    SDL_RendererInfo info{};
    return renderer_ && SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
}

RasterImage SdlPainter::Target() {
    // A surface of our own comes first, then the frame, then the window. An image with null pixels
    // means there is nothing to rasterise into, and Flush uses the renderer if there is one.
    SDL_Surface* s = surface_ ? surface_ : frame_;
    if (!s && window_) {
        // Looked up each time: a resized window replaces its surface.
        windowSurface_ = SDL_GetWindowSurface(window_);
        if (!SameLayout(windowSurface_)) return {};
        const int x = std::clamp(viewX_, 0, windowSurface_->w), y = std::clamp(viewY_, 0, windowSurface_->h);
        const int w = std::min(width(), windowSurface_->w - x), h = std::min(height(), windowSurface_->h - y);
        if (w <= 0 || h <= 0) return {};
        const int pitch = windowSurface_->pitch / 4;
        // The pointer is moved to the viewport's corner, so shapes keep coordinates that start at
        // 0,0 there. The pitch is counted in pixels, hence bytes divided by 4.
        return {static_cast<uint32_t*>(windowSurface_->pixels) + static_cast<std::ptrdiff_t>(y) * pitch + x, w, h, pitch};
    }
    if (!s) return {};
    return {static_cast<uint32_t*>(s->pixels), s->w, s->h, s->pitch / 4};
}

// Black around the viewport.
void SdlPainter::PaintBars() {
    int ow = 0, oh = 0;
    OutputSize(ow, oh);
    const int vw = viewW_ > 0 ? viewW_ : ow, vh = viewH_ > 0 ? viewH_ : oh;
    if (vw >= ow && vh >= oh) return;
    // In a 1920 x 1600 output with a 900 x 1600 viewport at x 510, the left and right bars are
    // both 510 wide. The top and bottom ones have no height and are skipped below.
    const SDL_Rect bars[4] = {
        {0, 0, ow, viewY_},                                 // top
        {0, viewY_ + vh, ow, oh - viewY_ - vh},             // bottom
        {0, viewY_, viewX_, vh},                            // left
        {viewX_ + vw, viewY_, ow - viewX_ - vw, vh},        // right
    };
    if (window_) {
        if (!windowSurface_) return;
        for (const SDL_Rect& r : bars)
            if (r.w > 0 && r.h > 0) SDL_FillRect(windowSurface_, &r, SDL_MapRGB(windowSurface_->format, 0, 0, 0));
        return;
    }
    SDL_Rect clip{};
    const bool clipped = SDL_RenderIsClipEnabled(renderer_);
    if (clipped) SDL_RenderGetClipRect(renderer_, &clip);
    // The bars lie outside the viewport and are given in output coordinates, so viewport and clip
    // are lifted while they are painted. Both are put back afterwards for the next drawing.
    SDL_RenderSetViewport(renderer_, nullptr);
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    for (const SDL_Rect& r : bars)
        if (r.w > 0 && r.h > 0) SDL_RenderFillRect(renderer_, &r);
    const SDL_Rect viewport{viewX_, viewY_, vw, vh};
    SDL_RenderSetViewport(renderer_, &viewport);
    SDL_RenderSetClipRect(renderer_, clipped ? &clip : nullptr);
}

const void* SdlPainter::TextureFamily() const { return &g_family; }

void SdlPainter::Present() {
    Flush();
    if (window_) {
        windowSurface_ = SDL_GetWindowSurface(window_);
        if (!windowSurface_) return;
        if (frame_) {
            // Where the viewport lies inside the window; the frame itself starts at 0,0. The bars
            // follow the blit so that they cover whatever surrounds it.
            SDL_Rect at{viewX_, viewY_, frame_->w, frame_->h};
            SDL_BlitSurface(frame_, nullptr, windowSurface_, &at);
        }
        PaintBars();
        SDL_UpdateWindowSurface(window_);
        return;
    }
    if (!renderer_) return;
    if (frame_ && frameTex_) {
        SDL_UpdateTexture(frameTex_, nullptr, frame_->pixels, frame_->pitch);
        // A clip still set on the renderer would cut off part of the frame copy.
        SDL_RenderSetClipRect(renderer_, nullptr);
        SDL_RenderCopy(renderer_, frameTex_, nullptr, nullptr);
    }
    PaintBars();
    SDL_RenderPresent(renderer_);
}

void SdlPainter::ForgetTexture(uint64_t id) {
    for (const Batch& b : batches_)
        if (b.texId == id) {
            // Draws the whole queue, not just the matching batch, so that the order of shapes is
            // kept. Flush also empties batches_, which this loop is walking, so the loop must end
            // right here.
            Flush();
            break;
        }
    DropUpload(id);
}

void SdlPainter::TextureChanged(uint64_t oldId, uint64_t newId) {
    for (Batch& b : batches_)
        if (b.texId == oldId) b.texId = newId;
    DropUpload(oldId);
}

void SdlPainter::DropUpload(uint64_t id) {
    auto it = uploaded_.find(id);
    if (it == uploaded_.end()) return;
    SDL_DestroyTexture(it->second);
    uploaded_.erase(it);
}

SDL_Texture* SdlPainter::Upload(const SdlTexture& t) {
    // Copies are found by id and not by address, because a texture gets a new id when its pixels
    // change and the old copy must not be used. Null means there is no picture to draw, and Flush
    // skips the batch.
    auto it = uploaded_.find(t.id());
    if (it != uploaded_.end()) return it->second;
    if (!t.surface()) return nullptr;
    SDL_Texture* tex = SDL_CreateTextureFromSurface(renderer_, t.surface());
    if (!tex) return nullptr;
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);
    uploaded_[t.id()] = tex;
    return tex;
}

// Reserves room and returns where to write; base is the number of the first new vertex, to be
// added to a shape's indices. The slots may hold values from earlier frames, so the caller fills
// them completely. A later call can move the storage, so the pointer must be used before then.
DrawVertex* SdlPainter::AddVertices(int nVerts, int& base) {
    base = vertCount_;
    const size_t need = static_cast<size_t>(vertCount_ + nVerts);
    // Room for a crowded frame from the first growth, so steady play does not grow it.
    if (verts_.size() < need) verts_.resize(std::max({need, verts_.size() * 2, size_t{1} << 16}));
    vertCount_ += nVerts;
    return verts_.data() + base;
}

int* SdlPainter::AddIndices(int nIndices) {
    const size_t need = static_cast<size_t>(indexCount_ + nIndices);
    // Works like the vertex storage: size() is the capacity and indexCount_ the part in use. The
    // first growth gives 262144 indices, four for each of the 65536 vertices made at first.
    if (indices_.size() < need) indices_.resize(std::max({need, indices_.size() * 2, size_t{1} << 18}));
    int* out = indices_.data() + indexCount_;
    indexCount_ += nIndices;
    return out;
}

void SdlPainter::AddPattern(const int* pattern, int count, int base) {
    int* out = AddIndices(count);
    for (int i = 0; i < count; ++i) out[i] = pattern[i] + base;
}

// Corners run around the quad, the first taking u0, v0 and the third u1, v1. The colour comes in
// as a ready vertex, so a text converts its tint once and not for each glyph.
void SdlPainter::AddQuad(const Vector2 corners[4], const DrawVertex& colour, float u0, float v0, float u1, float v1) {
    int base = 0;
    DrawVertex* v = AddVertices(4, base);
    const float us[4] = {u0, u1, u1, u0}, vs[4] = {v0, v0, v1, v1};
    for (int i = 0; i < 4; ++i) {
        v[i] = colour;
        v[i].x = corners[i].x;
        v[i].y = corners[i].y;
        v[i].u = us[i];
        v[i].v = vs[i];
    }
    AddPattern(IndexPattern(Pattern::Fan, 4), base);
}

void SdlPainter::AddPattern(IndexSpan pattern, int base) { AddPattern(pattern.data, pattern.count, base); }

// Turns the indices added since firstIndex into something to draw. Two plain rectangles under the
// same clip become one batch of 12 indices. Only the last batch is considered for merging, because
// joining an earlier one would change what lies on top. Its range must end where the new one
// begins, so a shape commits before the next one adds indices.
void SdlPainter::Commit(const SdlTexture* tex, int firstIndex) {
    const int count = indexCount_ - firstIndex;
    if (count <= 0) return;
    if (!batches_.empty()) {
        Batch& last = batches_.back();
        if (last.tex == tex && last.clipped == clipped_ &&
            (!clipped_ || (last.clip.x0 == clip_.x0 && last.clip.y0 == clip_.y0 && last.clip.x1 == clip_.x1 &&
                           last.clip.y1 == clip_.y1))) {
            last.count += count;
            return;
        }
    }
    batches_.push_back({tex, tex ? tex->id() : 0, clip_, clipped_, firstIndex, count});
}

void SdlPainter::Flush() {
    lastBatches_ = static_cast<int>(batches_.size());
    // A queued circle has a single placeholder triangle in the index list; roundTriangles_ adds
    // the rest, so the figure tells what is really drawn.
    lastTriangles_ = indexCount_ / 3 + roundTriangles_;
    if (const RasterImage target = Target(); target.pixels) {
        struct Job {
            RasterImage target;
            bool clear;
            uint32_t clearColor;
            const std::vector<Batch>* batches;
            const DrawVertex* verts;
            const int* indices;
            const RoundShape* rounds;
        } job{target, pendingClear_, clearColor_, &batches_, verts_.data(), indices_.data(), rounds_.data()};
        // Each band of rows draws every batch clipped to itself.
        RasterInBands(target.height, [](void* ctx, int y0, int y1) {
            const Job& j = *static_cast<const Job*>(ctx);
            // Only the clear uses this slice of the target. Triangles get the full target with a
            // narrowed clip, so their coordinates need no shift: for the band from row 400 to 800,
            // a clip from 0 to 1600 becomes 400 to 800.
            RasterImage band{j.target.pixels + static_cast<std::ptrdiff_t>(y0) * j.target.pitch, j.target.width, y1 - y0,
                             j.target.pitch};
            if (j.clear) RasterClear(band, j.clearColor);
            for (const Batch& b : *j.batches) {
                RasterImage tex;
                if (b.tex) {
                    SDL_Surface* s = b.tex->surface();
                    if (!s) continue;
                    tex = {static_cast<uint32_t*>(s->pixels), s->w, s->h, s->pitch / 4};
                }
                RasterClip clip = b.clipped ? b.clip : RasterClip{0, 0, j.target.width, j.target.height};
                clip.y0 = std::max(clip.y0, y0);
                clip.y1 = std::min(clip.y1, y1);
                if (clip.y0 >= clip.y1) continue;
                RasterTriangles(j.target, clip, j.verts, j.indices + b.first, b.count, b.tex ? &tex : nullptr, j.rounds);
            }
        }, &job);
    } else if (renderer_) {
        // Must come before the loop below, as it adds vertices, which can move their storage, and
        // rewrites the range of each batch.
        ExpandRounds();  // SDL draws vertices only
        if (pendingClear_) {
            SDL_RenderSetClipRect(renderer_, nullptr);
            SDL_SetRenderDrawColor(renderer_, (clearColor_ >> 16) & 255, (clearColor_ >> 8) & 255, clearColor_ & 255,
                                   clearColor_ >> 24);
            SDL_RenderClear(renderer_);
        }
        bool first = true, clipped = false;
        RasterClip clip;
        for (const Batch& b : batches_) {
            SDL_Texture* tex = nullptr;
            if (b.tex && !(tex = Upload(*b.tex))) continue;
            // The clip is sent to SDL only when it differs from the previous batch's; first forces
            // it once, since the renderer may still hold a clip from before.
            if (first || b.clipped != clipped || (b.clipped && std::memcmp(&b.clip, &clip, sizeof clip) != 0)) {
                SDL_Rect r{b.clip.x0, b.clip.y0, b.clip.x1 - b.clip.x0, b.clip.y1 - b.clip.y0};
                // SDL reads an empty rect as "no clipping": clip to a pixel outside the target instead.
                if (r.w <= 0 || r.h <= 0) r = SDL_Rect{-2, -2, 1, 1};
                SDL_RenderSetClipRect(renderer_, b.clipped ? &r : nullptr);
                first = false;
                clipped = b.clipped;
                clip = b.clip;
            }
            static_assert(sizeof(DrawVertex) == sizeof(SDL_Vertex));
            SDL_RenderGeometry(renderer_, tex, reinterpret_cast<const SDL_Vertex*>(verts_.data()),
                               vertCount_, indices_.data() + b.first, b.count);
        }
        SDL_RenderFlush(renderer_);
    }
    // The queue starts again at zero, but the vectors keep their size, so the next frame reuses
    // the memory.
    pendingClear_ = false;
    vertCount_ = indexCount_ = roundCount_ = roundTriangles_ = 0;
    batches_.clear();
}

// Nothing is painted yet: the colour is kept and Flush applies it before the batches. The clip
// stack is left alone, so clips pushed earlier still hold for what follows.
void SdlPainter::Clear(const Color& c) {
    if ((streamFrames_ || window_) && !surface_) EnsureFrame();  // follows the window's size
    sizeW_ = width();
    sizeH_ = height();
    // Everything queued is covered: drop it.
    SDL_Color k = ToSdl(c);
    vertCount_ = indexCount_ = roundCount_ = roundTriangles_ = 0;
    batches_.clear();
    // The colour is packed as 0xAARRGGBB to match the target's pixels; opaque black becomes
    // 0xFF000000.
    pendingClear_ = true;
    clearColor_ = (static_cast<uint32_t>(k.a) << 24) | (static_cast<uint32_t>(k.r) << 16) |
                  (static_cast<uint32_t>(k.g) << 8) | k.b;
}

void SdlPainter::FillRect(const Rect& r, const Color& c) {
    if (r.width <= 0 || r.height <= 0 || c.a <= 0) return;
    Vector2 q[4] = {{r.x, r.y}, {r.x + r.width, r.y}, {r.x + r.width, r.y + r.height}, {r.x, r.y + r.height}};
    // Drawn without the soft rim, so rectangles that share an edge meet without a faint line
    // between them.
    FillConvex(q, 4, c, false);
}

void SdlPainter::FillQuad(const Vector2 corners[4], const Color& c) { FillConvex(corners, 4, c, true); }

void SdlPainter::FillPolygon(const Vector2* points, int count, const Color& c) {
    if (count >= 3) FillConvex(points, count, c, true);
}

void SdlPainter::FillTriangles(const Vector2* points, int count, const Color& c) {
    if (count < 3 || c.a <= 0) return;
    const SDL_Color k = ToSdl(c);
    // Left-over points that do not make a full triangle are dropped: 8 points draw 2 triangles.
    count -= count % 3;
    const int firstIndex = indexCount_;
    int base = 0;
    DrawVertex* v = AddVertices(count, base);
    int* idx = AddIndices(count);
    for (int i = 0; i < count; ++i) {
        v[i] = V(points[i], k);
        idx[i] = base + i;
    }
    Commit(nullptr, firstIndex);
}

// The points must form a convex outline, as the fan from the first point would spill outside a
// hollow one. Either winding works.
void SdlPainter::FillConvex(const Vector2* pts, int n, const Color& c, bool feather) {
    if (n < 3 || c.a <= 0) return;
    const SDL_Color k = ToSdl(c);
    const int firstIndex = indexCount_;
    int base = 0;
    if (!feather) {
        DrawVertex* v = AddVertices(n, base);
        for (int i = 0; i < n; ++i) v[i] = V(pts[i], k);
        AddPattern(IndexPattern(Pattern::Fan, n), base);
        Commit(nullptr, firstIndex);
        return;
    }
    RimOffsets(pts, n, scratch_);
    // The rim fades to the same colour with zero alpha; fading to transparent black would darken
    // the edge on the way.
    SDL_Color clear = k;
    clear.a = 0;
    // Inner polygon pulled in half a pixel, rim from there to half a pixel outside.
    DrawVertex* v = AddVertices(2 * n, base);
    // Half the offset inwards and half outwards makes the fade one pixel wide, centred on the true
    // edge. Solid points come first and rim points n places later, the layout the Feathered
    // pattern expects.
    for (int i = 0; i < n; ++i) {
        const Vector2 o = scratch_[static_cast<size_t>(i)] * 0.5f;
        v[i] = V(pts[i] - o, k);
        v[n + i] = V(pts[i] + o, clear);
    }
    AddPattern(IndexPattern(Pattern::Feathered, n), base);
    Commit(nullptr, firstIndex);
}

// Queues the circle as one compact record instead of its vertices. The rasteriser takes the record
// as it is; for SDL's renderer, ExpandRounds turns it into triangles in Flush.
void SdlPainter::FillCircle(const Vector2& center, float radius, const Color& c) {
    if (radius <= 0 || c.a <= 0) return;
    // Circles wholly off the screen are left out, with a pixel to spare for the soft rim: at x -12
    // with radius 10 the right edge is at -2, so nothing is queued.
    if (center.x + radius < -1 || center.y + radius < -1 || center.x - radius > sizeW_ + 1 ||
        center.y - radius > sizeH_ + 1)
        return;
    const int n = SegmentsFor(radius);
    // The rim of a regular polygon: half a pixel across each edge.
    const float half = HalfRim(n);
    const float rIn = std::max(0.0f, radius - half), rOut = radius + half;
    const SDL_Color k = ToSdl(c);
    const IndexSpan pattern = IndexPattern(Pattern::Feathered, n);
    const int firstIndex = indexCount_;
    if (roundCount_ == static_cast<int>(rounds_.size())) rounds_.resize(std::max<size_t>(1024, rounds_.size() * 2));
    rounds_[static_cast<size_t>(roundCount_)] = {center.x, center.y, rIn, rOut, k.r, k.g, k.b, k.a, n,
                                                  UnitCircle(n).data(), pattern.data, pattern.count};
    // A placeholder triangle keeps the circle's place in the drawing order and the index count a
    // multiple of three. Its first index is negative and carries the record's number; the other
    // two are filler.
    int* idx = AddIndices(3);
    idx[0] = RoundIndex(roundCount_++);
    idx[1] = idx[2] = 0;
    // The placeholder already counts as one. A 16-point circle has 14 triangles inside and 32 in
    // the rim, 46 in all, so 45 are added.
    roundTriangles_ += pattern.count / 3 - 1;
    Commit(nullptr, firstIndex);
}

// Rewrites the index list with real triangles in place of circle placeholders, in the same order.
// Ordinary triangles are copied unchanged.
void SdlPainter::ExpandRounds() {
    if (roundCount_ == 0) return;
    expanded_.clear();
    for (Batch& b : batches_) {
        const int first = static_cast<int>(expanded_.size());
        for (int i = b.first; i + 2 < b.first + b.count; i += 3) {
            if (indices_[static_cast<size_t>(i)] >= 0) {
                expanded_.insert(expanded_.end(), indices_.begin() + i, indices_.begin() + i + 3);
                continue;
            }
            const RoundShape& r = rounds_[static_cast<size_t>(RoundOf(indices_[static_cast<size_t>(i)]))];
            int base = 0;
            // Outline and rim need n vertices each. The call also sets base, which shifts the
            // pattern below to these vertices. The storage of vertices may move, but r refers to
            // rounds_, which does not change here.
            ExpandRound(r, AddVertices(2 * r.n, base));
            for (int k = 0; k < r.patternCount; ++k) expanded_.push_back(r.pattern[k] + base);
        }
        // The batch now refers to the new list, which becomes indices_ only after the loop; until
        // then b.first of the batches still to come refers to the old one.
        b.first = first;
        b.count = static_cast<int>(expanded_.size()) - first;
    }
    // Swapping keeps both buffers allocated, so the next expansion can reuse them.
    indices_.swap(expanded_);
    indexCount_ = static_cast<int>(indices_.size());
    roundCount_ = 0;
}

void SdlPainter::FillRing(const Vector2& center, float innerRadius, float outerRadius, const Color& c) {
    FillSector(center, innerRadius, outerRadius, 0.0f, 360.0f, c);
}

// Builds the shape from columns of four vertices along the arc, joined by the sector patterns. A
// negative sweep runs the other way, and one beyond a full turn is cut to 360 degrees. Only the
// curved edges get a soft rim; the straight ends stay hard.
void SdlPainter::FillSector(const Vector2& center, float innerRadius, float outerRadius, float startDeg,
                            float sweepDeg, const Color& c) {
    if (outerRadius <= 0 || c.a <= 0 || sweepDeg == 0) return;
    innerRadius = std::clamp(innerRadius, 0.0f, outerRadius);
    sweepDeg = std::clamp(sweepDeg, -360.0f, 360.0f);
    int n = SegmentsFor(outerRadius, sweepDeg);
    SDL_Color k = ToSdl(c);
    SDL_Color clear = k;
    clear.a = 0;
    // Rings of vertices at radii: [inner rim outside, inner edge, outer edge, outer rim outside].
    const float rIn = innerRadius, rOut = outerRadius;
    const bool hole = rIn > 0.5f;
    float radii[4] = {std::max(0.0f, rIn - 0.5f), rIn + 0.5f, rOut - 0.5f, rOut + 0.5f};
    // In a ring thinner than a pixel the two solid edges would cross. From 10 to 10.4 they would
    // be 10.5 and 9.9, so both become 10.2 and the ring fades out to 9.5 and 10.9 on either side.
    if (radii[2] < radii[1]) radii[1] = radii[2] = (rIn + rOut) * 0.5f;
    SDL_Color cols[4] = {clear, k, k, clear};
    if (!hole) {
        // With an inner radius of half a pixel or less the shape is filled to its centre: both
        // inner rings collapse there, in full colour.
        radii[0] = radii[1] = 0;
        cols[0] = k;
    }
    const int rings = 4;
    const int firstIndex = indexCount_;
    int base = 0;
    DrawVertex* v = AddVertices((n + 1) * rings, base);
    // One column more than steps: the last closes the arc. In a full turn it lies on the first
    // instead of sharing its vertices.
    for (int i = 0; i <= n; ++i) {
        float a = (startDeg + sweepDeg * i / n) * Mathf::Deg2Rad;
        float ca = std::cos(a), sa = std::sin(a);
        for (int r = 0; r < rings; ++r) v[i * rings + r] = V({center.x + ca * radii[r], center.y + sa * radii[r]}, cols[r]);
    }
    AddPattern(IndexPattern(hole ? Pattern::SectorHole : Pattern::SectorSolid, n), base);
    Commit(nullptr, firstIndex);
}

void SdlPainter::DrawLine(const Vector2& a, const Vector2& b, float thickness, const Color& c) {
    Vector2 d = b - a;
    float len = std::sqrt(d.x * d.x + d.y * d.y);
    // A line this short has no usable direction, and dividing by its length would blow up, so it
    // draws nothing.
    if (len < 1e-4f || thickness <= 0) return;
    // Half the thickness to each side: from (0,0) to (10,0) with thickness 4 this is (0,2), and
    // the quad spans y from -2 to 2. The ends are not extended.
    Vector2 n{-d.y / len * thickness * 0.5f, d.x / len * thickness * 0.5f};
    Vector2 q[4] = {a + n, b + n, b - n, a - n};
    FillConvex(q, 4, c, true);
}

void SdlPainter::DrawTexture(const Texture& tex, const Rect& src, const Vector2 dst[4], const Color& tint) {
    auto* st = dynamic_cast<const SdlTexture*>(&tex);
    // Textures that are not SdlTextures are skipped, as are those without pixels, which also keeps
    // the divisions below away from zero.
    if (!st || tint.a <= 0 || st->width() <= 0 || st->height() <= 0 || !st->surface()) return;
    float w = static_cast<float>(st->width()), h = static_cast<float>(st->height());
    // The source is given in pixels and becomes a fraction of the texture: x 64 in a texture 256
    // wide gives u 0.25.
    float u0 = src.x / w, v0 = src.y / h, u1 = (src.x + src.width) / w, v1 = (src.y + src.height) / h;
    const int firstIndex = indexCount_;
    AddQuad(dst, V({0, 0}, ToSdl(tint)), u0, v0, u1, v1);
    Commit(st, firstIndex);
}

// A nested clip can only shrink the visible area: inside 0 to 100, a push of 50 to 150 leaves 50
// to 100. Clips that do not overlap give one of zero size, which stays on the stack and hides what
// is drawn under it.
void SdlPainter::PushClip(const Rect& r) {
    Rect c = r;
    if (!clips_.empty()) {
        const Rect& o = clips_.back();
        float x0 = std::max(o.x, r.x), y0 = std::max(o.y, r.y);
        float x1 = std::min(o.xMax(), r.xMax()), y1 = std::min(o.yMax(), r.yMax());
        c = Rect{x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
    }
    clips_.push_back(c);
    ApplyClip();
}

void SdlPainter::PopClip() {
    // A pop on an empty stack is ignored. After the last pop drawing is no longer clipped.
    if (!clips_.empty()) clips_.pop_back();
    ApplyClip();
}

void SdlPainter::ApplyClip() {
    clipped_ = !clips_.empty();
    if (!clipped_) return;
    const Rect& c = clips_.back();
    // Rounded outwards so that partly covered pixels stay visible: 10.4 to 20.2 becomes 10 to 21,
    // with the end not included.
    int x0 = static_cast<int>(std::floor(c.x)), y0 = static_cast<int>(std::floor(c.y));
    int x1 = static_cast<int>(std::ceil(c.xMax())), y1 = static_cast<int>(std::ceil(c.yMax()));
    // Either side being empty makes both empty, so the clip reads as nothing visible while
    // clipped_ stays true.
    if (x1 <= x0 || y1 <= y0) x1 = x0, y1 = y0;
    clip_ = {x0, y0, x1, y1};
}

TextureRef SdlPainter::CreateTexture(const PixelBuffer& pixels) {
    SDL_Surface* s = SurfaceFromPixels(pixels);
    if (!s) return nullptr;
    return std::make_shared<SdlTexture>(s);
}

TextureRef SdlPainter::LoadTexture(const std::string& pngPath) {
    SDL_Surface* s = IMG_Load(pngPath.c_str());
    if (!s) return nullptr;
    // Files load in various pixel formats, but the rasteriser reads textures as 32-bit ARGB words.
    // The loaded surface is freed whether or not the conversion works.
    SDL_Surface* conv = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(s);
    if (!conv) return nullptr;
    return std::make_shared<SdlTexture>(conv);
}

TextureRef SdlPainter::RenderText(std::string_view utf8, const TextStyle& style) { return Fonts::Cached(utf8, style); }

Vector2 SdlPainter::MeasureText(std::string_view utf8, const TextStyle& style) { return Fonts::Measure(utf8, style); }

void SdlPainter::DrawText(std::string_view utf8, const TextStyle& style, const Vector2& origin, const Vector2& xAxis,
                          const Vector2& yAxis, const Color& tint) {
    if (tint.a <= 0) return;
    // Laid out first: a glyph new to the atlas may start a page.
    const GlyphText* text = Fonts::Glyphs(utf8, style);
    if (!text || text->glyphs.empty()) return;
    const DrawVertex colour = V({0, 0}, ToSdl(tint));
    const SdlTexture* page = nullptr;
    // Read after the layout on purpose: if that released a texture still queued, ForgetTexture
    // would flush and set indexCount_ back to zero.
    int firstIndex = indexCount_;
    for (const TextGlyph& g : text->glyphs) {
        // A batch has one texture, so the glyphs so far are committed when the page changes. The
        // first glyph passes here with no page yet and has nothing to commit; the last page is
        // committed after the loop.
        if (g.page != page) {
            if (page) Commit(page, firstIndex);
            page = g.page;
            firstIndex = indexCount_;
        }
        const float iu = 1.0f / static_cast<float>(page->width()), iv = 1.0f / static_cast<float>(page->height());
        const float u0 = g.src.x * iu, v0 = g.src.y * iv, u1 = g.src.xMax() * iu, v1 = g.src.yMax() * iv;
        // Glyph boxes are laid out along the two axes the caller gives, so the same layout can be
        // drawn scaled, turned or slanted.
        const Vector2 p0 = origin + xAxis * g.dst.x + yAxis * g.dst.y;
        const Vector2 du = xAxis * g.dst.width, dv = yAxis * g.dst.height;
        const Vector2 corners[4] = {p0, p0 + du, p0 + du + dv, p0 + dv};
        AddQuad(corners, colour, u0, v0, u1, v1);
    }
    Commit(page, firstIndex);
}

Vector2 SdlPainter::TextRasterSize(std::string_view utf8, const TextStyle& style) {
    const GlyphText* text = Fonts::Glyphs(utf8, style);
    if (!text) return {0, 0};
    return {static_cast<float>(text->width), static_cast<float>(text->height)};
}

bool SdlPainter::ReadPixels(PixelBuffer& out) {
    int w = width(), h = height();
    if (w <= 0 || h <= 0) return false;
    // Queued shapes are not in any pixels yet, so they are drawn before reading.
    Flush();
    if (surface_) return PixelsFromSurface(surface_, out);
    if (frame_) return PixelsFromSurface(frame_, out);
    if (window_) {
        const RasterImage t = Target();
        if (!t.pixels) return false;
        // Wraps the window's pixels without copying them, with the pitch turned back into bytes.
        // Freeing this view leaves the window's own memory in place.
        SDL_Surface* view = SDL_CreateRGBSurfaceWithFormatFrom(t.pixels, t.width, t.height, 32, t.pitch * 4,
                                                              windowSurface_->format->format);
        const bool ok = PixelsFromSurface(view, out);
        if (view) SDL_FreeSurface(view);
        return ok;
    }
    out.width = w;
    out.height = h;
    out.rgba.assign(static_cast<size_t>(w) * h * 4, 0);
    return SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, out.rgba.data(), w * 4) == 0;
}

}  // namespace engine
