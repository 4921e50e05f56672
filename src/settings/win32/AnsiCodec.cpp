/*
 * Converts between the program's UTF-8 and the ANSI code page, each way through UTF-16, with CRLF
 * line breaks.
 */
#include "settings/win32/AnsiCodec.h"

#include "settings/win32/WideText.h"

#include <windows.h>

namespace dorvinex {

TextCodec ansiCodePageCodec() {
    return TextCodec{
        [](std::string_view utf8) { return wideToCodePage(utf8ToWide(utf8), CP_ACP); },
        [](std::string_view ansi) { return wideToUtf8(codePageToWide(ansi, CP_ACP)); },
        "\r\n",
    };
}

} // namespace dorvinex
