#pragma once
// Text labels with rich-text tags (<color=#RRGGBB[AA]>, <b>, <size=N>), alignment, wrapping,
// overflow and auto-size. Measured and drawn through the painter; the layout and the runs' pixel
// sizes are cached per label and rebuilt only when something they depend on changes.
#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/Graphic.h"

namespace engine {

struct TextRun {
    std::string text;
    Color color;
    bool hasColor = false;  // else the label's colour
    bool bold = false;
    float size = 0;  // 0: the label's size
};

class Text : public Graphic, public ILayoutElement {
public:
    enum class Overflow { Overflow, Ellipsis, Truncate };

    const std::string& text() const { return text_; }
    // Setting the same text again does nothing.
    void SetText(std::string_view t);

    float fontSize() const { return fontSize_; }
    void SetFontSize(float s);
    TextAnchor alignment() const { return alignment_; }
    void SetAlignment(TextAnchor a);
    bool enableWordWrapping() const { return wrap_; }
    void SetWordWrapping(bool w);
    Overflow overflowMode() const { return overflow_; }
    void SetOverflowMode(Overflow o);
    bool enableAutoSizing() const { return autoSize_; }
    void SetAutoSizing(bool on);
    float fontSizeMin() const { return fontSizeMin_; }
    float fontSizeMax() const { return fontSizeMax_; }
    void SetAutoSizeRange(float mn, float mx);
    bool bold() const { return bold_; }
    void SetBold(bool b);
    float lineSpacing() const { return lineSpacing_; }  // multiplier, 1 = normal
    void SetLineSpacing(float s);
    bool richText = true;

    // The size auto-size picked at the last layout (the font size without auto-size).
    float resolvedFontSize();

    float minWidth() const override { return 0; }
    float minHeight() const override { return 0; }
    float preferredWidth() const override;
    float preferredHeight() const override;
    float flexibleWidth() const override { return -1; }
    float flexibleHeight() const override { return -1; }

    void Draw(UIDrawContext& ctx) override;
    void Reflect(FieldVisitor& v) override;

    static void ParseRichText(std::string_view src, std::vector<TextRun>& out);
    // Size of a run in label units: the current painter's measure, or an estimate without one.
    static Vector2 Measure(std::string_view utf8, float size, bool bold);

    // Counters for tests: how often the layout was rebuilt and the runs sized anew.
    int layoutBuilds() const { return layoutBuilds_; }
    int rasterBuilds() const { return rasterBuilds_; }

    struct Run {
        std::string text;
        Color color;
        bool hasColor;
        bool bold;
        float size;
        float x, width, height;
    };
    struct Line {
        std::vector<Run> runs;
        float width = 0, height = 0;
    };
    struct Layout {
        std::vector<Line> lines;
        std::vector<Line> spare;  // lines of earlier builds, reused with their room
        float width = 0, height = 0;  // widest line, total height
        float fontSize = 0;
        // What it was built for.
        uint32_t version = 0;
        float wrapWidth = -1, boxHeight = -1;
        bool valid = false;
    };
    // The layout as drawn into the current rect.
    const Layout& CurrentLayout();

private:
    void Changed();
    void Build(float size, float wrapWidth, Layout& out) const;
    void BuildFitted(const Rect& r, Layout& out) const;

    std::string text_;
    float fontSize_ = 36;
    TextAnchor alignment_ = TextAnchor::UpperLeft;
    bool wrap_ = true;
    Overflow overflow_ = Overflow::Overflow;
    bool autoSize_ = false;
    float fontSizeMin_ = 18, fontSizeMax_ = 72;
    bool bold_ = false;
    float lineSpacing_ = 1.0f;

    uint32_t version_ = 1;
    mutable std::vector<TextRun> parsed_;
    mutable uint32_t parsedVersion_ = 0;
    Layout drawLayout_;
    mutable Layout prefLayout_;      // no wrapping
    mutable Layout prefWrapLayout_;  // wrapped at the rect's width
    mutable int layoutBuilds_ = 0;

    // A run as the painter draws it: its pixel size, that size back to the run's, its raster's size.
    struct Raster {
        TextStyle style;
        float scale = 1;
        Vector2 size;
    };
    std::vector<Raster> rasters_;
    uint32_t rasterLayoutKey_ = 0;
    float rasterScale_ = 0;
    const Painter* rasterPainter_ = nullptr;
    uint32_t layoutSerial_ = 0;
    int rasterBuilds_ = 0;
};

// The names ported code uses for the same label.
using TextMeshProUGUI = Text;
using TMP_Text = Text;

}  // namespace engine
