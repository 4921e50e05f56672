#include "backends/win32/Foreground.h"

namespace dorvinex::win32 {
namespace {

HWND handedTo = nullptr;

bool ofThisProgram(HWND window) {
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    return process == GetCurrentProcessId();
}

bool underWine() {
    HMODULE system = GetModuleHandleW(L"ntdll.dll");
    return system != nullptr && GetProcAddress(system, "wine_get_version") != nullptr;
}

} // namespace

HWND keyboardWindow() {
    HWND foreground = GetForegroundWindow();
    if (foreground == nullptr && handedTo != nullptr && IsWindow(handedTo) != FALSE) {
        return handedTo;
    }
    return foreground;
}

void askForKeyboardAgain(HWND window) {
    HWND focus = GetFocus();
    if (underWine() && GetForegroundWindow() == window && focus != nullptr &&
        GetAncestor(focus, GA_ROOT) == window) {
        SetFocus(nullptr);
        SetFocus(focus);
    }
}

// WORKAROUND: Wine 8.0 without a window manager: a program asks the X server for the focus
// with the time of the last message it took from its queue, and the server refuses a request
// older than its last change of the focus. After a click into one of this program's windows
// (which moves the focus within it at the click's time), a program that has taken no message
// since would be given the foreground but not the keyboard. A message posted to it first
// gives its request a later time when it takes that message before the activation: a sent
// message that it answers gives it the moment to (it takes a sent activation before a posted
// message, which handForegroundBackTo deals with). On Windows both calls cost next to
// nothing.
void handForegroundTo(HWND window) {
    constexpr UINT answerWithinMs = 100;
    PostMessageW(window, WM_NULL, 0, 0);
    DWORD_PTR answer = 0;
    SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, answerWithinMs, &answer);
    if (SetForegroundWindow(window) != FALSE) {
        handedTo = window;
    }
}

// WORKAROUND: Wine 8.0 without a window manager: a program takes a sent activation before a
// posted message that came first, so a busy one may still ask for the focus with the time of
// its last message and be refused. An activation posted after the foreground has gone to it
// comes to it after the sent one, with a time of its own, and its default handling asks for
// the focus once more. Under Wine only: on Windows the activation has been sent already.
void handForegroundBackTo(HWND window) {
    handForegroundTo(window);
    if (handedTo == window && underWine()) {
        PostMessageW(window, WM_ACTIVATE, WA_ACTIVE, 0);
    }
}

HWND ForegroundKeeper::toGiveBackTo() const {
    HWND now = GetForegroundWindow();
    if (before == nullptr || now == before || IsWindow(before) == FALSE) {
        return nullptr;
    }
    return now == nullptr || ofThisProgram(now) ? before : nullptr;
}

void ForegroundKeeper::giveBack() const {
    if (HWND window = toGiveBackTo(); window != nullptr) {
        handForegroundTo(window);
    }
}

void ForegroundKeeper::giveBackAfterClose() const {
    if (HWND window = toGiveBackTo(); window != nullptr) {
        handForegroundBackTo(window);
    }
}

} // namespace dorvinex::win32
