#pragma once
// Text rasterising for the SDL painters: a Hangul-capable face first, a wide-coverage face as the
// fallback for glyphs it lacks (chosen glyph by glyph). Faces are opened once per pixel size;
// rendered texts are kept in a bounded least-recently-used cache.
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/Painter.h"

struct SDL_Surface;

namespace engine {

class Fonts {
public:
    // Font files in order of preference, from resources/fonts/fonts.txt when present
    // ("regular PATH" / "bold PATH" lines), else the Debian Nanum and DejaVu faces.
    static std::vector<std::string> FaceFiles(bool bold);

    // White text on transparent, ARGB8888; lines split at '\n'. Null for empty text or no font.
    static SDL_Surface* Rasterise(std::string_view utf8, const TextStyle& style);
    static Vector2 Measure(std::string_view utf8, const TextStyle& style);
    // The cached texture for (text, size, bold).
    static TextureRef Cached(std::string_view utf8, const TextStyle& style);

    // The pixel size texts of about `px` pixels are rasterised at: sizes are grouped in classes
    // about 9% apart, so a label that grows smoothly opens a new face and rasterises anew only
    // when it crosses into the next class (drawn scaled to its exact size in between).
    static int SizeClass(int px);

    static void SetCacheCapacity(size_t entries);
    static size_t cacheSize();
    // Closes the faces and empties the cache.
    static void Shutdown();
};

}  // namespace engine
