#pragma once

#include "forms/Backend.h"

#include <windows.h>

#include <string>
#include <string_view>

namespace dorvinex::win32 {

// A caption's lines as DrawTextW takes them: CRLF between lines.
std::wstring captionForDrawing(std::string_view caption);

// The extent of a caption in the font selected into dc, in that dc's pixels: the widest line
// across, and one font height for each line down, as an auto-sizing label takes it. An empty
// caption is one line high.
SIZE captionExtent(HDC dc, std::string_view caption);
// The same with lines lineHeight pixels high.
SIZE captionExtent(HDC dc, std::string_view caption, LONG lineHeight);

// How the text lines of a clock line stand in its label, in the pixels of dc, whose selected
// font is `font` made at dpi: each is lineHeight high, its glyphs drawn `shift` lower than the
// font itself would draw them below the line's top. The default fonts' stand-ins take the line
// of the font they stand in for.
struct TextLines {
    LONG lineHeight = 0;
    LONG shift = 0;
};
TextLines textLines(HDC dc, const LineFont& font, UINT dpi);

} // namespace dorvinex::win32
