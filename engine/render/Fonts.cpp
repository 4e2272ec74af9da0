#include "engine/render/Fonts.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <memory>
#include <map>
#include <sstream>
#include <unordered_map>

#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/render/SdlPainter.h"

namespace engine {

namespace {

constexpr int kMinPixels = 1;
constexpr int kMaxPixels = 512;
constexpr int kKerningPixels = 2048;

struct FaceKey {
    std::string path;
    int size;
    bool operator<(const FaceKey& o) const { return size != o.size ? size < o.size : path < o.path; }
};

// One rendered text. Slots are reused: their key strings keep their room and a texture nobody else
// holds is refilled in place, so steady drawing does no heap work even when labels change.
struct Slot {
    uint64_t hash = 0;
    std::string key;
    std::shared_ptr<SdlTexture> tex;
    uint64_t lastUse = 0;
};

// A glyph in the atlas. `page` is null for a glyph with nothing to draw (a space).
struct AtlasGlyph {
    const SdlTexture* page = nullptr;
    int sx = 0, sy = 0, w = 0, h = 0;  // its inked pixels and their padding on the page
    int ox = 0, oy = 0;                // their top-left from the pen, at the top of the face's line
    int advance = 0, minx = 0, maxx = 0, top = 0;
};

struct GlyphKey {
    const TTF_Font* font;
    uint32_t cp;
    bool operator==(const GlyphKey& o) const { return font == o.font && cp == o.cp; }
};
// The atlas's index: open addressing in one block, so a glyph first seen in play takes no heap
// work of its own (the table doubles when three quarters full).
struct GlyphTable {
    struct Entry {
        GlyphKey key{nullptr, 0};
        AtlasGlyph glyph;
    };
    std::vector<Entry> entries;
    size_t count = 0;
    static size_t HashOf(const GlyphKey& k) {
        return (reinterpret_cast<uintptr_t>(k.font) >> 4) * 0x9E3779B97F4A7C15ull ^ (k.cp * 0xC2B2AE3D27D4EB4Full);
    }
    Entry& Slot(const GlyphKey& k) {
        const size_t mask = entries.size() - 1;
        for (size_t i = HashOf(k) & mask;; i = (i + 1) & mask)
            if (!entries[i].key.font || entries[i].key == k) return entries[i];
    }
    const AtlasGlyph* Find(const GlyphKey& k) {
        if (entries.empty()) return nullptr;
        Entry& e = Slot(k);
        return e.key.font ? &e.glyph : nullptr;
    }
    void Insert(const GlyphKey& k, const AtlasGlyph& g) {
        if ((count + 1) * 4 > entries.size() * 3) {
            std::vector<Entry> old = std::move(entries);
            entries.assign(std::max<size_t>(4096, old.size() * 2), Entry{});
            for (const Entry& e : old)
                if (e.key.font) Slot(e.key) = e;
        }
        Entry& e = Slot(k);
        if (!e.key.font) ++count;
        e.key = k;
        e.glyph = g;
    }
    void Clear() {
        entries.clear();
        count = 0;
    }
};

// One laid-out text; like the raster cache's slots, kept with their room and refilled.
struct TextSlot {
    std::string key;
    GlyphText text;
    uint64_t lastUse = 0;
};

struct PenGlyph {
    AtlasGlyph glyph;
    int x;
};

struct State {
    std::map<FaceKey, TTF_Font*> faces;
    // The faces of each (bold, size), best first, looked up once.
    std::vector<std::vector<TTF_Font*>> facesFor[2];
    std::vector<bool> facesKnown[2];
    std::map<std::string, bool> missingLogged;
    bool noFontLogged = false;
    size_t capacity = 512;
    std::vector<Slot> slots;
    std::vector<Slot> spare;  // made ahead, taken while the cache fills
    uint64_t clock = 0;
    std::string key;  // the key being looked up
    // The atlas: glyphs are packed in rows ("shelves") onto pages that are made as they fill.
    GlyphTable glyphs;
    std::vector<std::shared_ptr<SdlTexture>> pages;
    int shelfX = 0, shelfY = 0, shelfH = 0;
    std::vector<TextSlot> texts;
    std::vector<uint64_t> textHashes;  // of `texts`, scanned on look-up
    size_t lastText = SIZE_MAX;
    std::vector<PenGlyph> pen;  // the run being laid out
    // Each face at a large size, for kerning: the font engine hands it out in whole pixels only, and
    // texts are laid out with the fractions (as the shaper places them).
    std::map<const TTF_Font*, std::pair<TTF_Font*, int>> kerning;
    ~State() {
        texts.clear();
        pages.clear();
        slots.clear();
        spare.clear();
        for (auto& [k, f] : faces)
            if (f) TTF_CloseFont(f);
    }
};
State& S() {
    static State s;
    return s;
}

TTF_Font* Face(const std::string& path, int size) {
    auto& s = S();
    auto it = s.faces.find({path, size});
    if (it != s.faces.end()) return it->second;
    TTF_Font* f = TTF_OpenFont(path.c_str(), size);
    if (!f && !s.missingLogged[path]) {
        s.missingLogged[path] = true;
        Debug::LogWarning("Font " + path + " cannot be opened: " + TTF_GetError());
    }
    s.faces[{path, size}] = f;
    if (f && size != kKerningPixels) s.kerning[f] = {Face(path, kKerningPixels), size};
    return f;
}

// The faces for one style, best first (only the ones that opened).
const std::vector<TTF_Font*>& FacesFor(const TextStyle& style) {
    static const std::vector<TTF_Font*> none;
    if (!EnsureSdlForDrawing()) return none;
    auto& s = S();
    const int size = std::clamp(style.pixelSize, kMinPixels, kMaxPixels);
    const int b = style.bold ? 1 : 0;
    if (s.facesFor[b].empty()) {
        s.facesFor[b].resize(kMaxPixels + 1);
        s.facesKnown[b].assign(kMaxPixels + 1, false);
    }
    auto& out = s.facesFor[b][static_cast<size_t>(size)];
    if (!s.facesKnown[b][static_cast<size_t>(size)]) {
        s.facesKnown[b][static_cast<size_t>(size)] = true;
        for (auto& path : Fonts::FaceFiles(style.bold))
            if (TTF_Font* f = Face(path, size)) out.push_back(f);
    }
    if (out.empty() && !s.noFontLogged) {
        s.noFontLogged = true;
        Debug::LogError("No font could be opened; texts are not drawn");
    }
    return out;
}

// Decodes one UTF-8 code point; invalid bytes read as U+FFFD.
uint32_t NextCodePoint(std::string_view s, size_t& i) {
    auto b = static_cast<unsigned char>(s[i]);
    int len = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
    if (len == 0 || i + len > s.size()) {
        ++i;
        return 0xFFFD;
    }
    uint32_t cp = len == 1 ? b : len == 2 ? (b & 0x1F) : len == 3 ? (b & 0x0F) : (b & 0x07);
    for (int k = 1; k < len; ++k) {
        auto c = static_cast<unsigned char>(s[i + k]);
        if ((c >> 6) != 2) {
            ++i;
            return 0xFFFD;
        }
        cp = (cp << 6) | (c & 0x3F);
    }
    i += len;
    return cp;
}

// Lines and runs are kept and reused from one layout to the next (only `count` of each is live).
struct Run {
    TTF_Font* font;
    std::string text;
    int width = 0;
};
struct Line {
    std::vector<Run> runs;
    size_t count = 0;
    int width = 0;
};
struct Layout {
    std::vector<Line> lines;
    size_t count = 0;
    int width = 0, lineSkip = 0, ascent = 0, height = 0;
    Line& NewLine() {
        if (lines.size() <= count) lines.emplace_back();
        Line& l = lines[count++];
        l.count = 0;
        l.width = 0;
        return l;
    }
};

// The first face that has the character, else the best face (it draws its missing-glyph box).
TTF_Font* FaceWithGlyph(const std::vector<TTF_Font*>& faces, uint32_t cp) {
    for (TTF_Font* f : faces)
        if (TTF_GlyphIsProvided32(f, cp)) return f;
    return faces.front();
}

void Lay(std::string_view utf8, const std::vector<TTF_Font*>& faces, Layout& L) {
    L.count = 0;
    L.width = L.lineSkip = L.ascent = L.height = 0;
    for (TTF_Font* f : faces) {
        L.lineSkip = std::max(L.lineSkip, TTF_FontLineSkip(f));
        L.ascent = std::max(L.ascent, TTF_FontAscent(f));
    }
    Line* line = &L.NewLine();
    size_t i = 0;
    while (i < utf8.size()) {
        size_t start = i;
        uint32_t cp = NextCodePoint(utf8, i);
        if (cp == '\n') {
            line = &L.NewLine();
            continue;
        }
        if (cp == '\r') continue;
        TTF_Font* pick = FaceWithGlyph(faces, cp);
        if (line->count == 0 || line->runs[line->count - 1].font != pick) {
            if (line->runs.size() <= line->count) line->runs.emplace_back();
            Run& r = line->runs[line->count++];
            r.font = pick;
            r.text.clear();
            r.width = 0;
        }
        line->runs[line->count - 1].text.append(utf8.substr(start, i - start));
    }
    for (size_t k = 0; k < L.count; ++k) {
        Line& ln = L.lines[k];
        for (size_t j = 0; j < ln.count; ++j) {
            Run& r = ln.runs[j];
            int w = 0, h = 0;
            TTF_SizeUTF8(r.font, r.text.c_str(), &w, &h);
            r.width = w;
            ln.width += w;
        }
        L.width = std::max(L.width, ln.width);
    }
    L.height = L.lineSkip * static_cast<int>(L.count);
}

Layout& Scratch() {
    static Layout l;
    return l;
}

uint64_t Hash(std::string_view s) {
    uint64_t h = 1469598103934665603ull;  // FNV-1a
    for (char c : s) h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    return h;
}

// The caches' key for (text, size, bold) into `key`; returns its hash.
uint64_t MakeKey(std::string_view utf8, const TextStyle& style, std::string& key) {
    key.clear();
    const int size = std::clamp(style.pixelSize, kMinPixels, kMaxPixels);
    char head[16];
    const int n = std::snprintf(head, sizeof head, "%d%c|", size, style.bold ? 'b' : 'r');
    key.append(head, static_cast<size_t>(n));
    key.append(utf8);
    return Hash(key);
}

// ---------------------------------------------------------------- glyph atlas

constexpr int kPageSize = 1024;
// Clear texels around each glyph, so bilinear sampling at its quad's rim reads no neighbour.
constexpr int kPad = 1;

SDL_Surface* NewPage() {
    SDL_Surface* p = SDL_CreateRGBSurfaceWithFormat(0, kPageSize, kPageSize, 32, SDL_PIXELFORMAT_ARGB8888);
    if (p) SDL_FillRect(p, nullptr, SDL_MapRGBA(p->format, 255, 255, 255, 0));
    return p;
}

// Rasterises a glyph once and packs its inked pixels onto the atlas.
AtlasGlyph MakeGlyph(TTF_Font* f, uint32_t cp) {
    auto& s = S();
    AtlasGlyph g;
    int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
    if (TTF_GlyphMetrics32(f, cp, &minx, &maxx, &miny, &maxy, &advance) != 0) return g;
    g.advance = advance;
    g.minx = minx;
    g.maxx = maxx;
    g.top = maxy;
    SDL_Surface* r = TTF_RenderGlyph32_Blended(f, cp, SDL_Color{255, 255, 255, 255});
    if (!r) return g;
    // The inked box: the rendered glyph has room for its advance and the face's whole height.
    int x0 = r->w, y0 = r->h, x1 = -1, y1 = -1;
    SDL_LockSurface(r);
    for (int y = 0; y < r->h; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(r->pixels) + static_cast<size_t>(y) * r->pitch);
        for (int x = 0; x < r->w; ++x)
            if (row[x] >> 24) {
                x0 = std::min(x0, x);
                x1 = std::max(x1, x);
                y0 = std::min(y0, y);
                y1 = std::max(y1, y);
            }
    }
    SDL_UnlockSurface(r);
    if (x1 < 0) {
        SDL_FreeSurface(r);
        return g;
    }
    const int w = x1 - x0 + 1 + 2 * kPad, h = y1 - y0 + 1 + 2 * kPad;
    if (w > kPageSize || h > kPageSize) {
        SDL_FreeSurface(r);
        return g;
    }
    if (!s.pages.empty() && s.shelfX + w > kPageSize) {
        s.shelfX = 0;
        s.shelfY += s.shelfH;
        s.shelfH = 0;
    }
    if (s.pages.empty() || s.shelfY + h > kPageSize) {
        SDL_Surface* page = NewPage();
        if (!page) {
            SDL_FreeSurface(r);
            return g;
        }
        s.pages.push_back(std::make_shared<SdlTexture>(page));
        s.shelfX = s.shelfY = s.shelfH = 0;
    }
    SdlTexture& page = *s.pages.back();
    SDL_SetSurfaceBlendMode(r, SDL_BLENDMODE_NONE);
    SDL_Rect src{x0, y0, w - 2 * kPad, h - 2 * kPad}, dst{s.shelfX + kPad, s.shelfY + kPad, src.w, src.h};
    SDL_BlitSurface(r, &src, page.surface(), &dst);
    SDL_FreeSurface(r);
    page.PixelsChanged();
    // Where the glyph's own raster put its pen: past a left overhang, below a rise over the ascent.
    const int penX = std::max(0, -minx), penY = std::max(0, maxy - TTF_FontAscent(f));
    g.page = &page;
    g.sx = s.shelfX;
    g.sy = s.shelfY;
    g.w = w;
    g.h = h;
    g.ox = x0 - kPad - penX;
    g.oy = y0 - kPad - penY;
    s.shelfX += w;
    s.shelfH = std::max(s.shelfH, h);
    return g;
}

// The kerning between two glyphs of a face in 1/64 pixels.
int Kerning64(TTF_Font* f, uint32_t prev, uint32_t cp) {
    auto& s = S();
    auto it = s.kerning.find(f);
    if (it == s.kerning.end() || !it->second.first) return TTF_GetFontKerningSizeGlyphs32(f, prev, cp) * 64;
    const int big = TTF_GetFontKerningSizeGlyphs32(it->second.first, prev, cp);
    return big == 0 ? 0 : static_cast<int>(std::lround(big * 64.0 * it->second.second / kKerningPixels));
}

AtlasGlyph GlyphOf(TTF_Font* f, uint32_t cp) {
    auto& s = S();
    if (const AtlasGlyph* g = s.glyphs.Find({f, cp})) return *g;
    const AtlasGlyph g = MakeGlyph(f, cp);
    s.glyphs.Insert({f, cp}, g);
    return g;
}

// Lays a text out from the atlas exactly where Rasterise puts its pixels: lines and runs of one
// face as Lay makes them, each run placed as the font engine places a rendered run (moved right
// past a left overhang of its glyphs, down past a rise over the face's ascent).
bool LayGlyphs(std::string_view utf8, const std::vector<TTF_Font*>& faces, GlyphText& out) {
    auto& s = S();
    out.glyphs.clear();
    int lineSkip = 0, ascent = 0;
    for (TTF_Font* f : faces) {
        lineSkip = std::max(lineSkip, TTF_FontLineSkip(f));
        ascent = std::max(ascent, TTF_FontAscent(f));
    }
    std::vector<PenGlyph>& pen = s.pen;
    pen.clear();
    TTF_Font* runFont = nullptr;
    int lineTop = 0, lineX = 0, width = 0, lines = 1, x = 0;
    uint32_t prev = 0;
    auto endRun = [&] {
        if (pen.empty()) return;
        int minX = 0, maxX = x >> 6, top = 0;
        for (const PenGlyph& p : pen) {
            minX = std::min(minX, p.x + p.glyph.minx);
            maxX = std::max(maxX, p.x + p.glyph.maxx);
            top = std::max(top, p.glyph.top);
        }
        const int faceAscent = TTF_FontAscent(runFont);
        const int x0 = lineX - minX, y0 = lineTop + (ascent - faceAscent) + std::max(0, top - faceAscent);
        for (const PenGlyph& p : pen) {
            const AtlasGlyph& g = p.glyph;
            if (!g.page) continue;
            out.glyphs.push_back({g.page, Rect{static_cast<float>(g.sx), static_cast<float>(g.sy), static_cast<float>(g.w), static_cast<float>(g.h)},
                                  Rect{static_cast<float>(x0 + p.x + g.ox), static_cast<float>(y0 + g.oy), static_cast<float>(g.w), static_cast<float>(g.h)}});
        }
        lineX += maxX - minX;
        pen.clear();
        x = 0;
        prev = 0;
    };
    size_t i = 0;
    while (i < utf8.size()) {
        uint32_t cp = NextCodePoint(utf8, i);
        if (cp == '\n') {
            endRun();
            width = std::max(width, lineX);
            lineX = 0;
            lineTop += lineSkip;
            ++lines;
            runFont = nullptr;
            continue;
        }
        if (cp == '\r') continue;
        TTF_Font* pick = FaceWithGlyph(faces, cp);
        if (pick != runFont) {
            endRun();
            runFont = pick;
        }
        // The pen in 1/64 pixels; each glyph sits at its whole pixel.
        if (!pen.empty()) x += Kerning64(runFont, prev, cp);
        const AtlasGlyph g = GlyphOf(runFont, cp);
        pen.push_back({g, x >> 6});
        x += g.advance * 64;
        prev = cp;
    }
    endRun();
    out.width = std::max(width, lineX);
    out.height = lineSkip * lines;
    if (out.width <= 0 || out.height <= 0) return false;
    // The raster's edges clip what reaches past them.
    const float W = static_cast<float>(out.width), H = static_cast<float>(out.height);
    size_t kept = 0;
    for (TextGlyph& t : out.glyphs) {
        const float cx0 = std::max(0.0f, -t.dst.x), cy0 = std::max(0.0f, -t.dst.y);
        const float cx1 = std::max(0.0f, t.dst.xMax() - W), cy1 = std::max(0.0f, t.dst.yMax() - H);
        t.src = Rect{t.src.x + cx0, t.src.y + cy0, t.src.width - cx0 - cx1, t.src.height - cy0 - cy1};
        t.dst = Rect{t.dst.x + cx0, t.dst.y + cy0, t.src.width, t.src.height};
        if (t.src.width > 0 && t.src.height > 0) out.glyphs[kept++] = t;
    }
    out.glyphs.resize(kept);
    return true;
}

}  // namespace

std::vector<std::string> Fonts::FaceFiles(bool bold) {
    static std::vector<std::string> regular, boldFaces;
    static bool loaded = false;
    if (!loaded) {
        loaded = true;
        std::string text;
        if (ReadFile(JoinPath(Paths::ResourcePath(), "fonts/fonts.txt"), text)) {
            std::istringstream in(text);
            std::string kind, path;
            while (in >> kind) {
                std::getline(in >> std::ws, path);
                if (kind == "regular") regular.push_back(path);
                else if (kind == "bold") boldFaces.push_back(path);
            }
        }
        if (regular.empty())
            regular = {"/usr/share/fonts/truetype/nanum/NanumGothic.ttf",
                       "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"};
        if (boldFaces.empty())
            boldFaces = {"/usr/share/fonts/truetype/nanum/NanumGothicBold.ttf",
                         "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"};
        // A bold face that is missing falls back to the regular ones.
        for (auto& r : regular) boldFaces.push_back(r);
    }
    return bold ? boldFaces : regular;
}

SDL_Surface* Fonts::Rasterise(std::string_view utf8, const TextStyle& style) {
    if (utf8.empty()) return nullptr;
    const auto& faces = FacesFor(style);
    if (faces.empty()) return nullptr;
    Layout& L = Scratch();
    Lay(utf8, faces, L);
    if (L.width <= 0 || L.height <= 0) return nullptr;
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, L.width, L.height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!out) return nullptr;
    SDL_FillRect(out, nullptr, SDL_MapRGBA(out->format, 255, 255, 255, 0));
    const SDL_Color white{255, 255, 255, 255};
    int y = 0;
    for (size_t k = 0; k < L.count; ++k) {
        const Line& line = L.lines[k];
        int x = 0;
        for (size_t j = 0; j < line.count; ++j) {
            const Run& r = line.runs[j];
            SDL_Surface* s = TTF_RenderUTF8_Blended(r.font, r.text.c_str(), white);
            if (s) {
                // Copy coverage as is: blending onto the transparent canvas would darken the rims.
                SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_NONE);
                SDL_Rect dst{x, y + (L.ascent - TTF_FontAscent(r.font)), s->w, s->h};
                SDL_BlitSurface(s, nullptr, out, &dst);
                SDL_FreeSurface(s);
            }
            x += r.width;
        }
        y += L.lineSkip;
    }
    return out;
}

Vector2 Fonts::Measure(std::string_view utf8, const TextStyle& style) {
    if (utf8.empty()) return {0, 0};
    const auto& faces = FacesFor(style);
    if (faces.empty()) return {0, 0};
    Layout& L = Scratch();
    Lay(utf8, faces, L);
    return {static_cast<float>(L.width), static_cast<float>(L.height)};
}

TextureRef Fonts::Cached(std::string_view utf8, const TextStyle& style) {
    if (utf8.empty()) return nullptr;
    auto& s = S();
    std::string& key = s.key;
    const uint64_t hash = MakeKey(utf8, style, key);
    ++s.clock;
    for (Slot& slot : s.slots)
        if (slot.hash == hash && slot.key == key) {
            slot.lastUse = s.clock;
            return slot.tex;
        }
    SDL_Surface* surf = Rasterise(utf8, style);
    if (!surf) return nullptr;
    Slot* slot = nullptr;
    if (s.slots.size() < s.capacity) {
        if (s.slots.capacity() < s.capacity) {
            // The whole cache is made at once: keys with room for a label and empty textures, so
            // filling it later does no heap work.
            s.slots.reserve(s.capacity);
            s.spare.reserve(s.capacity);
            while (s.spare.size() < s.capacity) {
                Slot& sp = s.spare.emplace_back();
                sp.key.reserve(48);
                sp.tex = std::make_shared<SdlTexture>(nullptr);
            }
        }
        slot = &s.slots.emplace_back();
        if (!s.spare.empty()) {
            std::swap(*slot, s.spare.back());
            s.spare.pop_back();
        }
    } else {
        slot = &*std::min_element(s.slots.begin(), s.slots.end(),
                                  [](const Slot& a, const Slot& b) { return a.lastUse < b.lastUse; });
    }
    slot->hash = hash;
    slot->key.assign(key);
    slot->lastUse = s.clock;
    if (slot->tex && slot->tex.use_count() == 1) slot->tex->Replace(surf);
    else slot->tex = std::make_shared<SdlTexture>(surf);
    return slot->tex;
}

const GlyphText* Fonts::Glyphs(std::string_view utf8, const TextStyle& style) {
    if (utf8.empty()) return nullptr;
    auto& s = S();
    std::string& key = s.key;
    const uint64_t hash = MakeKey(utf8, style, key);
    ++s.clock;
    // A label is usually sized and then drawn: the last text found is tried first.
    if (s.lastText < s.texts.size() && s.textHashes[s.lastText] == hash && s.texts[s.lastText].key == key) {
        s.texts[s.lastText].lastUse = s.clock;
        return &s.texts[s.lastText].text;
    }
    for (size_t i = 0; i < s.textHashes.size(); ++i)
        if (s.textHashes[i] == hash && s.texts[i].key == key) {
            s.texts[i].lastUse = s.clock;
            s.lastText = i;
            return &s.texts[i].text;
        }
    const auto& faces = FacesFor(style);
    if (faces.empty()) return nullptr;
    if (s.texts.empty()) {
        // Every slot is made at once, with room for a label, so laying out later does no heap work.
        constexpr size_t kTexts = 1024;
        s.texts.resize(kTexts);
        s.textHashes.assign(kTexts, 0);
        for (TextSlot& t : s.texts) {
            t.key.reserve(48);
            t.text.glyphs.reserve(48);
        }
        s.pen.reserve(256);
    }
    size_t pick = 0;
    for (size_t i = 1; i < s.texts.size(); ++i)
        if (s.texts[i].lastUse < s.texts[pick].lastUse) pick = i;
    TextSlot& slot = s.texts[pick];
    if (!LayGlyphs(utf8, faces, slot.text)) {
        slot.key.clear();
        s.textHashes[pick] = 0;
        slot.lastUse = 0;
        return nullptr;
    }
    slot.key.assign(key);
    s.textHashes[pick] = hash;
    slot.lastUse = s.clock;
    s.lastText = pick;
    return &slot.text;
}

size_t Fonts::atlasGlyphs() { return S().glyphs.count; }
size_t Fonts::atlasPages() { return S().pages.size(); }

int Fonts::SizeClass(int px) {
    if (px <= 12) return std::clamp(px, kMinPixels, kMaxPixels);
    const double step = std::round(std::log2(static_cast<double>(px)) * 8.0);
    return std::clamp(static_cast<int>(std::lround(std::exp2(step / 8.0))), kMinPixels, kMaxPixels);
}

void Fonts::SetCacheCapacity(size_t entries) {
    auto& s = S();
    s.capacity = std::max<size_t>(1, entries);
    while (s.slots.size() > s.capacity) {
        auto lru = std::min_element(s.slots.begin(), s.slots.end(),
                                    [](const Slot& a, const Slot& b) { return a.lastUse < b.lastUse; });
        s.slots.erase(lru);
    }
}

size_t Fonts::cacheSize() { return S().slots.size(); }

void Fonts::Shutdown() {
    auto& s = S();
    s.texts.clear();
    s.textHashes.clear();
    s.lastText = SIZE_MAX;
    s.glyphs.Clear();
    s.pages.clear();
    s.shelfX = s.shelfY = s.shelfH = 0;
    s.slots.clear();
    s.spare.clear();
    for (auto& [k, f] : s.faces)
        if (f) TTF_CloseFont(f);
    s.faces.clear();
    s.kerning.clear();
    for (int b = 0; b < 2; ++b) {
        s.facesFor[b].clear();
        s.facesKnown[b].clear();
    }
}

}  // namespace engine
