/*
 * Turns a label's string into styled runs, breaks them into measured lines and draws those lines
 * through the painter. Setters raise a version number, and the cached parse and layouts are
 * rebuilt when a reader finds that they carry an older one. Build breaks lines for one size and
 * width; BuildFitted adds auto-size and overflow on top of it for drawing, while the preferred
 * sizes call Build directly and keep caches of their own. Draw keeps one raster entry per run of
 * the layout, so both must be walked in the same order.
 */
#include "engine/ui/Text.h"

#include <cmath>
#include <cstdlib>

#include "engine/resources/ComponentRegistry.h"

namespace engine {

// Game code and templates name the label by either of its usual names.
ENGINE_REGISTER_COMPONENT(Text, "engine::TextMeshProUGUI");
ENGINE_REGISTER_COMPONENT(Text, "engine::TMP_Text");
ENGINE_REGISTER_COMPONENT(Text, "engine::Text");

namespace {

// The bool exists so that the registrations run during static initialisation. Because of &&, the
// overflow names are registered after the anchor call has returned true.
const bool g_enums =
    RegisterEnumNames<TextAnchor>({{"UpperLeft", TextAnchor::UpperLeft},
                                   {"UpperCenter", TextAnchor::UpperCenter},
                                   {"UpperRight", TextAnchor::UpperRight},
                                   {"MiddleLeft", TextAnchor::MiddleLeft},
                                   {"MiddleCenter", TextAnchor::MiddleCenter},
                                   {"MiddleRight", TextAnchor::MiddleRight},
                                   {"LowerLeft", TextAnchor::LowerLeft},
                                   {"LowerCenter", TextAnchor::LowerCenter},
                                   {"LowerRight", TextAnchor::LowerRight},
                                   // The other naming of the same nine anchors.
                                   {"TopLeft", TextAnchor::UpperLeft},
                                   {"Top", TextAnchor::UpperCenter},
                                   {"TopRight", TextAnchor::UpperRight},
                                   {"Left", TextAnchor::MiddleLeft},
                                   {"Center", TextAnchor::MiddleCenter},
                                   {"Right", TextAnchor::MiddleRight},
                                   {"BottomLeft", TextAnchor::LowerLeft},
                                   {"Bottom", TextAnchor::LowerCenter},
                                   {"BottomRight", TextAnchor::LowerRight}}) &&
    RegisterEnumNames<Text::Overflow>({{"Overflow", Text::Overflow::Overflow},
                                       {"Ellipsis", Text::Overflow::Ellipsis},
                                       {"Truncate", Text::Overflow::Truncate}});

// Next code point of UTF-8 text; advances i.
uint32_t NextCodePoint(std::string_view s, size_t& i) {
    // Precondition: i is inside s. The bytes 0xC3 0xA9 give length 2, then 0xC3 & 0x1F = 3, then
    // (3 << 6) | 0x29 = 233, which is U+00E9.
    unsigned char c = static_cast<unsigned char>(s[i]);
    // The lead byte's high bits give the length. A stray continuation byte or an invalid lead
    // counts as one byte, so a caller's loop still moves forward on malformed text.
    int len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 1;
    uint32_t cp = len == 1 ? c : c & (0x7F >> len);
    for (int k = 1; k < len && i + static_cast<size_t>(k) < s.size(); ++k)
        cp = (cp << 6) | (static_cast<unsigned char>(s[i + static_cast<size_t>(k)]) & 0x3F);
    // With a sequence cut off at the end of the text, i lands past s.size(). Callers therefore
    // test with < and cut with substr, which clamps the length.
    i += static_cast<size_t>(len);
    return cp;
}

bool StartsWith(std::string_view s, std::string_view p) { return s.substr(0, p.size()) == p; }

std::string_view TrimRight(std::string_view s) {
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    return s;
}

// Reads the enum value as row * 3 + column, so the order of the anchors matters. Value 5 is column
// 2, row 1 and gives (1, 0.5): all spare width goes to the left, half the spare height above.
Vector2 AlignFactors(TextAnchor a) {
    int i = static_cast<int>(a);
    return {(i % 3) * 0.5f, (i / 3) * 0.5f};  // x: left..right, y: top..bottom
}

}  // namespace

// ---------------------------------------------------------------- rich text

void Text::ParseRichText(std::string_view src, std::vector<TextRun>& out) {
    // One pass over the text: characters gather in cur, and a style tag closes the run gathered so
    // far before it changes the style. "a<b>c</b>" gives a plain run "a" and a bold run "c".
    out.clear();
    // Kept from call to call: the stacks do no heap work once they have grown.
    static std::vector<Color> colors;
    static std::vector<float> sizes;
    // A text with unclosed tags leaves entries behind, so the stacks are emptied before each
    // parse.
    colors.clear();
    sizes.clear();
    int boldDepth = 0;
    std::string cur;
    // Gives the gathered text the style in force now, so it has to run before a stack or the bold
    // depth changes. Empty text makes no run, which lets tags stand next to each other.
    auto flush = [&] {
        if (cur.empty()) return;
        TextRun r;
        r.text = std::move(cur);
        cur.clear();
        r.hasColor = !colors.empty();
        if (r.hasColor) r.color = colors.back();
        r.bold = boldDepth > 0;
        r.size = sizes.empty() ? 0 : sizes.back();
        out.push_back(std::move(r));
    };
    size_t i = 0;
    while (i < src.size()) {
        if (src[i] == '<') {
            // Without a closing '>' the '<' is ordinary text.
            size_t close = src.find('>', i);
            if (close != std::string_view::npos) {
                std::string_view tag = src.substr(i + 1, close - i - 1);
                bool known = true;
                if (StartsWith(tag, "color=")) {
                    std::string_view val = tag.substr(6);
                    // Strips one character from each end when the value opens with a quote; the
                    // closing character itself is not checked.
                    if (val.size() >= 2 && (val.front() == '"' || val.front() == '\'')) val = val.substr(1, val.size() - 2);
                    Color c;
                    // The colour is parsed before the flush, so a value that fails to parse leaves
                    // the current run whole and the tag is shown as text.
                    if (TryParseHtmlString(val, c)) {
                        flush();
                        colors.push_back(c);
                    } else {
                        known = false;
                    }
                } else if (tag == "/color") {
                    flush();
                    // A closing tag without an opening one is swallowed and changes nothing.
                    if (!colors.empty()) colors.pop_back();
                } else if (tag == "b") {
                    flush();
                    ++boldDepth;
                } else if (tag == "/b") {
                    flush();
                    if (boldDepth > 0) --boldDepth;
                } else if (StartsWith(tag, "size=")) {
                    std::string val(tag.substr(5));
                    char* end = nullptr;
                    float n = std::strtof(val.c_str(), &end);
                    // strtof leaves end at the start when it finds no number, and the tag then
                    // stays visible as text.
                    if (end == val.c_str()) {
                        known = false;
                    } else {
                        flush();
                        // A percentage is of the label's size; stored negative until the label applies it.
                        sizes.push_back(*end == '%' ? -n / 100.0f : n);
                    }
                } else if (tag == "/size") {
                    flush();
                    if (!sizes.empty()) sizes.pop_back();
                } else if (tag == "br") {
                    // No flush is needed, since the style stays the same; Build later splits the
                    // run at the newline.
                    cur += '\n';
                } else if (tag == "i" || tag == "/i" || tag == "u" || tag == "/u" || tag == "s" || tag == "/s") {
                    // No italic, underline or strike in our font path: the tag is dropped.
                } else {
                    known = false;
                }
                if (known) {
                    i = close + 1;
                    continue;
                }
            }
        }
        // For an unknown tag just the '<' is copied here and scanning goes on right behind it, so
        // "<x<b>" shows "<x" and still turns bold on.
        cur += src[i++];
    }
    flush();
}

Vector2 Text::Measure(std::string_view utf8, float size, bool bold) {
    // Gives an empty line a height without asking the painter: at size 20 it is 24.
    if (utf8.empty()) return {0, size * 1.2f};
    if (Painter* p = CurrentPainter()) {
        TextStyle st;
        // The painter takes whole pixel sizes of at least 1, so the text is measured at the
        // rounded size and the result scaled back. Size 13.4 is measured at 13 and multiplied by
        // about 1.03.
        st.pixelSize = std::max(1, static_cast<int>(std::lround(size)));
        st.bold = bold;
        Vector2 m = p->MeasureText(utf8, st);
        float k = size / static_cast<float>(st.pixelSize);
        return m * k;
    }
    // Estimate without a painter, in parts of the font size: 0.55 for ASCII, 1 from U+1100 up, 0.6
    // between. "ab" at size 20 is 1.1 * 20 = 22 wide.
    float w = 0;
    for (size_t i = 0; i < utf8.size();) {
        uint32_t cp = NextCodePoint(utf8, i);
        w += cp < 0x80 ? 0.55f : (cp >= 0x1100 ? 1.0f : 0.6f);
    }
    return {w * size * (bold ? 1.05f : 1.0f), size * 1.2f};
}

// ---------------------------------------------------------------- properties

void Text::Changed() {
    // Cached layouts and the parse store the version they were built from, so this one step
    // outdates them all. The counter starts at 1 and the stored versions at 0, so the first use
    // builds.
    ++version_;
    UISystem::MarkLayoutDirty();
}

void Text::SetText(std::string_view t) {
    // The early return matters for labels that are set every frame: without it each call would
    // outdate the layouts and ask for a new layout pass.
    if (t == text_) return;
    text_.assign(t);
    Changed();
}
void Text::SetFontSize(float s) {
    if (s == fontSize_) return;
    fontSize_ = s;
    Changed();
}
void Text::SetAlignment(TextAnchor a) {
    if (a == alignment_) return;
    alignment_ = a;
    Changed();
}
void Text::SetWordWrapping(bool w) {
    if (w == wrap_) return;
    wrap_ = w;
    Changed();
}
void Text::SetOverflowMode(Overflow o) {
    if (o == overflow_) return;
    overflow_ = o;
    Changed();
}
void Text::SetAutoSizing(bool on) {
    if (on == autoSize_) return;
    autoSize_ = on;
    Changed();
}
void Text::SetAutoSizeRange(float mn, float mx) {
    fontSizeMin_ = mn;
    fontSizeMax_ = mx;
    Changed();
}
void Text::SetBold(bool b) {
    if (b == bold_) return;
    bold_ = b;
    Changed();
}
void Text::SetLineSpacing(float s) {
    if (s == lineSpacing_) return;
    lineSpacing_ = s;
    Changed();
}

void Text::Reflect(FieldVisitor& v) {
    Graphic::Reflect(v);
    v.Field("text", text_);
    v.Field("fontSize", fontSize_);
    v.Field("alignment", alignment_);
    v.Field("enableWordWrapping", wrap_);
    v.Field("overflowMode", overflow_);
    v.Field("enableAutoSizing", autoSize_);
    v.Field("fontSizeMin", fontSizeMin_);
    v.Field("fontSizeMax", fontSizeMax_);
    v.Field("bold", bold_);
    v.Field("lineSpacing", lineSpacing_);
    v.Field("richText", richText);
    // The visitor gets the fields themselves and bypasses the setters, so a load has to outdate
    // the caches here, once for all fields.
    if (v.reading()) Changed();
}

// ---------------------------------------------------------------- layout

void Text::Build(float size, float wrapWidth, Layout& out) const {
    ++layoutBuilds_;
    // The runs do not depend on size or width, so the builds of one auto-size search share a
    // single parse.
    if (parsedVersion_ != version_) {
        if (richText) {
            ParseRichText(text_, parsed_);
        } else {
            parsed_.clear();
            if (!text_.empty()) parsed_.push_back(TextRun{text_, {}, false, false, 0});
        }
        parsedVersion_ = version_;
    }
    // Lines go back to the spares with their room, to be taken again line by line.
    for (Line& l : out.lines) out.spare.push_back(std::move(l));
    out.lines.clear();
    // Starts a line at the back of out.lines, from a spare if there is one. A spare still holds
    // its old runs and sizes and must be cleared first.
    auto takeLine = [&out] {
        if (out.spare.empty()) {
            out.lines.emplace_back();
            return;
        }
        out.lines.push_back(std::move(out.spare.back()));
        out.spare.pop_back();
        Line& l = out.lines.back();
        l.runs.clear();
        l.width = l.height = 0;
    };
    // There is at least one line from the start, because append writes to the last one. An empty
    // text therefore lays out as one blank line with a height.
    takeLine();
    out.fontSize = size;
    // Sizes given in tags follow the label when auto-size changes it: with a font size of 36 built
    // at 18, <size=20> becomes 10.
    const float scale = fontSize_ > 0 ? size / fontSize_ : 1.0f;
    float lineW = 0;

    auto append = [&](const TextRun& r, float runSize, bool runBold, std::string_view piece) {
        // Looked up again on each call, since adding a line may move the vector's elements.
        Line& line = out.lines.back();
        if (!line.runs.empty()) {
            Run& last = line.runs.back();
            // A piece in the same style as the line's last run is joined to it, so words on one
            // line are measured and drawn as one text. Position and size stay 0 until the
            // measuring pass at the end.
            if (last.hasColor == r.hasColor && (!r.hasColor || last.color == r.color) && last.bold == runBold &&
                last.size == runSize) {
                last.text.append(piece);
                return;
            }
        }
        line.runs.push_back(Run{std::string(piece), r.color, r.hasColor, runBold, runSize, 0, 0, 0});
    };
    auto newLine = [&] {
        takeLine();
        lineW = 0;
    };

    for (const TextRun& r : parsed_) {
        // Positive sizes are absolute, negative ones a share of the built size, and 0 takes the
        // built size. A stored -0.5 at size 40 gives 20.
        float runSize = r.size > 0 ? r.size * scale : (r.size < 0 ? -r.size * size : size);
        bool runBold = r.bold || bold_;
        std::string_view s = r.text;
        size_t i = 0;
        while (i < s.size()) {
            if (s[i] == '\n') {
                newLine();
                ++i;
                continue;
            }
            // A word with its trailing spaces.
            size_t j = i;
            while (j < s.size() && s[j] != ' ' && s[j] != '\n') ++j;
            while (j < s.size() && s[j] == ' ') ++j;
            std::string_view piece = s.substr(i, j - i);
            i = j;
            // A negative width means no wrapping; lines then end just at newlines.
            if (wrapWidth < 0) {
                append(r, runSize, runBold, piece);
                continue;
            }
            // Trailing spaces do not count when testing whether the word fits, so they may hang
            // over the edge.
            float w = Measure(TrimRight(piece), runSize, runBold).x;
            // The lineW > 0 test keeps a word that opens a line from leaving a blank line above
            // it. With width 100, 70 used and a word of 40, 110 is too much and the word moves
            // down. The 0.01 absorbs float rounding when the width equals the text's own.
            if (lineW > 0 && lineW + w > wrapWidth + 0.01f) newLine();
            if (w > wrapWidth + 0.01f) {
                // Longer than a line by itself: break between characters.
                size_t k = 0;
                std::string chunk;
                while (k < piece.size()) {
                    size_t start = k;
                    NextCodePoint(piece, k);
                    std::string_view cp = piece.substr(start, k - start);
                    // The whole chunk is measured with the new character, not the character alone,
                    // so the test follows the painter's measure of joined text.
                    float cw = Measure(TrimRight(chunk + std::string(cp)), runSize, runBold).x;
                    // A chunk takes at least one character even if that is wider than the line, so
                    // the loop ends at any width. Without a painter, "abcdef" at size 20 is 11 per
                    // letter; a width of 35 gives "abc" and "def".
                    if (!chunk.empty() && lineW + cw > wrapWidth + 0.01f) {
                        append(r, runSize, runBold, chunk);
                        newLine();
                        chunk.clear();
                    }
                    chunk.append(cp);
                }
                if (!chunk.empty()) {
                    append(r, runSize, runBold, chunk);
                    lineW += Measure(chunk, runSize, runBold).x;
                }
                continue;
            }
            append(r, runSize, runBold, piece);
            // The full piece counts here, spaces included, because the next word starts behind
            // them.
            lineW += Measure(piece, runSize, runBold).x;
        }
    }

    // Measure the runs as they will be drawn.
    out.width = out.height = 0;
    for (Line& line : out.lines) {
        float x = 0, h = 0;
        for (size_t k = 0; k < line.runs.size(); ++k) {
            Run& run = line.runs[k];
            const bool lastRun = k + 1 == line.runs.size();
            Vector2 full = Measure(run.text, run.size, run.bold);
            run.x = x;
            // The line's last run leaves out its trailing spaces, so centred and right-aligned
            // lines sit by their visible text. Earlier runs keep theirs, as the next run begins
            // after them.
            run.width = lastRun ? Measure(TrimRight(run.text), run.size, run.bold).x : full.x;
            run.height = full.y;
            x += full.x;
            h = std::fmax(h, full.y);
        }
        // A blank line has no run to take a height from and uses the label's own size.
        if (line.runs.empty()) h = Measure("", size, bold_).y;
        line.width = line.runs.empty() ? 0 : line.runs.back().x + line.runs.back().width;
        // Spacing is part of the line's height: two lines of 24 with spacing 1.5 make 36 each and
        // 72 in total.
        line.height = h * lineSpacing_;
        out.width = std::fmax(out.width, line.width);
        out.height += line.height;
    }
    out.valid = true;
}

void Text::BuildFitted(const Rect& r, Layout& out) const {
    const float wrapW = wrap_ ? r.width : -1.0f;
    if (!autoSize_) {
        Build(fontSize_, wrapW, out);
    } else {
        // Auto-size tries whole sizes, so the range is rounded inwards. If none fits, best stays
        // at the smallest.
        int lo = static_cast<int>(std::ceil(fontSizeMin_)), hi = static_cast<int>(std::floor(fontSizeMax_));
        int best = lo;
        // Binary search for the largest size that fits, on the premise that a size above one that
        // is too big is too big as well. From 18 to 72 it tries 45 first, then 31 or 59.
        while (lo <= hi) {
            int mid = (lo + hi) / 2;
            Build(static_cast<float>(mid), wrapW, out);
            bool fits = out.height <= r.height + 0.01f && out.width <= r.width + 0.01f;
            if (fits) {
                best = mid;
                lo = mid + 1;
            } else {
                hi = mid - 1;
            }
        }
        // The last size tried need not be the best: in 18 to 20, 19 fits and 20 then fails,
        // leaving out with the lines for 20.
        Build(static_cast<float>(best), wrapW, out);
    }
    if (overflow_ != Overflow::Overflow && out.height > r.height + 0.01f) {
        bool dropped = false;
        // Lines go from the bottom until the rest fits: three lines of 24 in a box of 50 come down
        // to 48. A box lower than one line ends up with none.
        while (!out.lines.empty() && out.height > r.height + 0.01f) {
            out.height -= out.lines.back().height;
            out.spare.push_back(std::move(out.lines.back()));
            out.lines.pop_back();
            dropped = true;
        }
        if (dropped && overflow_ == Overflow::Ellipsis && !out.lines.empty() && !out.lines.back().runs.empty()) {
            Line& line = out.lines.back();
            Run& run = line.runs.back();
            // Spaces before the dots are removed, so they follow the last word directly.
            std::string t(TrimRight(run.text));
            t += "...";
            run.text = t;
            run.width = Measure(run.text, run.size, run.bold).x;
            line.width = run.x + run.width;
        }
        // The widest line may be among those dropped, or the dots may have widened the last one.
        out.width = 0;
        for (auto& l : out.lines) out.width = std::fmax(out.width, l.width);
    }
}

const Text::Layout& Text::CurrentLayout() {
    Rect r = rectTransform() ? rectTransform()->rect() : Rect{};
    // A side of the rect that cannot affect the result is keyed as -1, so resizing along it does
    // not cause a rebuild.
    float wrapKey = (wrap_ || autoSize_) ? r.width : -1.0f;
    float boxKey = (autoSize_ || overflow_ != Overflow::Overflow) ? r.height : -1.0f;
    if (!drawLayout_.valid || drawLayout_.version != version_ || drawLayout_.wrapWidth != wrapKey ||
        drawLayout_.boxHeight != boxKey) {
        BuildFitted(r, drawLayout_);
        drawLayout_.version = version_;
        drawLayout_.wrapWidth = wrapKey;
        drawLayout_.boxHeight = boxKey;
        // Tells Draw that the runs have changed and its rasters no longer match them.
        ++layoutSerial_;
    }
    return drawLayout_;
}

float Text::resolvedFontSize() { return CurrentLayout().fontSize; }

float Text::preferredWidth() const {
    if (!prefLayout_.valid || prefLayout_.version != version_) {
        // With auto-size the label asks for the room its largest size would take.
        Build(autoSize_ ? fontSizeMax_ : fontSize_, -1, prefLayout_);
        prefLayout_.version = version_;
    }
    return prefLayout_.width;
}

float Text::preferredHeight() const {
    if (!wrap_) {
        // Called to fill prefLayout_; the height comes from the same unwrapped layout.
        preferredWidth();
        return prefLayout_.height;
    }
    // The wrapped height follows from the rect's current width, so a new width gives a new height
    // even though the text is unchanged.
    float w = rectTransform() ? rectTransform()->rect().width : 0;
    if (!prefWrapLayout_.valid || prefWrapLayout_.version != version_ || prefWrapLayout_.wrapWidth != w) {
        Build(autoSize_ ? fontSizeMax_ : fontSize_, w, prefWrapLayout_);
        prefWrapLayout_.version = version_;
        prefWrapLayout_.wrapWidth = w;
    }
    return prefWrapLayout_.height;
}

// ---------------------------------------------------------------- drawing

void Text::Draw(UIDrawContext& ctx) {
    RectTransform* rt = rectTransform();
    if (!rt || text_.empty()) return;
    const Layout& L = CurrentLayout();
    const Rect r = rt->rect();
    // Rasterise at the pixel size the label finally covers, so text stays crisp under scaling.
    const float scale = std::fabs(rt->lossyScale().y) * ctx.sy;
    if (scale <= 0) return;
    // Moving the label or changing its colour leaves all three keys as they are, so the sizes are
    // asked again just for new runs, another scale or another painter.
    if (rasterLayoutKey_ != layoutSerial_ || rasterScale_ != scale || rasterPainter_ != &ctx.painter) {
        rasters_.clear();
        for (const Line& line : L.lines)
            for (const Run& run : line.runs) {
                TextStyle st;
                st.pixelSize = std::max(1, static_cast<int>(std::lround(run.size * scale)));
                st.bold = run.bold;
                // The middle value undoes the rounding of the pixel size: 13.4 wanted and 13 used
                // gives about 1.03.
                rasters_.push_back({st, run.size * scale / st.pixelSize, ctx.painter.TextRasterSize(run.text, st)});
            }
        rasterLayoutKey_ = layoutSerial_;
        rasterScale_ = scale;
        rasterPainter_ = &ctx.painter;
        ++rasterBuilds_;
    }
    const Vector2 align = AlignFactors(alignment_);
    // y grows upwards. In a rect 100 high a layout of 40 aligned to the middle starts 30 below the
    // top; a layout taller than the rect gives a negative gap and rises above it.
    float top = r.yMax() - (r.height - L.height) * align.y;
    size_t k = 0;
    const Color base = DrawColor(ctx.alpha);
    for (const Line& line : L.lines) {
        float x0 = r.xMin() + (r.width - line.width) * align.x;
        for (const Run& run : line.runs) {
            // The index moves on before the skips below, or later runs would be paired with the
            // wrong raster.
            const Raster& ras = rasters_[k++];
            if (ras.size.x <= 0 || ras.size.y <= 0) continue;
            Color c = base;
            if (run.hasColor) {
                // A tag's colour replaces the label's colour but not its alpha, so fading the
                // label fades tagged text too. Tint, fade and group alpha are applied here because
                // base is not used.
                c = Color(run.color.r, run.color.g, run.color.b, run.color.a * color_.a) * tint_;
                c.a *= fadeAlpha_ * ctx.alpha;
                if (grayscale()) {
                    float l = c.grayscale();
                    c = Color(l, l, l, c.a);
                }
            }
            // Texture pixels back to label units (the raster is at `scale` times the label's size).
            float w = ras.size.x / scale * ras.scale, h = ras.size.y / scale * ras.scale;
            // Runs of different sizes share the line's bottom.
            float yBottom = top - (lineSpacing_ > 0 ? line.height / lineSpacing_ : line.height);
            // Dividing by the spacing gives back the bare text height, so extra spacing falls
            // below the text: at 24 and 1.5 the text takes the upper 24 of 36.
            Rect local{x0 + run.x, yBottom, w, h};
            if (c.a <= 0 || w <= 0 || h <= 0) continue;
            // The raster's top-left and its pixel steps on the painter.
            const Vector2 o = ToPainter(ctx, local.xMin(), local.yMax());
            // A step is one raster pixel as seen on the painter. Taking it from transformed
            // corners carries the label's rotation and mirroring into the drawing.
            const Vector2 xAxis = (ToPainter(ctx, local.xMax(), local.yMax()) - o) / ras.size.x;
            const Vector2 yAxis = (ToPainter(ctx, local.xMin(), local.yMin()) - o) / ras.size.y;
            ctx.painter.DrawText(run.text, ras.style, o, xAxis, yAxis, c);
        }
        top -= line.height;
    }
}

}  // namespace engine
