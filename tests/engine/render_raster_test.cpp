// The headless painter's rasteriser: meshes without seams or double-covered edges, clipping, and
// textures drawn pixel for pixel at their own size.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/render/SdlPainter.h"
#include "engine/render/SoftRaster.h"

using namespace engine;

namespace {

struct Target {
    std::vector<uint32_t> px;
    RasterImage image;
    explicit Target(int w, int h) : px(static_cast<size_t>(w) * h, 0xFF000000u), image{px.data(), w, h, w} {}
    uint32_t At(int x, int y) const { return px[static_cast<size_t>(y) * image.width + x]; }
};

DrawVertex Vtx(float x, float y, uint8_t a = 255, float u = 0, float v = 0) { return {x, y, 255, 255, 255, a, u, v}; }

}  // namespace

TEST(SoftRasterTest, MeshesCoverEachPixelOnceWithoutSeams) {
    // Half-transparent white meshes over black: a pixel covered twice would come out brighter, a
    // seam black. Corners off the pixel grid, a quad whose diagonal runs through pixel centres,
    // and a fan of thin slices around one centre.
    struct Case {
        const char* name;
        std::vector<DrawVertex> verts;
        std::vector<int> idx;
    };
    std::vector<Case> cases;
    cases.push_back({"quad", {Vtx(2.3f, 1.7f, 128), Vtx(13.6f, 2.2f, 128), Vtx(12.9f, 14.4f, 128), Vtx(1.1f, 13.8f, 128)},
                     {0, 1, 2, 0, 2, 3}});
    cases.push_back({"on pixel centres",
                     {Vtx(2.5f, 2.5f, 128), Vtx(12.5f, 2.5f, 128), Vtx(12.5f, 12.5f, 128), Vtx(2.5f, 12.5f, 128)},
                     {0, 1, 2, 0, 2, 3}});
    Case fan{"fan", {Vtx(8.5f, 8.5f, 128)}, {}};
    const int n = 37;
    for (int i = 0; i < n; ++i) {
        const float a = 6.2831853f * i / n;
        fan.verts.push_back(Vtx(8.5f + 6 * std::cos(a), 8.5f + 6 * std::sin(a), 128));
        fan.idx.insert(fan.idx.end(), {0, 1 + i, 1 + (i + 1) % n});
    }
    cases.push_back(fan);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Target t(16, 16);
        RasterTriangles(t.image, {0, 0, 16, 16}, c.verts.data(), c.idx.data(), static_cast<int>(c.idx.size()), nullptr);
        int covered = 0;
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) {
                const uint32_t g = (t.At(x, y) >> 8) & 255;
                EXPECT_TRUE(g == 0 || g == 128) << "pixel " << x << "," << y << " is " << g;
                covered += g == 128;
            }
        EXPECT_GE(covered, 100);
    }
}

TEST(SoftRasterTest, ClipsAndDrawsTexturesPixelForPixel) {
    // A 4 x 2 texture drawn at its own size with a red tint, half of it clipped away.
    std::vector<uint32_t> texels = {0xFFFFFFFFu, 0xFF808080u, 0x80FFFFFFu, 0xFF00FF00u,
                                    0xFF0000FFu, 0x00FFFFFFu, 0xFFFFFFFFu, 0xFF404040u};
    RasterImage tex{texels.data(), 4, 2, 4};
    std::vector<DrawVertex> v = {{3, 5, 255, 0, 0, 255, 0, 0}, {7, 5, 255, 0, 0, 255, 1, 0},
                                 {7, 7, 255, 0, 0, 255, 1, 1}, {3, 7, 255, 0, 0, 255, 0, 1}};
    std::vector<int> idx = {0, 1, 2, 0, 2, 3};
    Target t(10, 10);
    RasterTriangles(t.image, {0, 0, 5, 10}, v.data(), idx.data(), 6, &tex);
    EXPECT_EQ(t.At(3, 5), 0xFFFF0000u);  // white texel, red tint
    EXPECT_EQ(t.At(4, 5), 0xFF800000u);
    EXPECT_EQ(t.At(3, 6), 0xFF000000u);  // blue texel: nothing red in it
    EXPECT_EQ(t.At(4, 6), 0xFF000000u);  // transparent texel
    EXPECT_EQ(t.At(5, 5), 0xFF000000u);  // clipped
    EXPECT_EQ(t.At(6, 6), 0xFF000000u);
    EXPECT_EQ(t.At(2, 5), 0xFF000000u);  // outside the quad
    EXPECT_EQ(t.At(3, 7), 0xFF000000u);
}

// Rows are shared out among threads in bands; shapes across band edges, blended over each other,
// come out the same to the pixel on one thread as on all of them.
TEST(SoftRasterTest, ThePictureIsTheSameAtAnyThreadCount) {
    auto painter = SdlPainter::CreateSoftware(300, 700);
    ASSERT_NE(painter, nullptr);
    PixelBuffer label;
    label.width = 40;
    label.height = 12;
    label.rgba.resize(static_cast<size_t>(label.width) * label.height * 4);
    for (size_t i = 0; i < label.rgba.size(); ++i) label.rgba[i] = static_cast<uint8_t>((i * 53) & 255);
    const TextureRef tex = painter->CreateTexture(label);
    ASSERT_NE(tex, nullptr);
    auto draw = [&](int threads) {
        SetRasterThreads(threads);
        painter->Clear(Color(0.2f, 0.5f, 0.3f, 1));
        for (int i = 0; i < 60; ++i) {
            const Vector2 at{static_cast<float>((i * 97) % 300), static_cast<float>((i * 173) % 700) + 0.37f * i};
            painter->FillCircle(at, 4.0f + static_cast<float>(i % 9) * 5.3f, Color(0.1f * (i % 10), 0.8f, 0.4f, i % 3 ? 1.0f : 0.6f));
        }
        painter->FillRing({150, 350}, 60, 80, Color(1, 1, 1, 0.5f));
        painter->DrawLine({-10, 20}, {310, 690}, 7, Color(0.9f, 0.2f, 0.1f, 0.8f));
        painter->DrawTexture(*tex, Rect{130, 170, 80, 24}, Color(1, 1, 0.5f, 1));
        PixelBuffer out;
        EXPECT_TRUE(painter->ReadPixels(out));
        return out.rgba;
    };
    const std::vector<uint8_t> one = draw(1);
    const std::vector<uint8_t> all = draw(0);
    EXPECT_GE(RasterThreads(), 1);
    ASSERT_EQ(one.size(), all.size());
    EXPECT_TRUE(one == all);
}

// A disc kept as one record comes out as its triangles do: on the whole target, in bands that cut
// it, and in bands that miss it by less than its rim; in a stream of triangles it keeps its place.
TEST(SoftRasterTest, ADiscKeptAsARecordDrawsWhatItsTrianglesDraw) {
    auto feathered = [](int n) {
        std::vector<int> t;
        for (int i = 1; i + 1 < n; ++i) t.insert(t.end(), {0, i, i + 1});
        for (int i = 0; i < n; ++i) {
            const int j = (i + 1) % n;
            t.insert(t.end(), {i, j, n + j, i, n + j, n + i});
        }
        return t;
    };
    struct Case {
        float cx, cy, rIn, rOut;
        int n;
        uint8_t a;
    };
    const Case cases[] = {{20.3f, 21.7f, 9.6f, 10.6f, 21, 255},
                          {5.0f, 40.2f, 30.0f, 31.0f, 40, 160},  // mostly off the left edge
                          {60.5f, 2.5f, 3.0f, 4.0f, 16, 255},
                          {31.0f, 31.0f, 0.0f, 1.0f, 16, 200}};  // all rim
    for (const Case& c : cases) {
        const std::vector<int> pattern = feathered(c.n);
        const RoundShape disc{c.cx, c.cy, c.rIn, c.rOut, 200, 120, 40, c.a, c.n, UnitCircle(c.n).data(),
                              pattern.data(), static_cast<int>(pattern.size())};
        std::vector<DrawVertex> v(static_cast<size_t>(2 * c.n));
        ExpandRound(disc, v.data());
        const int top = static_cast<int>(std::floor(c.cy - c.rOut)), bottom = static_cast<int>(std::ceil(c.cy + c.rOut));
        const RasterClip clips[] = {{0, 0, 64, 64},
                                    {0, static_cast<int>(c.cy), 64, static_cast<int>(c.cy) + 3},
                                    {0, std::max(0, top - 1), 64, std::max(1, top + 1)},  // the top rim's row
                                    {0, bottom - 1, 64, 64},                              // the bottom rim's row
                                    {0, 0, 64, std::max(1, top)},                         // wholly above
                                    {static_cast<int>(c.cx), 0, 64, 64}};
        for (const RasterClip& clip : clips) {
            SCOPED_TRACE(testing::Message() << "disc at " << c.cx << "," << c.cy << " clip rows " << clip.y0 << "-" << clip.y1);
            Target fromRecord(64, 64), fromTriangles(64, 64);
            const int marker[3] = {RoundIndex(0), 0, 0};
            RasterTriangles(fromRecord.image, clip, nullptr, marker, 3, nullptr, &disc);
            RasterTriangles(fromTriangles.image, clip, v.data(), pattern.data(), static_cast<int>(pattern.size()), nullptr);
            EXPECT_TRUE(fromRecord.px == fromTriangles.px);
        }
    }
    // Between two triangles: drawn over the first, under the second.
    const std::vector<int> pattern = feathered(24);
    const RoundShape disc{16, 16, 9.5f, 10.5f, 0, 0, 255, 255, 24, UnitCircle(24).data(), pattern.data(),
                          static_cast<int>(pattern.size())};
    std::vector<DrawVertex> verts = {{0, 0, 255, 0, 0, 255, 0, 0}, {32, 0, 255, 0, 0, 255, 0, 0}, {0, 32, 255, 0, 0, 255, 0, 0},
                                     {16, 16, 0, 255, 0, 255, 0, 0}, {32, 16, 0, 255, 0, 255, 0, 0}, {16, 32, 0, 255, 0, 255, 0, 0}};
    const std::vector<int> stream = {0, 1, 2, RoundIndex(0), 0, 0, 3, 4, 5};
    Target t(32, 32);
    RasterTriangles(t.image, {0, 0, 32, 32}, verts.data(), stream.data(), static_cast<int>(stream.size()), nullptr, &disc);
    EXPECT_EQ(t.At(10, 10), 0xFF0000FFu);  // the disc over the red triangle
    EXPECT_EQ(t.At(2, 2), 0xFFFF0000u);    // red outside the disc
    EXPECT_EQ(t.At(18, 18), 0xFF00FF00u);  // the green triangle over the disc
}
