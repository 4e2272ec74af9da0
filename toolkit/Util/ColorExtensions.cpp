/*
 * Computes on colours channel by channel, with float channels scaled to 0..1 and byte channels to
 * 0..255. The setters share Edit, the luminosity variants share Weighted with different weights,
 * and both Clamp forms share Limit, so a change to a helper reaches its whole group. Fractions in
 * byte results are cut off, not rounded. Where isRGBA is taken it decides whether alpha takes
 * part, and what happens without it differs between the groups.
 */
#include "toolkit/Util/ColorExtensions.h"

#include <algorithm>

namespace Korvane::Util {

namespace {
using engine::Color;
using engine::Color32;

// The colour is read whole, changed by the callback and written back, so the other three channels
// keep their values.
template <class F>
void Edit(engine::Graphic* graphic, F change) {
    if (!graphic) return;
    Color c = graphic->color();
    change(c);
    graphic->SetColor(c);
}

uint8_t Byte(float v) { return static_cast<uint8_t>(v); }  // truncates, as the byte forms do
}  // namespace

void ColorExtensions::SetRed(engine::Graphic* g, float v) { Edit(g, [v](Color& c) { c.r = v; }); }
void ColorExtensions::SetGreen(engine::Graphic* g, float v) { Edit(g, [v](Color& c) { c.g = v; }); }
void ColorExtensions::SetBlue(engine::Graphic* g, float v) { Edit(g, [v](Color& c) { c.b = v; }); }
void ColorExtensions::SetAlpha(engine::Graphic* g, float v) { Edit(g, [v](Color& c) { c.a = v; }); }

Color ColorExtensions::Complementary(Color c) { return {1 - c.r, 1 - c.g, 1 - c.b, c.a}; }
// The subtraction is done in int, so each channel is cast back explicitly; 200 becomes 55. Alpha
// is kept.
Color32 ColorExtensions::Complementary(Color32 c) {
    return {uint8_t(255 - c.r), uint8_t(255 - c.g), uint8_t(255 - c.b), c.a};
}

Color ColorExtensions::Lerp(Color c1, Color c2, float t, bool isRGBA) {
    return LerpUnclamped(c1, c2, std::clamp(t, 0.0f, 1.0f), isRGBA);
}

Color32 ColorExtensions::Lerp(Color32 c1, Color32 c2, float t, bool isRGBA) {
    t = std::clamp(t, 0.0f, 1.0f);
    // Float arithmetic lets the difference go negative, as from 255 to 0: at t 0.5 that gives
    // 127.5, cut to 127. With t already in 0..1 the value fits a byte.
    auto mix = [t](uint8_t a, uint8_t b) { return Byte(a + (float(b) - float(a)) * t); };
    return {mix(c1.r, c2.r), mix(c1.g, c2.g), mix(c1.b, c2.b), isRGBA ? mix(c1.a, c2.a) : uint8_t(255)};
}

// A t outside 0..1 extrapolates: from 0 to 1 at 1.5 a channel becomes 1.5.
Color ColorExtensions::LerpUnclamped(Color c1, Color c2, float t, bool isRGBA) {
    return {c1.r + (c2.r - c1.r) * t, c1.g + (c2.g - c1.g) * t, c1.b + (c2.b - c1.b) * t,
            isRGBA ? c1.a + (c2.a - c1.a) * t : 1.0f};
}

float ColorExtensions::GetLightness(Color c) {
    return (std::max({c.r, c.g, c.b}) + std::min({c.r, c.g, c.b})) / 2;
}
int ColorExtensions::GetLightness(Color32 c) {
    // The bytes are added as int, so the sum cannot wrap; 255 and 0 give 127.
    return (std::max({c.r, c.g, c.b}) + std::min({c.r, c.g, c.b})) / 2;
}

float ColorExtensions::GetAverage(Color c) { return (c.r + c.g + c.b) * 0.33333334f; }
// The factor lies just above a third, so the cut to int keeps white at 255 rather than 254.
int ColorExtensions::GetAverage(Color32 c) { return static_cast<int>((c.r + c.g + c.b) * 0.33333334f); }

namespace {
// Each set of weights passed in below adds up to 1, so a grey keeps about its own level. The byte
// form cuts the fraction: pure red at weight 0.21 is 53.55, giving 53.
float Weighted(Color c, float wr, float wg, float wb) { return wr * c.r + wg * c.g + wb * c.b; }
int Weighted(Color32 c, float wr, float wg, float wb) { return static_cast<int>(wr * c.r + wg * c.g + wb * c.b); }
}  // namespace

float ColorExtensions::GetLuminosity(Color c) { return Weighted(c, 0.21f, 0.72f, 0.07f); }
int ColorExtensions::GetLuminosity(Color32 c) { return Weighted(c, 0.21f, 0.72f, 0.07f); }
float ColorExtensions::GetLuminosity_BT709(Color c) { return Weighted(c, 0.2125f, 0.7154f, 0.0721f); }
int ColorExtensions::GetLuminosity_BT709(Color32 c) { return Weighted(c, 0.2125f, 0.7154f, 0.0721f); }
float ColorExtensions::GetLuminosity_RMY(Color c) { return Weighted(c, 0.5f, 0.419f, 0.081f); }
int ColorExtensions::GetLuminosity_RMY(Color32 c) { return Weighted(c, 0.5f, 0.419f, 0.081f); }
float ColorExtensions::GetLuminosity_Y(Color c) { return Weighted(c, 0.299f, 0.587f, 0.114f); }
int ColorExtensions::GetLuminosity_Y(Color32 c) { return Weighted(c, 0.299f, 0.587f, 0.114f); }

float ColorExtensions::MinChannel(Color c, bool isRGBA) {
    const float m = std::min({c.r, c.g, c.b});
    return isRGBA ? std::min(m, c.a) : m;
}
uint8_t ColorExtensions::MinChannel(Color32 c, bool isRGBA) {
    const uint8_t m = std::min({c.r, c.g, c.b});
    return isRGBA ? std::min(m, c.a) : m;
}
float ColorExtensions::MaxChannel(Color c, bool isRGBA) {
    const float m = std::max({c.r, c.g, c.b});
    return isRGBA ? std::max(m, c.a) : m;
}
uint8_t ColorExtensions::MaxChannel(Color32 c, bool isRGBA) {
    const uint8_t m = std::max({c.r, c.g, c.b});
    return isRGBA ? std::max(m, c.a) : m;
}

Color ColorExtensions::Min(Color a, Color b, bool isRGBA) {
    return {std::min(a.r, b.r), std::min(a.g, b.g), std::min(a.b, b.b), isRGBA ? std::min(a.a, b.a) : 1.0f};
}
Color32 ColorExtensions::Min(Color32 a, Color32 b, bool isRGBA) {
    // The cast on 255 keeps the conditional a uint8_t; a plain 255 would make it an int, which the
    // braces refuse to narrow.
    return {std::min(a.r, b.r), std::min(a.g, b.g), std::min(a.b, b.b), isRGBA ? std::min(a.a, b.a) : uint8_t(255)};
}
Color ColorExtensions::Max(Color a, Color b, bool isRGBA) {
    return {std::max(a.r, b.r), std::max(a.g, b.g), std::max(a.b, b.b), isRGBA ? std::max(a.a, b.a) : 1.0f};
}
Color32 ColorExtensions::Max(Color32 a, Color32 b, bool isRGBA) {
    return {std::max(a.r, b.r), std::max(a.g, b.g), std::max(a.b, b.b), isRGBA ? std::max(a.a, b.a) : uint8_t(255)};
}

namespace {
// Below the minimum gives the minimum, else above the maximum gives the maximum.
template <class T>
T Limit(T v, T mn, T mx) {
    // With crossed bounds the minimum wins where both tests hold: 5 with mn 8 and mx 3 gives 8.
    return v < mn ? mn : (v > mx ? mx : v);
}
}  // namespace

Color ColorExtensions::Clamp(Color c, Color mn, Color mx, bool isRGBA) {
    return {Limit(c.r, mn.r, mx.r), Limit(c.g, mn.g, mx.g), Limit(c.b, mn.b, mx.b),
            isRGBA ? Limit(c.a, mn.a, mx.a) : c.a};
}
Color32 ColorExtensions::Clamp(Color32 c, Color32 mn, Color32 mx, bool isRGBA) {
    return {Limit(c.r, mn.r, mx.r), Limit(c.g, mn.g, mx.g), Limit(c.b, mn.b, mx.b),
            isRGBA ? Limit(c.a, mn.a, mx.a) : c.a};
}
Color ColorExtensions::Clamp01(Color c, bool isRGBA) {
    // Without isRGBA the alpha passes through even when it is outside 0..1.
    return Clamp(c, Color(0, 0, 0, 0), Color(1, 1, 1, 1), isRGBA);
}

std::string_view ColorExtensions::HexOf(std::string_view name) {
// Each table row becomes one exact, case-sensitive comparison, tried in table order; "red" matches
// none. The views returned point at string literals, so they stay valid.
#define KORVANE_COLOR_CASE(Name, Hex) \
    if (name == #Name) return Hex;
    KORVANE_NAMED_COLORS(KORVANE_COLOR_CASE)
#undef KORVANE_COLOR_CASE
    return {};
}

}  // namespace Korvane::Util
