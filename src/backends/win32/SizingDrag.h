#pragma once

#include <windows.h>

namespace dorvinex::win32 {

// What one message of the queue does to the user's drag of the clock's sizing frame.
enum class SizingStep {
    follow,  // the pointer moved with the button down: the window takes its size there
    release, // the button went up: the size at that place is the last one
    cancel,  // Esc: the window takes back its size at the press, and the drag ends
    end,     // the button is up already, the release not seen: the drag ends as it is
    other,   // a message for its window as usual
};

// The step that message is to the drag of window's frame, escapeDown telling whether the Esc
// key is down now.
SizingStep sizingStepOf(const MSG& message, HWND window, bool escapeDown);

} // namespace dorvinex::win32
