/*
 * Resamples a picture by copying its RGBA bytes into a colour array, filling a second array of the
 * new size from it, and writing that back over the same buffer. ChangeScale checks its arguments,
 * sets up one Job on its own stack and passes it by reference to each band of rows. Bands share
 * the read-only source and count themselves off in the Job, so ChangeScale has to outlast its
 * threads. The picture itself is modified only once all bands are done.
 */
#include "toolkit/Util/TextureScaleUtil.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/core/Log.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"

namespace Korvane::Util {

namespace {

// One scaling: workers read `source` and write disjoint rows of `target`.
struct Job {
    const std::vector<engine::Color>* source = nullptr;
    std::vector<engine::Color>* target = nullptr;
    // Source pixels per target pixel on each axis; ChangeScale computes it differently for the two
    // sampling modes.
    engine::Vector2 ratio;
    int orgWidth = 0, orgHeight = 0, targetWidth = 0;
    bool bilinear = true;
    // Bands still running. It is a plain int, so once threads exist it is read and changed only
    // under `mutex`.
    int finishCount = 0;
    std::mutex mutex;
};

// Has to come after a band's last pixel write: taking the mutex here and in the waiting loop is
// what makes those pixels visible to the caller.
void FinishBand(Job& job) {
    std::lock_guard lock(job.mutex);
    --job.finishCount;
}

// Takes the nearest source pixel at or before each scaled position. Going from 4 columns to 2 the
// ratio is 2, so target columns 0 and 1 read source columns 0 and 2.
void PointScale(Job& job, int start, int end) {
    const auto& src = *job.source;
    auto& dst = *job.target;
    for (int y = start; y < end; ++y) {
        // The product is below orgHeight in exact arithmetic, but float rounding can lift it to
        // orgHeight; the min keeps the index in range.
        const int row = std::min(static_cast<int>(std::floor(y * job.ratio.y)), job.orgHeight - 1);
        const int w = job.targetWidth;
        for (int x = 0; x < w; ++x) {
            const int col = std::min(static_cast<int>(x * job.ratio.x), job.orgWidth - 1);
            dst[static_cast<size_t>(y * w + x)] = src[static_cast<size_t>(row * job.orgWidth + col)];
        }
    }
    FinishBand(job);
}

// Blends the four source pixels around each scaled position: first along x in the upper and lower
// rows, then along y between those two results.
void BilinearScale(Job& job, int start, int end) {
    const auto& src = *job.source;
    auto& dst = *job.target;
    const int sw = job.orgWidth, sh = job.orgHeight, w = job.targetWidth;
    auto at = [&](int row, int col) { return src[static_cast<size_t>(row * sw + col)]; };
    for (int y = start; y < end; ++y) {
        const float fyRaw = y * job.ratio.y;
        const int y0 = std::clamp(static_cast<int>(std::floor(fyRaw)), 0, sh - 1);
        const int y1 = std::min(y0 + 1, sh - 1);  // a one-row source blends its row with itself
        // The fraction is the distance past row y0. With 3 source rows and 4 target rows the ratio
        // is 0.5, so y = 3 gives 1.5: rows 1 and 2, blended half and half.
        const float fy = fyRaw - static_cast<float>(y0);
        for (int x = 0; x < w; ++x) {
            const float fxRaw = x * job.ratio.x;
            const int x0 = std::clamp(static_cast<int>(std::floor(fxRaw)), 0, sw - 1);
            const int x1 = std::min(x0 + 1, sw - 1);
            const float fx = fxRaw - static_cast<float>(x0);
            const engine::Color top = engine::Color::LerpUnclamped(at(y0, x0), at(y0, x1), fx);
            const engine::Color bottom = engine::Color::LerpUnclamped(at(y1, x0), at(y1, x1), fx);
            dst[static_cast<size_t>(y * w + x)] = engine::Color::LerpUnclamped(top, bottom, fy);
        }
    }
    FinishBand(job);
}

void RunBand(Job& job, int start, int end) {
    if (job.bilinear) BilinearScale(job, start, end);
    else PointScale(job, start, end);
}

// One scaling at a time: each one already spreads its bands over the worker threads.
std::mutex g_oneAtATime;

}  // namespace

bool TextureScaleUtil::ChangeScale(engine::PixelBuffer* texture, int width, int height, bool useBilinear) {
    // The buffer may be longer than width * height * 4, since only the leading pixels are read; a
    // shorter one is refused because the copy below would run past its end.
    if (!texture || texture->width <= 0 || texture->height <= 0 ||
        texture->rgba.size() < static_cast<size_t>(texture->width) * static_cast<size_t>(texture->height) * 4) {
        engine::Debug::LogError("[TextureScaleUtil.ChangeScale] 텍스쳐가 정상적이지 않습니다.");
        return false;
    }
    if (width <= 0) {
        engine::Debug::LogError(std::string("[TextureScaleUtil.ChangeScale] ") + "width" + " 가 정상적이지 않습니다.");
        return false;
    }
    if (height <= 0) {
        engine::Debug::LogError(std::string("[TextureScaleUtil.ChangeScale] ") + "height" + " 가 정상적이지 않습니다.");
        return false;
    }
    // Held until return, so a second call waits even when it scales a different picture.
    std::lock_guard once(g_oneAtATime);

    const int sw = texture->width, sh = texture->height;
    std::vector<engine::Color> source(static_cast<size_t>(sw) * static_cast<size_t>(sh));
    for (size_t i = 0; i < source.size(); ++i) {
        const uint8_t* p = &texture->rgba[i * 4];
        source[i] = engine::Color32(p[0], p[1], p[2], p[3]);
    }
    std::vector<engine::Color> target(static_cast<size_t>(width) * static_cast<size_t>(height));

    Job job;
    job.source = &source;
    job.target = &target;
    job.orgWidth = sw;
    job.orgHeight = sh;
    job.targetWidth = width;
    job.bilinear = useBilinear;
    // Bilinear spans sw - 1 because each sample also needs the next pixel: 5 columns to 8 gives
    // 0.5, so x = 7 lands at 3.5, between columns 3 and 4. Point sampling spans the full size.
    job.ratio = useBilinear ? engine::Vector2(static_cast<float>(sw - 1) / static_cast<float>(width),
                                              static_cast<float>(sh - 1) / static_cast<float>(height))
                            : engine::Vector2(static_cast<float>(sw) / static_cast<float>(width),
                                              static_cast<float>(sh) / static_cast<float>(height));

    // hardware_concurrency may return 0 when the count is unknown, hence the floor of 1.
    const int cores = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    // Capping at the height gives each worker at least one row and keeps `slice` above zero.
    const int workers = std::min(cores, height);
    const int slice = height / workers;
    if (workers > 1) {
        // Set before any thread starts; a later assignment could overwrite a decrement already
        // made. The caller's own band is included in the count.
        job.finishCount = workers;
        std::vector<std::thread> threads;
        threads.reserve(static_cast<size_t>(workers - 1));
        for (int i = 0; i < workers - 1; ++i)
            threads.emplace_back([&job, i, slice] { RunBand(job, slice * i, slice * (i + 1)); });
        // The last band runs to `height` and so picks up the division's remainder: 10 rows on 4
        // workers give slices of 2, and this band takes rows 6 to 9.
        RunBand(job, slice * (workers - 1), height);
        engine::Debug::Log("Scaleing Process Begin.");
        for (;;) {
            {
                std::lock_guard lock(job.mutex);
                if (job.finishCount <= 0) break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        engine::Debug::Log("Scaleing Process End.");
        // Still needed after the count reaches zero: a worker may be just leaving FinishBand and
        // using job.mutex, and destroying an unjoined std::thread ends the program.
        for (auto& t : threads) t.join();
    } else {
        job.finishCount = 1;
        RunBand(job, 0, height);
    }

    texture->width = width;
    texture->height = height;
    texture->rgba.resize(target.size() * 4);
    for (size_t i = 0; i < target.size(); ++i) {
        const engine::Color32 c(target[i]);
        uint8_t* p = &texture->rgba[i * 4];
        p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
    }
    return true;
}

}  // namespace Korvane::Util
