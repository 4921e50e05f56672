#pragma once

#include "forms/Backend.h"

#include <windows.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dorvinex::win32 {

Moment localMoment();
// The user's locale's date and time separators.
DateTimeSeparators localeSeparators();
// Every font family once, in the system's order, without the vertical "@" faces.
std::vector<std::string> fontFamilyNames();
// Clears the clipboard and puts the text there as CF_UNICODETEXT with CRLF line breaks.
void putOnClipboard(HWND owner, std::string_view text);
void showMessageBox(std::string_view text, std::string_view title, MessageBoxOptions options);
// Says in a message box that the program cannot do what (as "make its window") and why.
void showFailure(const wchar_t* what, DWORD error);
std::optional<Colour> pickColour(HWND owner, Colour initial, CustomColours& custom);

} // namespace dorvinex::win32
