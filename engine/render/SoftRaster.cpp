#include "engine/render/SoftRaster.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/math/Vector2.h"

namespace engine {

namespace {

// Vertex positions snap to 1/16 pixel; edge functions are exact in 64-bit integers, so two
// triangles sharing an edge agree on every pixel of it.
constexpr int kSubBits = 4;
constexpr int64_t kSub = 1 << kSubBits;
constexpr float kLimit = static_cast<float>(1 << 26);

// Rounds half away from zero, as lround does (exact: a float times 16 plus a half fits a double).
inline int64_t Fixed(float v) {
    const double f = static_cast<double>(std::clamp(v, -kLimit, kLimit) * kSub);
    if (!(f == f)) return 0;  // NaN
    return static_cast<int64_t>(f < 0 ? f - 0.5 : f + 0.5);
}

int64_t FloorDiv(int64_t a, int64_t b) {  // b > 0
    int64_t q = a / b;
    return (a % b != 0 && a < 0) ? q - 1 : q;
}
int64_t CeilDiv(int64_t a, int64_t b) { return -FloorDiv(-a, b); }

inline uint32_t Div255(uint32_t v) {  // v / 255, rounded, for v <= 255 * 255
    v += 128;
    return (v + (v >> 8)) >> 8;
}

inline void Blend(uint32_t& dst, uint32_t r, uint32_t g, uint32_t b, uint32_t a) {
    if (a == 0) return;
    if (a >= 255) {
        dst = 0xFF000000u | (r << 16) | (g << 8) | b;
        return;
    }
    const uint32_t d = dst, k = 255 - a;
    const uint32_t dr = (d >> 16) & 255, dg = (d >> 8) & 255, db = d & 255, da = d >> 24;
    dst = ((a + Div255(da * k)) << 24) | (Div255(r * a + dr * k) << 16) | (Div255(g * a + dg * k) << 8) |
          Div255(b * a + db * k);
}

inline uint32_t ToByte(float v) { return static_cast<uint32_t>(std::clamp(v, 0.0f, 255.0f) + 0.5f); }

// Bilinear sample of a clamped-edge texture at texture pixels (tx, ty) (texel centres at +0.5).
inline void Sample(const RasterImage& t, float tx, float ty, uint32_t out[4]) {
    tx -= 0.5f;
    ty -= 0.5f;
    const float fx0 = std::floor(tx), fy0 = std::floor(ty);
    const uint32_t wx = static_cast<uint32_t>((tx - fx0) * 256.0f), wy = static_cast<uint32_t>((ty - fy0) * 256.0f);
    const int x0 = std::clamp(static_cast<int>(fx0), 0, t.width - 1), x1 = std::clamp(static_cast<int>(fx0) + 1, 0, t.width - 1);
    const int y0 = std::clamp(static_cast<int>(fy0), 0, t.height - 1), y1 = std::clamp(static_cast<int>(fy0) + 1, 0, t.height - 1);
    const uint32_t* r0 = t.pixels + static_cast<std::ptrdiff_t>(y0) * t.pitch;
    const uint32_t* r1 = t.pixels + static_cast<std::ptrdiff_t>(y1) * t.pitch;
    const uint32_t p00 = r0[x0], p01 = r0[x1], p10 = r1[x0], p11 = r1[x1];
    if (wx == 0 && wy == 0) {
        out[0] = (p00 >> 16) & 255;
        out[1] = (p00 >> 8) & 255;
        out[2] = p00 & 255;
        out[3] = p00 >> 24;
        return;
    }
    const uint32_t w00 = (256 - wx) * (256 - wy), w01 = wx * (256 - wy), w10 = (256 - wx) * wy, w11 = wx * wy;
    for (int c = 0; c < 4; ++c) {
        const int shift = c == 3 ? 24 : 16 - 8 * c;
        const uint32_t v = ((p00 >> shift) & 255) * w00 + ((p01 >> shift) & 255) * w01 + ((p10 >> shift) & 255) * w10 +
                           ((p11 >> shift) & 255) * w11;
        out[c] = (v + 32768) >> 16;
    }
}

struct Edge {
    int64_t e0;    // at the first pixel centre of the bounding box
    int64_t dx;    // per pixel to the right
    int64_t dy;    // per row down
    int64_t bias;  // 0 when pixels exactly on the edge belong to this triangle, else 1
};

Edge MakeEdge(int64_t ax, int64_t ay, int64_t bx, int64_t by, int64_t px, int64_t py) {
    Edge e;
    const int64_t ex = bx - ax, ey = by - ay;
    e.e0 = ex * (py - ay) - ey * (px - ax);
    e.dx = -ey * kSub;
    e.dy = ex * kSub;
    // Top-left rule: of the two triangles on an edge, exactly one takes the pixels on it.
    const bool owns = -ey > 0 || (ey == 0 && ex > 0);
    e.bias = owns ? 0 : 1;
    return e;
}

void Triangle(const RasterImage& dst, const RasterClip& clip, const DrawVertex& v0, const DrawVertex& v1in,
              const DrawVertex& v2in, const RasterImage* tex) {
    // Each band of rows sees every triangle: most lie wholly above or below it.
    const float fy0 = std::min({v0.y, v1in.y, v2in.y}), fy1 = std::max({v0.y, v1in.y, v2in.y});
    if (fy1 < static_cast<float>(clip.y0) - 1.0f || fy0 > static_cast<float>(clip.y1) + 1.0f) return;
    const DrawVertex* p1 = &v1in;
    const DrawVertex* p2 = &v2in;
    int64_t x0 = Fixed(v0.x), y0 = Fixed(v0.y), x1 = Fixed(p1->x), y1 = Fixed(p1->y), x2 = Fixed(p2->x),
            y2 = Fixed(p2->y);
    int64_t area = (x1 - x0) * (y2 - y0) - (y1 - y0) * (x2 - x0);
    if (area == 0) return;
    if (area < 0) {
        std::swap(p1, p2);
        std::swap(x1, x2);
        std::swap(y1, y2);
        area = -area;
    }
    const DrawVertex& a = v0;
    const DrawVertex& b = *p1;
    const DrawVertex& c = *p2;
    // Pixels whose centres may be inside, within the clip.
    const int64_t minX = std::min({x0, x1, x2}), maxX = std::max({x0, x1, x2});
    const int64_t minY = std::min({y0, y1, y2}), maxY = std::max({y0, y1, y2});
    const int bx0 = static_cast<int>(std::max<int64_t>(clip.x0, FloorDiv(minX - kSub / 2, kSub)));
    const int bx1 = static_cast<int>(std::min<int64_t>(clip.x1 - 1, CeilDiv(maxX - kSub / 2, kSub)));
    const int by0 = static_cast<int>(std::max<int64_t>(clip.y0, FloorDiv(minY - kSub / 2, kSub)));
    const int by1 = static_cast<int>(std::min<int64_t>(clip.y1 - 1, CeilDiv(maxY - kSub / 2, kSub)));
    if (bx0 > bx1 || by0 > by1) return;
    const int64_t cx = static_cast<int64_t>(bx0) * kSub + kSub / 2, cy = static_cast<int64_t>(by0) * kSub + kSub / 2;
    Edge e[3] = {MakeEdge(x1, y1, x2, y2, cx, cy),   // weight of a
                 MakeEdge(x2, y2, x0, y0, cx, cy),   // weight of b
                 MakeEdge(x0, y0, x1, y1, cx, cy)};  // weight of c

    const bool flat = a.r == b.r && a.r == c.r && a.g == b.g && a.g == c.g && a.b == b.b && a.b == c.b &&
                      a.a == b.a && a.a == c.a;
    const float inv = 1.0f / static_cast<float>(area);
    // Attributes as planes over the barycentric weights of b and c.
    const float dr1 = float(b.r) - a.r, dr2 = float(c.r) - a.r, dg1 = float(b.g) - a.g, dg2 = float(c.g) - a.g;
    const float db1 = float(b.b) - a.b, db2 = float(c.b) - a.b, da1 = float(b.a) - a.a, da2 = float(c.a) - a.a;
    const float tw = tex ? static_cast<float>(tex->width) : 0, th = tex ? static_cast<float>(tex->height) : 0;
    const float u0 = a.u * tw, vv0 = a.v * th, du1 = (b.u - a.u) * tw, du2 = (c.u - a.u) * tw;
    const float dv1 = (b.v - a.v) * th, dv2 = (c.v - a.v) * th;
    const float stepL1 = static_cast<float>(e[1].dx) * inv, stepL2 = static_cast<float>(e[2].dx) * inv;

    if (flat && !tex && a.a == 0) return;
    const uint32_t solid = 0xFF000000u | (uint32_t{a.r} << 16) | (uint32_t{a.g} << 8) | a.b;
    for (int y = by0; y <= by1; ++y) {
        const int64_t row = y - by0;
        int64_t kMin = 0, kMax = bx1 - bx0;
        bool empty = false;
        int64_t w[3];
        for (int i = 0; i < 3; ++i) {
            w[i] = e[i].e0 + e[i].dy * row;
            const int64_t need = e[i].bias - w[i];  // w + dx * k >= bias
            if (e[i].dx > 0) kMin = std::max(kMin, CeilDiv(need, e[i].dx));
            else if (e[i].dx < 0) kMax = std::min(kMax, FloorDiv(-need, -e[i].dx));
            else if (need > 0) empty = true;
        }
        if (empty || kMin > kMax) continue;
        uint32_t* out = dst.pixels + static_cast<std::ptrdiff_t>(y) * dst.pitch + bx0;
        if (flat && !tex) {
            if (a.a == 255) {
                std::fill(out + kMin, out + kMax + 1, solid);
                continue;
            }
            const uint32_t r = a.r, g = a.g, bl = a.b, al = a.a;
            for (int64_t k = kMin; k <= kMax; ++k) Blend(out[k], r, g, bl, al);
            continue;
        }
        float l1 = static_cast<float>(w[1] + e[1].dx * kMin) * inv, l2 = static_cast<float>(w[2] + e[2].dx * kMin) * inv;
        for (int64_t k = kMin; k <= kMax; ++k, l1 += stepL1, l2 += stepL2) {
            uint32_t r = a.r, g = a.g, bl = a.b, al = a.a;
            if (!flat) {
                r = ToByte(a.r + dr1 * l1 + dr2 * l2);
                g = ToByte(a.g + dg1 * l1 + dg2 * l2);
                bl = ToByte(a.b + db1 * l1 + db2 * l2);
                al = ToByte(a.a + da1 * l1 + da2 * l2);
            }
            if (tex) {
                uint32_t t[4];
                Sample(*tex, u0 + du1 * l1 + du2 * l2, vv0 + dv1 * l1 + dv2 * l2, t);
                r = Div255(t[0] * r);
                g = Div255(t[1] * g);
                bl = Div255(t[2] * bl);
                al = Div255(t[3] * al);
            }
            Blend(out[k], r, g, bl, al);
        }
    }
}

}  // namespace

void ExpandRound(const RoundShape& s, DrawVertex* v) {
    const DrawVertex inner{s.cx, s.cy, s.r, s.g, s.b, s.a, 0, 0};
    DrawVertex outer = inner;
    outer.a = 0;
    for (int i = 0; i < s.n; ++i) {
        const float ux = s.unit[i].x, uy = s.unit[i].y;
        v[i] = inner;
        v[i].x = s.cx + ux * s.rIn;
        v[i].y = s.cy + uy * s.rIn;
        v[s.n + i] = outer;
        v[s.n + i].x = s.cx + ux * s.rOut;
        v[s.n + i].y = s.cy + uy * s.rOut;
    }
}

void RasterTriangles(const RasterImage& target, const RasterClip& clipIn, const DrawVertex* verts, const int* indices,
                     int count, const RasterImage* texture, const RoundShape* rounds) {
    RasterClip clip{std::max(0, clipIn.x0), std::max(0, clipIn.y0), std::min(target.width, clipIn.x1),
                    std::min(target.height, clipIn.y1)};
    if (clip.x0 >= clip.x1 || clip.y0 >= clip.y1 || !target.pixels) return;
    if (texture && (!texture->pixels || texture->width <= 0 || texture->height <= 0)) return;
    for (int i = 0; i + 2 < count; i += 3) {
        if (indices[i] >= 0) {
            Triangle(target, clip, verts[indices[i]], verts[indices[i + 1]], verts[indices[i + 2]], texture);
            continue;
        }
        if (!rounds) continue;
        // A round shape: skipped whole when it misses the clip (its triangles would all be), else
        // made here, on the band's own thread.
        const RoundShape& s = rounds[RoundOf(indices[i])];
        const float reach = s.rOut + 2.0f;
        if (s.cy + reach < static_cast<float>(clip.y0) || s.cy - reach > static_cast<float>(clip.y1) ||
            s.cx + reach < static_cast<float>(clip.x0) || s.cx - reach > static_cast<float>(clip.x1))
            continue;
        DrawVertex v[2 * kMaxRoundPoints];
        if (s.n > kMaxRoundPoints) continue;
        ExpandRound(s, v);
        for (int k = 0; k + 2 < s.patternCount; k += 3)
            Triangle(target, clip, v[s.pattern[k]], v[s.pattern[k + 1]], v[s.pattern[k + 2]], texture);
    }
}

namespace {

// Workers that share out the bands of every job with the caller: each takes the next band not yet
// taken, so a thread the system puts aside for a while holds up little.
class BandPool {
public:
    static BandPool& Get() {
        static BandPool* pool = new BandPool();  // never joined: lives to the process's end
        return *pool;
    }
    int threads() const { return static_cast<int>(workers_.size()) + 1; }
    std::atomic<int> limit{0};  // threads to use; 0 for all

    void Run(int height, void (*fn)(void*, int, int), void* ctx) {
        const int want = limit.load(std::memory_order_relaxed);
        const int n = want > 0 ? std::min(want, threads()) : threads();
        // A few bands a thread: smaller bands share better, but each one looks at every triangle.
        const int bands = std::min(n * 2, std::max(1, height / 32));
        {
            std::lock_guard<std::mutex> lock(m_);
            fn_ = fn;
            ctx_ = ctx;
            height_ = height;
            bands_ = bands;
            next_.store(0, std::memory_order_relaxed);
            active_ = n - 1;
            pending_ = n - 1;
            ++generation_;
        }
        start_.notify_all();
        Drain(fn, ctx, height, bands);
        std::unique_lock<std::mutex> lock(m_);
        done_.wait(lock, [this] { return pending_ == 0; });
    }

private:
    BandPool() {
        const unsigned hw = std::thread::hardware_concurrency();
        const int extra = std::clamp(static_cast<int>(hw) - 1, 0, 7);
        for (int i = 0; i < extra; ++i) workers_.emplace_back([this, i] { Work(i); });
        for (auto& t : workers_) t.detach();
    }
    void Drain(void (*fn)(void*, int, int), void* ctx, int height, int bands) {
        for (int i; (i = next_.fetch_add(1, std::memory_order_relaxed)) < bands;) {
            const int y0 = height * i / bands, y1 = height * (i + 1) / bands;
            if (y1 > y0) fn(ctx, y0, y1);
        }
    }
    void Work(int index) {
        uint64_t seen = 0;
        for (;;) {
            std::unique_lock<std::mutex> lock(m_);
            start_.wait(lock, [&] { return generation_ != seen; });
            seen = generation_;
            if (index >= active_) continue;  // not wanted for this job
            auto fn = fn_;
            void* ctx = ctx_;
            const int height = height_, bands = bands_;
            lock.unlock();
            Drain(fn, ctx, height, bands);
            lock.lock();
            if (--pending_ == 0) done_.notify_one();
        }
    }

    std::vector<std::thread> workers_;
    std::mutex m_;
    std::condition_variable start_, done_;
    void (*fn_)(void*, int, int) = nullptr;
    void* ctx_ = nullptr;
    int height_ = 0, bands_ = 0, active_ = 0, pending_ = 0;
    std::atomic<int> next_{0};
    uint64_t generation_ = 0;
};

}  // namespace

void RasterInBands(int height, void (*fn)(void*, int, int), void* ctx) {
    // Small targets (tests, icons) are not worth waking threads for.
    BandPool& pool = BandPool::Get();
    const int limit = pool.limit.load(std::memory_order_relaxed);
    if (height < 128 || pool.threads() == 1 || limit == 1) {
        fn(ctx, 0, height);
        return;
    }
    pool.Run(height, fn, ctx);
}

int RasterThreads() {
    BandPool& pool = BandPool::Get();
    const int limit = pool.limit.load(std::memory_order_relaxed);
    return limit > 0 ? std::min(limit, pool.threads()) : pool.threads();
}

void SetRasterThreads(int n) { BandPool::Get().limit.store(std::max(0, n), std::memory_order_relaxed); }

void RasterClear(const RasterImage& target, uint32_t argb) {
    for (int y = 0; y < target.height; ++y) std::fill_n(target.pixels + static_cast<std::ptrdiff_t>(y) * target.pitch, target.width, argb);
}

}  // namespace engine
