#include "backends/win32/SessionClaim.h"

#include <cstdio>

namespace dorvinex::win32 {
namespace {

constexpr const wchar_t* mutexName = L"Local\\dorvinex.clock";
constexpr const wchar_t* className = L"dorvinex.instance";
// What the clock that holds the claim answers the request with, which tells it from a program
// that merely holds a mutex of the same name ("dorv").
constexpr LRESULT hereAsClock = 0x646F7276;
// How long the clocks found have, all together, to answer.
constexpr ULONGLONG answerWithinMilliseconds = 1000;

} // namespace

// The window comes first: a clock that holds the mutex can always be found, even by a start
// that races it.
SessionClaim::SessionClaim(std::function<void()> onAsked, AdmitMessage admit)
    : asked(std::move(onAsked)) {
    if (create(className, 0, nullptr, 0, L"", 0, 0, 0, 0, 0, HWND_MESSAGE)) {
        admit(handle(), comeIntoView);
    }
    mutex = CreateMutexW(nullptr, FALSE, mutexName);
    DWORD error = GetLastError();
    if (mutex != nullptr && error == ERROR_ALREADY_EXISTS) {
        if (askTheOthers()) {
            CloseHandle(mutex);
            mutex = nullptr;
            return;
        }
        std::fputs("dorvinex: the session's clock claim is held by a program that does not "
                   "answer as a clock; starting anyway\n",
                   stderr);
    }
    // A mutex that cannot be opened (another user's of the same name) leaves this clock
    // running: that clock is not this user's.
    claimed = true;
}

SessionClaim::~SessionClaim() {
    if (mutex != nullptr) {
        CloseHandle(mutex);
    }
}

// Every other clock's window gets the request: the one holding the claim answers it and comes
// into view, and a start that lost a race answers nothing.
bool SessionClaim::askTheOthers() const {
    ULONGLONG deadline = GetTickCount64() + answerWithinMilliseconds;
    bool answered = false;
    HWND other = nullptr;
    while ((other = FindWindowExW(HWND_MESSAGE, other, className, nullptr)) != nullptr) {
        ULONGLONG now = GetTickCount64();
        if (other == handle() || now >= deadline) {
            continue;
        }
        DWORD_PTR answer = 0;
        if (SendMessageTimeoutW(other, comeIntoView, 0, 0, SMTO_ABORTIFHUNG | SMTO_ERRORONEXIT,
                                static_cast<UINT>(deadline - now), &answer) != 0 &&
            static_cast<LRESULT>(answer) == hereAsClock) {
            answered = true;
        }
    }
    return answered;
}

LRESULT SessionClaim::onMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == comeIntoView) {
        if (!claimed) {
            return 0;
        }
        // The start goes on (and ends) while this clock comes into view.
        ReplyMessage(hereAsClock);
        if (asked) {
            asked();
        }
        return hereAsClock;
    }
    return byDefault(message, wParam, lParam);
}

} // namespace dorvinex::win32
