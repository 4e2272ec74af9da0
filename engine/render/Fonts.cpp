#include "engine/render/Fonts.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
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
    ~State() {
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
        TTF_Font* pick = faces.front();
        for (TTF_Font* f : faces)
            if (TTF_GlyphIsProvided32(f, cp)) {
                pick = f;
                break;
            }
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
    key.clear();
    const int size = std::clamp(style.pixelSize, kMinPixels, kMaxPixels);
    char head[16];
    const int n = std::snprintf(head, sizeof head, "%d%c|", size, style.bold ? 'b' : 'r');
    key.append(head, static_cast<size_t>(n));
    key.append(utf8);
    const uint64_t hash = Hash(key);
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
    s.slots.clear();
    s.spare.clear();
    for (auto& [k, f] : s.faces)
        if (f) TTF_CloseFont(f);
    s.faces.clear();
    for (int b = 0; b < 2; ++b) {
        s.facesFor[b].clear();
        s.facesKnown[b].clear();
    }
}

}  // namespace engine
