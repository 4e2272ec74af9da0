#pragma once
// Resizes a picture's pixels (point or bilinear sampling) on several threads: the rows are
// split into bands, each band but the last on a worker, the last on the caller's thread.
// Samples are always taken inside the source: the last row and column repeat at the edges.
#include "engine/render/Painter.h"

namespace Korvane::Util {

class TextureScaleUtil {
public:
    // Resamples `texture` to width x height in place. False (error logged) for a missing or
    // empty picture or a size below 1.
    static bool ChangeScale(engine::PixelBuffer* texture, int width, int height, bool useBilinear = true);
};

}  // namespace Korvane::Util
