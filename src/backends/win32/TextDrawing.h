#pragma once

#include "backends/win32/GdiHandles.h"
#include "forms/Backend.h"

#include <array>
#include <string>
#include <string_view>

namespace dorvinex::win32 {

// A text line's font at a resolution.
OwnedFont createLineFont(const LineFont& font, UINT dpi);

// The fonts of the clock's two lines: each made once and kept until a line's font or the
// resolution changes, so that painting and measuring make no font of their own.
class LineFonts {
public:
    // The font for that description at that resolution; it stays valid until two other fonts
    // have been asked for since.
    HFONT get(const LineFont& font, UINT dpi);

private:
    struct Made {
        LineFont font;
        UINT dpi = 0;
        OwnedFont handle;
    };
    std::array<Made, 2> made; // one a line
    size_t lastUsed = 0;
};

// A caption's lines as DrawTextW takes them: CRLF between lines.
std::wstring captionForDrawing(std::string_view caption);

// The extent of a caption in the font selected into dc, in that dc's pixels: the widest line
// across, and one font height for each line down, as an auto-sizing label takes it. An empty
// caption is one line high.
SIZE captionExtent(HDC dc, std::string_view caption);

} // namespace dorvinex::win32
