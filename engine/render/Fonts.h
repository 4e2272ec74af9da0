#pragma once
// Text rasterising for the SDL painters: a Hangul-capable face first, a wide-coverage face as the
// fallback for glyphs it lacks (chosen glyph by glyph). Faces are opened once per pixel size.
// Texts are drawn as quads from a glyph atlas (each glyph rasterised once per face and size, into
// pages shared by all faces); whole rendered texts, for RenderText, are kept in a bounded
// least-recently-used cache.
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/Painter.h"

struct SDL_Surface;

namespace engine {

class SdlTexture;

// One glyph of a laid-out text: `src` in its atlas page's pixels, `dst` in the text's raster pixels
// (where Rasterise would put it), both the same size.
struct TextGlyph {
    const SdlTexture* page;
    Rect src, dst;
};

// A text laid out from the atlas; `width` x `height` is the size of its raster.
struct GlyphText {
    int width = 0, height = 0;
    std::vector<TextGlyph> glyphs;
};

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
    // The text laid out from the glyph atlas, kept until the least recently used of many; null for
    // empty text or no font. Valid until the next call.
    static const GlyphText* Glyphs(std::string_view utf8, const TextStyle& style);
    // Glyphs in the atlas and its pages (for tests).
    static size_t atlasGlyphs();
    static size_t atlasPages();

    // The pixel size texts of about `px` pixels are rasterised at: sizes are grouped in classes
    // about 9% apart, so a label that grows smoothly opens a new face and rasterises anew only
    // when it crosses into the next class (drawn scaled to its exact size in between).
    static int SizeClass(int px);

    static void SetCacheCapacity(size_t entries);
    static size_t cacheSize();
    // Closes the faces and empties the caches and the atlas.
    static void Shutdown();
};

}  // namespace engine
