#pragma once

#include <windows.h>

namespace dorvinex::win32 {

// Brings the window, which one of this program's windows hands the keyboard to, to the
// foreground.
void handForegroundTo(HWND window);

// The window that has the keyboard as one of the program's own steps begins (a menu, a move, a
// message box), handed the keyboard back once the step is over: as a window of the program
// goes, the system activates another of its choice, and the clock must not keep the keyboard.
class ForegroundKeeper {
public:
    ForegroundKeeper() : before(GetForegroundWindow()) {}

    // Gives the foreground back if a window of this program has it now, or none does. A window
    // of another program that has it now is the user's choice and keeps it.
    void giveBack() const;

private:
    HWND before;
};

} // namespace dorvinex::win32
