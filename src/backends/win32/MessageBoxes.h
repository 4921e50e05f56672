#pragma once

#include "forms/Backend.h"

#include <windows.h>

#include <optional>
#include <string_view>

namespace dorvinex::win32 {

void showMessageBox(std::string_view text, std::string_view title, MessageBoxOptions options);
// Says in a message box that the program cannot do what (as "make its window") and why.
void showFailure(const wchar_t* what, DWORD error);
std::optional<Colour> pickColour(HWND owner, Colour initial, CustomColours& custom);

} // namespace dorvinex::win32
