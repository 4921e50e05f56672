#include "backends/win32/MessageFilter.h"

namespace dorvinex::win32 {

// A program that is not elevated has nothing filtered: the call changes nothing there, and its
// failure (a window of another process, say) leaves the window as it was.
void admitFromLowerIntegrity(HWND window, UINT message) {
    ChangeWindowMessageFilterEx(window, message, MSGFLT_ALLOW, nullptr);
}

} // namespace dorvinex::win32
