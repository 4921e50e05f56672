#pragma once

#include <optional>
#include <string_view>

namespace dorvinex {

// One line of text in pixels: the glyphs stand on a baseline `ascent` below the line's top,
// and the line is ascent + descent high.
struct LineBox {
    int ascent = 0;
    int descent = 0;
    int height() const { return ascent + descent; }
};

// The line of the two Windows fonts the settings name by default, "ms pゴシック" (MS PGothic)
// and "times new roman", from those fonts' own metrics at an em of emPixels; none for any other
// name. The names match whatever the case of their Latin letters.
std::optional<LineBox> defaultFontLine(std::string_view fontName, int emPixels);

} // namespace dorvinex
