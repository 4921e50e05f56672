#include "face/LineMetrics.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace dorvinex {

namespace {

// The layout of the face's two lines takes its geometry from these fonts' lines: MS PGothic's
// is one em high, Times New Roman's about 1.1 em. Other systems put fonts of other metrics in
// their place: a CJK font's line is nearly half an em taller than MS PGothic's, and lines
// measured and drawn by it stand lower on the face than that geometry means them, the lower
// line's digits below the No Frame region. Measured and drawn by the named font's own line,
// a stand-in shows where the font it stands in for would; on a system that has the font itself
// the two lines are the same.
struct FontLine {
    std::string_view names[3];
    int ascent;     // usWinAscent, in font units
    int descent;    // usWinDescent
    int unitsPerEm; // the em, in font units
};

constexpr FontLine fontLines[] = {
    {{"ms pゴシック", "ＭＳ Ｐゴシック", "ms pgothic"}, 220, 36, 256},
    {{"times new roman"}, 1825, 443, 2048},
};

std::string latinLower(std::string_view text) {
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](char c) {
        return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    });
    return lower;
}

// Each extent is rounded to whole pixels by itself, as the system's text metrics are.
int scaled(int units, int emPixels, int unitsPerEm) {
    return static_cast<int>(std::nearbyint(static_cast<double>(units) * emPixels / unitsPerEm));
}

} // namespace

std::optional<LineBox> defaultFontLine(std::string_view fontName, int emPixels) {
    const std::string name = latinLower(fontName);
    for (const FontLine& font : fontLines) {
        if (std::find(std::begin(font.names), std::end(font.names), name) != std::end(font.names)) {
            return LineBox{scaled(font.ascent, emPixels, font.unitsPerEm),
                           scaled(font.descent, emPixels, font.unitsPerEm)};
        }
    }
    return std::nullopt;
}

} // namespace dorvinex
