#include "backends/win32/TextDrawing.h"

#include "backends/win32/Dpi.h"
#include "settings/win32/WideText.h"

#include <algorithm>

namespace dorvinex::win32 {

OwnedFont createLineFont(const LineFont& font, UINT dpi) {
    LOGFONTW description{};
    description.lfHeight = fontHeight(font.size, dpi);
    description.lfWeight = font.bold ? FW_BOLD : FW_NORMAL;
    description.lfItalic = font.italic ? TRUE : FALSE;
    description.lfCharSet = DEFAULT_CHARSET;
    description.lfOutPrecision = OUT_DEFAULT_PRECIS;
    description.lfClipPrecision = CLIP_DEFAULT_PRECIS;
    description.lfQuality = DEFAULT_QUALITY;
    description.lfPitchAndFamily = DEFAULT_PITCH | FF_DONTCARE;
    std::wstring name = utf8ToWide(font.name);
    name.copy(description.lfFaceName, LF_FACESIZE - 1);
    return OwnedFont(CreateFontIndirectW(&description));
}

HFONT LineFonts::get(const LineFont& font, UINT dpi) {
    for (size_t i = 0; i < made.size(); ++i) {
        if (made[i].handle && made[i].dpi == dpi && made[i].font == font) {
            lastUsed = i;
            return made[i].handle.get();
        }
    }
    // A line's font changed: the one not used last makes way, as the other line still uses
    // the one that was.
    size_t slot = made[0].handle ? 1 - lastUsed : 0;
    made[slot] = {font, dpi, createLineFont(font, dpi)};
    lastUsed = slot;
    return made[slot].handle.get();
}

std::wstring captionForDrawing(std::string_view caption) {
    std::wstring wide = utf8ToWide(caption);
    std::wstring out;
    out.reserve(wide.size() + 8);
    for (wchar_t c : wide) {
        if (c == L'\n') {
            out += L'\r';
        }
        out += c;
    }
    return out;
}

SIZE captionExtent(HDC dc, std::string_view caption) {
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    std::wstring wide = utf8ToWide(caption);
    LONG widest = 0;
    LONG lines = 0;
    size_t start = 0;
    while (true) {
        size_t end = wide.find(L'\n', start);
        std::wstring_view line(wide.data() + start,
                               (end == std::wstring::npos ? wide.size() : end) - start);
        if (!line.empty() && line.back() == L'\r') {
            line.remove_suffix(1);
        }
        SIZE extent{};
        GetTextExtentPoint32W(dc, line.data(), static_cast<int>(line.size()), &extent);
        widest = std::max(widest, extent.cx);
        ++lines;
        if (end == std::wstring::npos) {
            break;
        }
        start = end + 1;
    }
    return {widest, lines * metrics.tmHeight};
}

} // namespace dorvinex::win32
