#pragma once

#include <string>
#include <string_view>

namespace dorvinex {

// The program's UTF-8 text as the UTF-16 of the Windows API and back. An invalid sequence
// becomes U+FFFD.
std::wstring utf8ToWide(std::string_view utf8);
std::string wideToUtf8(std::wstring_view wide);

// Text in one of the system's code pages (such as CP_ACP) as UTF-16 and back. Characters that
// code page lacks become its default character ("?").
std::wstring codePageToWide(std::string_view text, unsigned codePage);
std::string wideToCodePage(std::wstring_view wide, unsigned codePage);

} // namespace dorvinex
