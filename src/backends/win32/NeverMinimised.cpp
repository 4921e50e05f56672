#include "backends/win32/NeverMinimised.h"

namespace dorvinex::win32 {

void undoMinimise(HWND window) {
    if (IsIconic(window) != FALSE) {
        PostMessageW(window, restoreMessage, 0, 0);
    }
}

void restoreFromMinimise(HWND window) {
    if (IsIconic(window) != FALSE) {
        ShowWindow(window, SW_SHOWNOACTIVATE);
        // The windows it owns, which its minimise hid, come back with it, as at SC_RESTORE.
        ShowOwnedPopups(window, TRUE);
    }
}

} // namespace dorvinex::win32
