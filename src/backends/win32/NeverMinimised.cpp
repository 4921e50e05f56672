#include "backends/win32/NeverMinimised.h"

namespace dorvinex::win32 {

void undoMinimise(HWND window, WPARAM sizeType) {
    if (sizeType == SIZE_MINIMIZED) {
        PostMessageW(window, restoreMessage, 0, 0);
    }
}

void restoreFromMinimise(HWND window) {
    if (IsIconic(window) != FALSE) {
        ShowWindow(window, SW_SHOWNOACTIVATE);
    }
}

} // namespace dorvinex::win32
