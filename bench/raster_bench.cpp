// The software rasteriser alone, over a fixed crowded frame at 900 x 1600 built through the
// headless painter as the game builds its frames: a clear, ten outlined snakes of 40 segments,
// 600 feed discs, rings, lines and 80 textured quads (labels), and the UI's rectangles. Only the
// Flush that rasterises the queued geometry is timed.
//   RasterFrame/threads:1   on the calling thread alone
//   RasterFrame/threads:0   on every raster thread there is (threads counter)
#include <benchmark/benchmark.h>

#include <random>

#include "engine/render/SdlPainter.h"
#include "engine/render/SoftRaster.h"

namespace {

using namespace engine;

void Queue(SdlPainter& p, const TextureRef& label) {
    std::mt19937 rng(7);
    auto uni = [&](float a, float b) { return std::uniform_real_distribution<float>(a, b)(rng); };
    p.Clear(Color(0.45f, 0.62f, 0.36f, 1));
    for (int i = 0; i < 600; ++i)
        p.FillCircle({uni(-20, 920), uni(-20, 1620)}, uni(5, 11), Color(uni(0.3f, 1), uni(0.3f, 1), uni(0.3f, 1), 1));
    for (int s = 0; s < 10; ++s) {
        Vector2 at{uni(100, 800), uni(200, 1400)};
        const float r = uni(16, 42);
        const Color body(uni(0.2f, 1), uni(0.2f, 1), uni(0.2f, 1), 1), rim(0.1f, 0.1f, 0.1f, 1);
        for (int k = 0; k < 40; ++k) {
            at = {at.x + uni(-0.6f, 0.6f) * r, at.y + uni(-0.6f, 0.6f) * r};
            p.FillCircle(at, r + 3, rim);
            p.FillCircle(at, r, body);
        }
        p.FillRing(at, r * 1.6f, r * 1.8f, Color(1, 1, 1, 0.5f));
        p.DrawLine(at, {at.x + 80, at.y - 40}, 4, Color(1, 0.9f, 0.2f, 0.8f));
    }
    for (int i = 0; i < 80; ++i) {
        const float x = uni(0, 860), y = uni(0, 1580);
        p.DrawTexture(*label, Rect{x, y, 120, 32}, Color(1, 1, 1, 1));
    }
    for (int i = 0; i < 10; ++i) p.FillRect(Rect{20.0f + 86 * i, 1450, 76, 120}, Color(0.4f, 0.2f, 0.7f, 0.9f));
    p.FillRect(Rect{0, 0, 900, 90}, Color(0, 0, 0, 0.35f));
}

void RasterFrame(benchmark::State& state) {
    std::string error;
    auto painter = SdlPainter::CreateSoftware(900, 1600, &error);
    if (!painter) {
        state.SkipWithError(error.c_str());
        return;
    }
    PixelBuffer px;
    px.width = 120;
    px.height = 32;
    px.rgba.resize(static_cast<size_t>(px.width) * px.height * 4);
    for (size_t i = 0; i < px.rgba.size(); ++i) px.rgba[i] = static_cast<uint8_t>((i * 37) & 255);
    const TextureRef label = painter->CreateTexture(px);
    SetRasterThreads(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        Queue(*painter, label);
        state.ResumeTiming();
        painter->Flush();
    }
    state.counters["threads"] = RasterThreads();
    state.counters["triangles"] = painter->lastTriangles();
    SetRasterThreads(0);
}

}  // namespace

BENCHMARK(RasterFrame)->ArgName("threads")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->MinTime(2.0);

BENCHMARK_MAIN();
