#include "backends/win32/Foreground.h"

namespace dorvinex::win32 {
namespace {

bool ofThisProgram(HWND window) {
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    return process == GetCurrentProcessId();
}

} // namespace

// WORKAROUND: Wine 8.0 without a window manager: a program asks the X server for the focus
// with the time of the last message it took from its queue, and the server refuses a request
// older than its last change of the focus. After a click into one of this program's windows
// (which moves the focus within it at the click's time), a program that has taken no message
// since would be given the foreground but not the keyboard. A message posted to it first
// gives its request a later time: a sent message that it answers makes sure it has come to
// its queue before the activation, which it takes after the posted one. On Windows both
// calls cost next to nothing.
void handForegroundTo(HWND window) {
    constexpr UINT answerWithinMs = 100;
    PostMessageW(window, WM_NULL, 0, 0);
    DWORD_PTR answer = 0;
    SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, answerWithinMs, &answer);
    SetForegroundWindow(window);
}

void ForegroundKeeper::giveBack() const {
    HWND now = GetForegroundWindow();
    if (before == nullptr || now == before || IsWindow(before) == FALSE) {
        return;
    }
    if (now == nullptr || ofThisProgram(now)) {
        handForegroundTo(before);
    }
}

} // namespace dorvinex::win32
