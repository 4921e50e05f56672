#include "backends/win32/TextDrawing.h"

#include "backends/win32/Dpi.h"
#include "face/LineMetrics.h"
#include "settings/win32/WideText.h"

#include <algorithm>
#include <optional>

namespace dorvinex::win32 {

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
    return captionExtent(dc, caption, metrics.tmHeight);
}

SIZE captionExtent(HDC dc, std::string_view caption, LONG lineHeight) {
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
    return {widest, lines * lineHeight};
}

TextLines textLines(HDC dc, const LineFont& font, UINT dpi) {
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    if (std::optional<LineBox> box = defaultFontLine(font.name, -fontHeight(font.size, dpi))) {
        return {box->height(), box->ascent - metrics.tmAscent};
    }
    return {metrics.tmHeight, 0};
}

} // namespace dorvinex::win32
