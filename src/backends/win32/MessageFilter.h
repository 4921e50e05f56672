#pragma once

#include <windows.h>

#include <functional>

namespace dorvinex::win32 {

// Lets message reach window from processes of lower integrity: the filter of User Interface
// Privilege Isolation drops their messages to an elevated program's windows otherwise.
using AdmitMessage = std::function<void(HWND window, UINT message)>;

// The system's filter call, ChangeWindowMessageFilterEx.
void admitFromLowerIntegrity(HWND window, UINT message);

} // namespace dorvinex::win32
