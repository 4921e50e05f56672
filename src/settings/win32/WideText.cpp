/*
 * Converts text between a code page and UTF-16. Each general function calls Windows twice, first
 * without a buffer to learn the length, then to fill a string of just that length; the UTF-8 pair
 * calls these with CP_UTF8.
 */
#include "settings/win32/WideText.h"

#include <windows.h>

#include <climits>

namespace dorvinex {

std::wstring codePageToWide(std::string_view text, unsigned codePage) {
    // The API counts in int; no text of this program comes near that.
    if (text.empty() || text.size() > INT_MAX) {
        return {};
    }
    // An explicit length needs no terminator and counts none: "a\r\n" gives 3.
    int length = static_cast<int>(text.size());
    int wideLength = MultiByteToWideChar(codePage, 0, text.data(), length, nullptr, 0);
    // A failed count is 0, which makes the result an empty string.
    std::wstring wide(static_cast<std::size_t>(wideLength), L'\0');
    MultiByteToWideChar(codePage, 0, text.data(), length, wide.data(), wideLength);
    return wide;
}

std::string wideToCodePage(std::wstring_view wide, unsigned codePage) {
    if (wide.empty() || wide.size() > INT_MAX) {
        return {};
    }
    int length = static_cast<int>(wide.size());
    int textLength =
        WideCharToMultiByte(codePage, 0, wide.data(), length, nullptr, 0, nullptr, nullptr);
    std::string text(static_cast<std::size_t>(textLength), '\0');
    WideCharToMultiByte(codePage, 0, wide.data(), length, text.data(), textLength, nullptr,
                        nullptr);
    return text;
}

std::wstring utf8ToWide(std::string_view utf8) {
    return codePageToWide(utf8, CP_UTF8);
}

std::string wideToUtf8(std::wstring_view wide) {
    return wideToCodePage(wide, CP_UTF8);
}

} // namespace dorvinex
