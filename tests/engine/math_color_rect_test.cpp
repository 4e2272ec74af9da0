/*
 * Pins the results of the colour, rectangle and bounding-box types at the points where rounding,
 * clamping or a boundary rule decides the answer. Colour cases cross between float channels, 8-bit
 * channels and HTML strings, so a rounding change in one conversion can show up in several tests.
 * Rect and Bounds treat a shared boundary differently: a Rect leaves out its far edges, while a
 * Bounds counts its faces as inside. The tests build their own values and share no state, so they
 * can run in any order.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/math/Math.h"

using namespace engine;

namespace {

// Comparing as bytes lets a table state channels as 0 to 255 instead of fractions such as 136/255.
Color32 Bytes(Color c) { return Color32(c); }

}  // namespace

TEST(Color, ParseHtmlString) {
    struct Case { const char* text; Color32 expected; };
    // A short form doubles its digits: F80 becomes FF, 88, 00, that is 255, 136, 0, and a fourth
    // digit c becomes CC, 204. Without alpha digits the colour is opaque. The names are not the
    // CSS set throughout: darkblue has 160 here, not 139.
    for (Case c : std::vector<Case>{
             {"#F80", {255, 136, 0, 255}},
             {"#f80c", {255, 136, 0, 204}},
             {"#FF8000", {255, 128, 0, 255}},
             {"#ff8000cc", {255, 128, 0, 204}},
             {"#00000000", {0, 0, 0, 0}},
             {"red", {255, 0, 0, 255}},
             {"Lime", {0, 255, 0, 255}},
             {"green", {0, 128, 0, 255}},
             {"lightblue", {173, 216, 230, 255}},
             {"darkblue", {0, 0, 160, 255}},
             {"orange", {255, 165, 0, 255}},
             {"grey", {128, 128, 128, 255}},
             {"aqua", {0, 255, 255, 255}},
         }) {
        Color out;
        ASSERT_TRUE(TryParseHtmlString(c.text, out)) << c.text;
        EXPECT_EQ(Bytes(out), c.expected) << c.text;
    }
    // Hex text needs the leading # and 3, 4, 6 or 8 digits. Trailing text or a trailing space is
    // refused, not skipped.
    for (const char* bad : {"", "#", "#12", "#12345", "#1234567", "#GG0000", "FF0000", "reds", "#FF0000 "}) {
        // The unusual starting colour shows that a failed parse leaves the output as it was.
        Color out(0.25f, 0.5f, 0.75f, 1.0f);
        EXPECT_FALSE(TryParseHtmlString(bad, out)) << bad;
        EXPECT_EQ(out, Color(0.25f, 0.5f, 0.75f, 1.0f)) << bad;
    }
}

TEST(Color, HtmlStringOutput) {
    struct Case { Color in; const char* rgb; const char* rgba; };
    // Two ties go different ways: 0.1f gives 25.5, which rounds up to 26 (1A), while 0.3f rounds
    // down to 76 (4C). Rounding halves up would break the second.
    for (Case c : std::vector<Case>{
             {Color::white(), "FFFFFF", "FFFFFFFF"},
             {Color::clear(), "000000", "00000000"},
             {Color(1, 0.5f, 0, 0.8f), "FF8000", "FF8000CC"},  // 127.5 rounds to even 128
             {Color(2, -1, 0.25f, 1), "FF0040", "FF0040FF"},   // clamped; 63.75 -> 64
             {Color(0.1f, 0.2f, 0.3f), "1A334C", "1A334CFF"},  // 0.3f * 255 is exactly 76.5 -> 76
         }) {
        EXPECT_EQ(ToHtmlStringRGB(c.in), c.rgb);
        EXPECT_EQ(ToHtmlStringRGBA(c.in), c.rgba);
    }
    Color parsed;
    // The output carries no #, so one is added before parsing. The channels are whole bytes (51,
    // 102, 153, 204), so the round trip loses nothing.
    ASSERT_TRUE(ColorUtility::TryParseHtmlString("#" + ToHtmlStringRGBA(Color(0.2f, 0.4f, 0.6f, 0.8f)), parsed));
    EXPECT_EQ(ToHtmlStringRGBA(parsed), "336699CC");
}

TEST(Color, Color32Conversion) {
    // Going from byte to float and back must be lossless for all 256 values.
    for (int i = 0; i < 256; ++i) {
        uint8_t b = static_cast<uint8_t>(i);
        Color32 k(b, b, b, b);
        EXPECT_EQ(Color32(Color(k)), k) << i;
    }
    EXPECT_EQ(Color32(Color(0.5f, 0, 1, 1)), Color32(128, 0, 255, 255));
    // Out-of-range channels clamp first. The small ones round to nearest: 0.002 * 255 = 0.51 gives
    // 1, and 0.998 * 255 = 254.49 gives 254; truncation would give 0 for the first.
    EXPECT_EQ(Color32(Color(1.5f, -0.5f, 0.002f, 0.998f)), Color32(255, 0, 1, 254));
    Color c = Color32(255, 0, 51, 255);
    EXPECT_EQ(c, Color(1, 0, 0.2f, 1));
}

TEST(Color, BasicsAndHsv) {
    EXPECT_EQ(Color(0.1f, 0.2f, 0.3f).a, 1.0f);
    EXPECT_EQ(Color().a, 0.0f);
    EXPECT_EQ(Color::Lerp(Color::black(), Color::white(), 0.5f), Color(0.5f, 0.5f, 0.5f, 1));
    EXPECT_EQ(Color::Lerp(Color::black(), Color::white(), 3.0f), Color::white());
    EXPECT_EQ(Color::LerpUnclamped(Color::clear(), Color(0.1f, 0.1f, 0.1f, 0.1f), 3.0f), Color(0.3f, 0.3f, 0.3f, 0.3f));
    // Scaling by a number scales alpha too, so opaque red becomes half transparent.
    EXPECT_EQ(Color::red() * 0.5f, Color(0.5f, 0, 0, 0.5f));
    EXPECT_EQ(Color(0.5f, 1, 1) * Color(1, 0.5f, 1), Color(0.5f, 0.5f, 1, 1));
    EXPECT_FLOAT_EQ(Color::white().grayscale(), 1.0f);
    EXPECT_FLOAT_EQ(Color::red().grayscale(), 0.299f);

    struct Case { Color rgb; float h, s, v; };
    // Hue is a fraction of a full turn. For (0, 0.5, 1) blue is largest, so hue is 240 - 30 = 210
    // degrees. For (1, 0, 0.5) it comes to -30, which wraps to 330. Greys have no hue, and report
    // 0.
    for (Case c : std::vector<Case>{
             {Color::red(), 0, 1, 1},
             {Color(0, 0.5f, 1), 210.0f / 360.0f, 1, 1},
             {Color(0.5f, 0.25f, 0.5f), 300.0f / 360.0f, 0.5f, 0.5f},
             {Color(1, 0, 0.5f), 330.0f / 360.0f, 1, 1},
             {Color::gray(), 0, 0, 0.5f},
             {Color::black(), 0, 0, 0},
         }) {
        float h, s, v;
        Color::RGBToHSV(c.rgb, h, s, v);
        EXPECT_NEAR(h, c.h, 1e-5f);
        EXPECT_NEAR(s, c.s, 1e-5f);
        EXPECT_NEAR(v, c.v, 1e-5f);
        EXPECT_EQ(Color::HSVToRGB(h, s, v), Color(c.rgb.r, c.rgb.g, c.rgb.b, 1));
    }
    EXPECT_EQ(Color::HSVToRGB(1.0f, 1, 1), Color::red());  // hue wraps
    // With false as the last argument, a value of 2 is clamped to 1.
    EXPECT_EQ(Color::HSVToRGB(0, 0, 2, false), Color::white());
}

TEST(Rect, AccessorsAndSetters) {
    Rect r(1, 2, 10, 4);
    EXPECT_EQ(r.xMax(), 11.0f);
    EXPECT_EQ(r.yMax(), 6.0f);
    EXPECT_EQ(r.center(), Vector2(6, 4));
    EXPECT_EQ(r.size(), Vector2(10, 4));
    EXPECT_EQ(r.min(), Vector2(1, 2));
    EXPECT_EQ(r.max(), Vector2(11, 6));
    EXPECT_EQ(Rect::MinMaxRect(1, 2, 11, 6), r);
    Rect s = r;
    // The left edge moves from 1 to 3, so the width drops from 10 to 8.
    s.SetXMin(3);  // keeps the right edge
    EXPECT_EQ(s, Rect(3, 2, 8, 4));
    s.SetMinMax(Vector2(0, 0), Vector2(2, 2));
    EXPECT_EQ(s, Rect(0, 0, 2, 2));
    // Moving the centre keeps the size: 5 - 2/2 = 4 on both axes.
    s.SetCenter(Vector2(5, 5));
    EXPECT_EQ(s, Rect(4, 4, 2, 2));
    EXPECT_EQ(Rect::NormalizedToPoint(r, Vector2(0.5f, 1)), Vector2(6, 6));
    // Normalized input is clamped to 0..1 first, so (2, -1) lands on the corner (11, 2).
    EXPECT_EQ(Rect::NormalizedToPoint(r, Vector2(2, -1)), Vector2(11, 2));
    EXPECT_EQ(Rect::PointToNormalized(r, Vector2(3.5f, 3)), Vector2(0.25f, 0.25f));
    EXPECT_EQ(Rect::PointToNormalized(r, Vector2(100, -100)), Vector2(1, 0));
}

TEST(Rect, ContainsAndOverlapsEdges) {
    Rect r(0, 0, 10, 5);
    struct Point { Vector2 p; bool inside; };
    // The minimum edges belong to the rectangle and the maximum edges do not, so a point on the
    // border of two adjoining rectangles lies in just one of them.
    for (Point c : std::vector<Point>{{{0, 0}, true},      {{9.999f, 4.999f}, true}, {{10, 2}, false},
                                      {{2, 5}, false},     {{-0.001f, 2}, false},   {{10, 5}, false},
                                      {{5, 2.5f}, true}}) {
        EXPECT_EQ(r.Contains(c.p), c.inside) << c.p.x << "," << c.p.y;
    }
    // This covers the same area as r, but from the opposite corner with negative sizes. It
    // contains nothing unless the extra true argument allows inverted rectangles.
    Rect flipped(10, 5, -10, -5);
    EXPECT_FALSE(flipped.Contains(Vector2(5, 2)));
    EXPECT_TRUE(flipped.Contains(Vector2(5, 2), true));

    struct Pair { Rect o; bool overlaps; };
    for (Pair c : std::vector<Pair>{{{10, 0, 5, 5}, false},  // touching right edge
                                    {{0, 5, 5, 5}, false},   // touching top edge
                                    {{9.9f, 4.9f, 5, 5}, true},
                                    {{-5, -5, 5, 5}, false},  // touching corner
                                    {{2, 1, 1, 1}, true},     // inside
                                    {{-1, -1, 20, 20}, true}}) {
        EXPECT_EQ(r.Overlaps(c.o), c.overlaps);
        EXPECT_EQ(c.o.Overlaps(r), c.overlaps);
    }
    EXPECT_FALSE(flipped.Overlaps(Rect(2, 1, 1, 1)));
    EXPECT_TRUE(flipped.Overlaps(Rect(2, 1, 1, 1), true));
    // The negative size spans 4..6 by 2..4, which lies inside r.
    EXPECT_TRUE(r.Overlaps(Rect(6, 4, -2, -2), true));
}

TEST(Bounds, ContainsIntersectsEncapsulate) {
    // The constructor takes a centre and a full size; extents hold half of that size.
    Bounds b(Vector3(0, 0, 0), Vector3(2, 4, 6));
    EXPECT_EQ(b.extents, Vector3(1, 2, 3));
    EXPECT_EQ(b.min(), Vector3(-1, -2, -3));
    EXPECT_EQ(b.max(), Vector3(1, 2, 3));
    EXPECT_EQ(b.size(), Vector3(2, 4, 6));
    EXPECT_TRUE(b.Contains(Vector3(1, 2, 3)));  // faces inclusive
    EXPECT_FALSE(b.Contains(Vector3(1.01f, 0, 0)));
    EXPECT_TRUE(b.Intersects(Bounds(Vector3(2, 0, 0), Vector3(2, 2, 2))));  // touching
    EXPECT_FALSE(b.Intersects(Bounds(Vector3(2.1f, 0, 0), Vector3(2, 2, 2))));
    // Growing to reach x = 5 keeps the opposite face at -1, so the centre shifts as well.
    b.Encapsulate(Vector3(5, 0, 0));
    EXPECT_EQ(b.min(), Vector3(-1, -2, -3));
    EXPECT_EQ(b.max(), Vector3(5, 2, 3));
    b.Encapsulate(Bounds(Vector3(0, -10, 0), Vector3(2, 2, 2)));
    EXPECT_EQ(b.min(), Vector3(-1, -11, -3));
    // Expand adds 2 to the whole size, so a face moves by 1: the maximum goes from (5, 2, 3) to
    // (6, 3, 4).
    b.Expand(2);
    EXPECT_EQ(b.max(), Vector3(6, 3, 4));
}
