#include "face/LineMetrics.h"

#include "face/TextLayout.h"
#include "face/WindowShape.h"

#include <gtest/gtest.h>

namespace dorvinex {
namespace {

TEST(DefaultFontLine, TheDefaultFontsLinesAtTheirSizes) {
    struct Case {
        const char* name;
        int em;
        std::optional<LineBox> line;
    } cases[] = {
        {"ms pゴシック", 12, LineBox{10, 2}}, // 9 points
        {"MS PGothic", 12, LineBox{10, 2}},      {"ＭＳ Ｐゴシック", 21, LineBox{18, 3}},
        {"times new roman", 21, LineBox{19, 5}}, // 16 points
        {"Times New Roman", 12, LineBox{11, 3}}, {"Times New Roman Bold", 21, std::nullopt},
        {"Liberation Serif", 21, std::nullopt},
    };
    for (const Case& c : cases) {
        std::optional<LineBox> line = defaultFontLine(c.name, c.em);
        ASSERT_EQ(line.has_value(), c.line.has_value()) << c.name;
        if (line) {
            EXPECT_EQ(line->ascent, c.line->ascent) << c.name << " " << c.em;
            EXPECT_EQ(line->descent, c.line->descent) << c.name << " " << c.em;
        }
    }
}

// With the default fonts at their default sizes the labels are 12 and 24 pixels high, as the
// layout's geometry has them, and both lines stand whole inside the No Frame region at every
// body height from 47 rows up; below that the band is too short for a 16-point line, and the
// geometry itself puts the lower line's baseline under the region.
TEST(DefaultFontLine, BothDefaultLinesStandInsideTheNoFrameRegion) {
    const LineBox upper = *defaultFontLine("ms pゴシック", 12);
    const LineBox lower = *defaultFontLine("times new roman", 21);
    EXPECT_EQ(upper.height(), 12);
    EXPECT_EQ(lower.height(), 24);
    const int frame = 4; // the sizing frame around the body, which the region's rectangle counts
    for (int sy = 47; sy <= 146; ++sy) {
        const Rect region = regionFor(false, true, 126, sy);
        const int firstRow = region.top - frame; // body rows the region shows
        const int lastRow = region.bottom - frame - 1;
        LinePlaces places =
            placeLines(textBandTopRow, sy, 126, {40, static_cast<double>(upper.height())},
                       {60, static_cast<double>(lower.height())});
        EXPECT_GE(places.top0, firstRow) << sy;
        EXPECT_LE(places.top0 + upper.ascent, lastRow + 1) << sy;
        // The glyphs stand on the row above the baseline.
        EXPECT_LE(places.top1 + lower.ascent, lastRow + 1) << sy;
    }
}

} // namespace
} // namespace dorvinex
