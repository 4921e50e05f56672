#pragma once

#include <windows.h>

#include <string_view>

namespace dorvinex::win32 {

// Clears the clipboard and puts the text there as CF_UNICODETEXT with CRLF line breaks.
void putOnClipboard(HWND owner, std::string_view text);

} // namespace dorvinex::win32
