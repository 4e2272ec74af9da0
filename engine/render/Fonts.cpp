#include "engine/render/Fonts.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <list>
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

struct State {
    std::map<FaceKey, TTF_Font*> faces;
    std::map<std::string, bool> missingLogged;
    bool noFontLogged = false;
    // LRU of rendered texts.
    size_t capacity = 512;
    std::list<std::string> order;  // most recent first
    struct Entry {
        TextureRef tex;
        std::list<std::string>::iterator pos;
    };
    std::unordered_map<std::string, Entry> cache;
    ~State() {
        cache.clear();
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
std::vector<TTF_Font*> FacesFor(const TextStyle& style) {
    std::vector<TTF_Font*> out;
    if (!EnsureSdlForDrawing()) return out;
    int size = std::clamp(style.pixelSize, kMinPixels, kMaxPixels);
    for (auto& path : Fonts::FaceFiles(style.bold))
        if (TTF_Font* f = Face(path, size)) out.push_back(f);
    if (out.empty() && !S().noFontLogged) {
        S().noFontLogged = true;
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

struct Run {
    TTF_Font* font;
    std::string text;
    int width = 0;
};
struct Line {
    std::vector<Run> runs;
    int width = 0;
};
struct Layout {
    std::vector<Line> lines;
    int width = 0, lineSkip = 0, ascent = 0, height = 0;
};

Layout Lay(std::string_view utf8, const std::vector<TTF_Font*>& faces) {
    Layout L;
    for (TTF_Font* f : faces) {
        L.lineSkip = std::max(L.lineSkip, TTF_FontLineSkip(f));
        L.ascent = std::max(L.ascent, TTF_FontAscent(f));
    }
    L.lines.emplace_back();
    size_t i = 0;
    while (i < utf8.size()) {
        size_t start = i;
        uint32_t cp = NextCodePoint(utf8, i);
        if (cp == '\n') {
            L.lines.emplace_back();
            continue;
        }
        if (cp == '\r') continue;
        TTF_Font* pick = faces.front();
        for (TTF_Font* f : faces)
            if (TTF_GlyphIsProvided32(f, cp)) {
                pick = f;
                break;
            }
        auto& runs = L.lines.back().runs;
        if (runs.empty() || runs.back().font != pick) runs.push_back({pick, {}, 0});
        runs.back().text.append(utf8.substr(start, i - start));
    }
    for (auto& line : L.lines) {
        for (auto& r : line.runs) {
            int w = 0, h = 0;
            TTF_SizeUTF8(r.font, r.text.c_str(), &w, &h);
            r.width = w;
            line.width += w;
        }
        L.width = std::max(L.width, line.width);
    }
    L.height = L.lineSkip * static_cast<int>(L.lines.size());
    return L;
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
    auto faces = FacesFor(style);
    if (faces.empty()) return nullptr;
    Layout L = Lay(utf8, faces);
    if (L.width <= 0 || L.height <= 0) return nullptr;
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, L.width, L.height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!out) return nullptr;
    SDL_FillRect(out, nullptr, SDL_MapRGBA(out->format, 255, 255, 255, 0));
    const SDL_Color white{255, 255, 255, 255};
    int y = 0;
    for (auto& line : L.lines) {
        int x = 0;
        for (auto& r : line.runs) {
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
    auto faces = FacesFor(style);
    if (faces.empty()) return {0, 0};
    Layout L = Lay(utf8, faces);
    return {static_cast<float>(L.width), static_cast<float>(L.height)};
}

TextureRef Fonts::Cached(std::string_view utf8, const TextStyle& style) {
    if (utf8.empty()) return nullptr;
    auto& s = S();
    std::string key;
    key.reserve(utf8.size() + 8);
    key += std::to_string(std::clamp(style.pixelSize, kMinPixels, kMaxPixels));
    key += style.bold ? 'b' : 'r';
    key += '|';
    key.append(utf8);
    auto it = s.cache.find(key);
    if (it != s.cache.end()) {
        s.order.splice(s.order.begin(), s.order, it->second.pos);
        return it->second.tex;
    }
    SDL_Surface* surf = Rasterise(utf8, style);
    if (!surf) return nullptr;
    TextureRef tex = std::make_shared<SdlTexture>(surf);
    s.order.push_front(key);
    s.cache[key] = {tex, s.order.begin()};
    while (s.cache.size() > s.capacity && !s.order.empty()) {
        s.cache.erase(s.order.back());
        s.order.pop_back();
    }
    return tex;
}

void Fonts::SetCacheCapacity(size_t entries) {
    auto& s = S();
    s.capacity = std::max<size_t>(1, entries);
    while (s.cache.size() > s.capacity) {
        s.cache.erase(s.order.back());
        s.order.pop_back();
    }
}

size_t Fonts::cacheSize() { return S().cache.size(); }

void Fonts::Shutdown() {
    auto& s = S();
    s.cache.clear();
    s.order.clear();
    for (auto& [k, f] : s.faces)
        if (f) TTF_CloseFont(f);
    s.faces.clear();
}

}  // namespace engine
