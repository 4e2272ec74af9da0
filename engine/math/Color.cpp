/*
 * Converts colours between floats, bytes, HSV and HTML-style text. Text parsing builds a Color32
 * and widens it to Color, while formatting narrows a Color to Color32 first, so both directions
 * work at 8 bits per channel. The functions keep no state, and the name table is constant.
 */
#include "engine/math/Color.h"

#include <cmath>
#include <cstdio>

namespace engine {

namespace {

// Clamps before scaling, so out-of-range input saturates at 0 or 255. For example, 0.5 scales to
// 127.5, a tie that goes to the even 128.
uint8_t ToByte(float c) {
    float v = Mathf::Clamp01(c);
    // Clamp01 lets NaN through because both of its comparisons are false. The negated test catches
    // it before the integer cast, which would be undefined.
    if (!(v >= 0.0f)) v = 0.0f;  // NaN
    return static_cast<uint8_t>(RoundHalfEven(v * 255.0f));
}

// Returns -1 for anything that is not a hex digit, which the parser treats as failure.
int HexDigit(char ch) {
    if (ch >= '0' && ch <= '9') return ch - '0';
    if (ch >= 'a' && ch <= 'f') return ch - 'a' + 10;
    if (ch >= 'A' && ch <= 'F') return ch - 'A' + 10;
    return -1;
}

// rgba is packed with red in the highest byte and alpha in the lowest.
struct NamedColor {
    std::string_view name;
    uint32_t rgba;
};

// Names must be lower case, because EqualsIgnoreCase folds only the text it is compared with.
constexpr NamedColor kNamedColors[] = {
    {"red", 0xff0000ff},     {"cyan", 0x00ffffff},   {"blue", 0x0000ffff},    {"darkblue", 0x0000a0ff},
    {"lightblue", 0xadd8e6ff}, {"purple", 0x800080ff}, {"yellow", 0xffff00ff},  {"lime", 0x00ff00ff},
    {"fuchsia", 0xff00ffff}, {"white", 0xffffffff},  {"silver", 0xc0c0c0ff},  {"grey", 0x808080ff},
    {"black", 0x000000ff},   {"orange", 0xffa500ff}, {"brown", 0xa52a2aff},   {"maroon", 0x800000ff},
    {"green", 0x008000ff},   {"olive", 0x808000ff},  {"navy", 0x000080ff},    {"teal", 0x008080ff},
    {"aqua", 0x00ffffff},    {"magenta", 0xff00ffff},
};

// Folds only a, and only ASCII letters; b must already be lower case.
bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char c = a[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != b[i]) return false;
    }
    return true;
}

}  // namespace

Color32::Color32(Color c) : r(ToByte(c.r)), g(ToByte(c.g)), b(ToByte(c.b)), a(ToByte(c.a)) {}

void Color::RGBToHSV(Color rgb, float& h, float& s, float& v) {
    // Hue sector offset (0 red, 2 green, 4 blue) from the dominant channel.
    auto helper = [&](float offset, float dominant, float c1, float c2) {
        v = dominant;
        // Black has no hue or saturation, and returning here avoids dividing by zero below.
        if (v == 0.0f) {
            s = 0.0f;
            h = 0.0f;
            return;
        }
        float small = c1 > c2 ? c2 : c1;
        float diff = v - small;
        if (diff != 0.0f) {
            s = diff / v;
            // The two weaker channels shift the hue by at most one sector either way. Magenta (1,
            // 0, 1) takes the red branch with (0 - 1) / 1 = -1, which becomes -1/6 and then wraps
            // to 5/6.
            h = offset + (c1 - c2) / diff;
        } else {
            s = 0.0f;
            h = offset + (c1 - c2);
        }
        h /= 6.0f;
        if (h < 0.0f) h += 1.0f;
    };
    // The comparisons are strict, so ties fall through to a later branch: cyan is handled as green
    // and gives 3/6, yellow is handled as red and gives 1/6, and greys reach red with hue 0.
    if (rgb.b > rgb.g && rgb.b > rgb.r)
        helper(4.0f, rgb.b, rgb.r, rgb.g);
    else if (rgb.g > rgb.r)
        helper(2.0f, rgb.g, rgb.b, rgb.r);
    else
        helper(0.0f, rgb.r, rgb.g, rgb.b);
}

Color Color::HSVToRGB(float h, float s, float v, bool hdr) {
    Color c = white();
    // Without saturation the hue is irrelevant and the result is a grey of brightness v.
    if (s == 0.0f) {
        c.r = c.g = c.b = v;
    } else if (v == 0.0f) {
        c.r = c.g = c.b = 0.0f;
    } else {
        // Subtracting the floor wraps hue both ways, so 1.25 becomes 0.25 and -0.25 becomes 0.75,
        // before scaling to six sectors.
        float hh = (h - std::floor(h)) * 6.0f;
        if (!(hh >= 0.0f && hh < 6.0f)) hh = 0.0f;  // NaN or rounding up to 6
        int sector = static_cast<int>(std::floor(hh));
        float f = hh - static_cast<float>(sector);
        // p is the weakest channel, q falls across the sector and t rises. For h = 0.25, s = 1, v
        // = 1, hh is 1.5, so sector 1 with f = 0.5 gives (0.5, 1, 0).
        float p = v * (1.0f - s);
        float q = v * (1.0f - s * f);
        float t = v * (1.0f - s * (1.0f - f));
        switch (sector) {
            case 0: c.r = v; c.g = t; c.b = p; break;
            case 1: c.r = q; c.g = v; c.b = p; break;
            case 2: c.r = p; c.g = v; c.b = t; break;
            case 3: c.r = p; c.g = q; c.b = v; break;
            case 4: c.r = t; c.g = p; c.b = v; break;
            default: c.r = v; c.g = p; c.b = q; break;
        }
    }
    // A v above 1 yields components above 1, which are kept unless hdr is false.
    if (!hdr) {
        c.r = Mathf::Clamp01(c.r);
        c.g = Mathf::Clamp01(c.g);
        c.b = Mathf::Clamp01(c.b);
    }
    return c;
}

bool TryParseHtmlString(std::string_view html, Color& out) {
    if (html.empty()) return false;
    // The leading '#' alone decides between hex and name, so hex digits without it are looked up
    // as a name and fail.
    if (html[0] != '#') {
        for (const NamedColor& nc : kNamedColors) {
            if (EqualsIgnoreCase(html, nc.name)) {
                out = Color32(static_cast<uint8_t>(nc.rgba >> 24), static_cast<uint8_t>(nc.rgba >> 16),
                              static_cast<uint8_t>(nc.rgba >> 8), static_cast<uint8_t>(nc.rgba));
                return true;
            }
        }
        return false;
    }
    std::string_view hex = html.substr(1);
    size_t n = hex.size();
    // Checking the length first also keeps the loop within the eight entries of digits.
    if (n != 3 && n != 4 && n != 6 && n != 8) return false;
    int digits[8];
    for (size_t i = 0; i < n; ++i) {
        digits[i] = HexDigit(hex[i]);
        if (digits[i] < 0) return false;
    }
    // Alpha starts at 255, so forms with three or six digits come out opaque.
    uint8_t ch[4] = {0, 0, 0, 255};
    if (n <= 4) {
        // Short forms repeat each digit: "#F80" is "#FF8800".
        for (size_t i = 0; i < n; ++i) ch[i] = static_cast<uint8_t>(digits[i] * 17);
    } else {
        // Two digits make one byte, high digit first: "80" is 8 * 16 + 0 = 128.
        for (size_t i = 0; i < n / 2; ++i) ch[i] = static_cast<uint8_t>(digits[2 * i] * 16 + digits[2 * i + 1]);
    }
    out = Color32(ch[0], ch[1], ch[2], ch[3]);
    return true;
}

std::string ToHtmlStringRGB(Color c) {
    // Going through Color32 clamps and rounds first, so a channel of 0.5 prints as 80 and one
    // above 1 prints as FF.
    Color32 k(c);
    char buf[8];
    std::snprintf(buf, sizeof buf, "%02X%02X%02X", k.r, k.g, k.b);
    return buf;
}

std::string ToHtmlStringRGBA(Color c) {
    Color32 k(c);
    // Eight digits and the terminating null need nine bytes.
    char buf[10];
    std::snprintf(buf, sizeof buf, "%02X%02X%02X%02X", k.r, k.g, k.b, k.a);
    return buf;
}

}  // namespace engine
