#pragma once

#include <windows.h>

namespace dorvinex::win32 {

// The window that has the keyboard as one of the program's own steps begins (a menu, a move, a
// message box, a dialog's show), handed the keyboard back once the step is over. The system
// gives the activation to the next window of the program when the foreground one goes, and the
// clock, which never takes the keyboard, must not keep it.
// Brings the window, which another of this program's windows hands the keyboard to, to the
// foreground.
void handForegroundTo(HWND window);

class ForegroundKeeper {
public:
    ForegroundKeeper() : before(GetForegroundWindow()) {}

    // The window that had the foreground at the start.
    HWND window() const { return before; }

    // Gives the foreground back if a window of this program has it now, or none does. A window
    // of another program that has it now is the user's choice and keeps it.
    void giveBack() const;

private:
    HWND before;
};

} // namespace dorvinex::win32
