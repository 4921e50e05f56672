#include "backends/win32/Foreground.h"

namespace dorvinex::win32 {
namespace {

bool ofThisProgram(HWND window) {
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    return process == GetCurrentProcessId();
}

} // namespace

void ForegroundKeeper::giveBack() const {
    HWND now = GetForegroundWindow();
    if (before == nullptr || now == before || IsWindow(before) == FALSE) {
        return;
    }
    if (now == nullptr || ofThisProgram(now)) {
        SetForegroundWindow(before);
    }
}

} // namespace dorvinex::win32
