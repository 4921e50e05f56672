#pragma once

#include "backends/win32/GdiHandles.h"
#include "forms/Backend.h"

#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace dorvinex::win32 {

// Whether a face of that name is installed.
using FaceInstalled = std::function<bool(std::wstring_view face)>;
bool faceInstalled(std::wstring_view face);

// The face GDI is asked for, for a font name as the settings hold it. The upper line's default
// name and its full-width form name no installed face, and GDI would put a face of its own
// choosing (Latin on most systems) in their place: they stand for the first Japanese face
// installed of MS PGothic, Yu Gothic UI and Meiryo. Any other name is used as it stands.
std::wstring faceFor(std::string_view name, const FaceInstalled& installed = faceInstalled);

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
