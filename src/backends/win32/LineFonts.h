#pragma once

#include "backends/win32/GdiHandles.h"
#include "forms/Backend.h"

#include <array>
#include <string>
#include <vector>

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

// Every font family once, in the system's order, without the vertical "@" faces.
std::vector<std::string> fontFamilyNames();

} // namespace dorvinex::win32
