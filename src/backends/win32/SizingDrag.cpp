#include "backends/win32/SizingDrag.h"

namespace dorvinex::win32 {

// The clock never has the keyboard, so Esc comes as a key message only while a dialog of the
// program has it; otherwise the key's state tells, which the system keeps for every program.
// A window in the background holding the capture does not see the button's release outside
// itself: the next move over it, with the button up, ends the drag instead, and the place of
// that move, which may be anywhere, is not taken.
SizingStep sizingStepOf(const MSG& message, HWND window, bool escapeDown) {
    if (escapeDown || (message.message == WM_KEYDOWN && message.wParam == VK_ESCAPE)) {
        return SizingStep::cancel;
    }
    if (message.hwnd != window) {
        return SizingStep::other;
    }
    switch (message.message) {
    case WM_MOUSEMOVE:
        return (message.wParam & MK_LBUTTON) != 0 ? SizingStep::follow : SizingStep::end;
    case WM_LBUTTONUP:
        return SizingStep::release;
    default:
        return SizingStep::other;
    }
}

} // namespace dorvinex::win32
