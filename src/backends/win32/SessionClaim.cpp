#include "backends/win32/SessionClaim.h"

namespace dorvinex::win32 {
namespace {

constexpr const wchar_t* mutexName = L"Local\\dorvinex.clock";
constexpr const wchar_t* className = L"dorvinex.instance";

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
        CloseHandle(mutex);
        mutex = nullptr;
        askTheOthers();
        return;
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

// Every other clock's window gets the request: the one holding the claim acts on it, and a start
// that lost a race ends before it reads its messages.
void SessionClaim::askTheOthers() const {
    HWND other = nullptr;
    while ((other = FindWindowExW(HWND_MESSAGE, other, className, nullptr)) != nullptr) {
        if (other != handle()) {
            PostMessageW(other, comeIntoView, 0, 0);
        }
    }
}

LRESULT SessionClaim::onMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == comeIntoView) {
        if (claimed && asked) {
            asked();
        }
        return 0;
    }
    return byDefault(message, wParam, lParam);
}

} // namespace dorvinex::win32
