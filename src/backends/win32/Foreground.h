#pragma once

#include <windows.h>

namespace dorvinex::win32 {

// The window that has the keyboard: the foreground window, or, while there is none, the window
// this program last handed the foreground to. WORKAROUND: Wine 8.0: the foreground handed to
// another program reads as none until that program has taken up its activation, which on a
// loaded machine can take a quarter of a second.
HWND keyboardWindow();

// Sets the keyboard focus anew where it is, when it is in the window and the window is the
// foreground one, which asks the X server for the focus once more, with the time of the message
// being handled. WORKAROUND: Wine 8.0 without a window manager: a window of this program may
// be left without the X server's focus though the system counts it as the foreground one, and
// only a move of the focus within it asks the server again. Under Wine only.
void askForKeyboardAgain(HWND window);

// Brings the window, which one of this program's windows hands the keyboard to, to the
// foreground.
void handForegroundTo(HWND window);

// The same as one of this program's windows closes, where nothing of the program takes the
// keyboard next.
void handForegroundBackTo(HWND window);

// The window that has the keyboard as one of the program's own steps begins (a menu, a move, a
// message box), handed the keyboard back once the step is over: as a window of the program
// goes, the system activates another of its choice, and the clock must not keep the keyboard.
class ForegroundKeeper {
public:
    ForegroundKeeper() : before(keyboardWindow()) {}

    // Gives the foreground back if a window of this program has it now, or none does. A window
    // of another program that has it now is the user's choice and keeps it.
    void giveBack() const;
    // The same once the step's window has closed.
    void giveBackAfterClose() const;

private:
    HWND toGiveBackTo() const;

    HWND before;
};

} // namespace dorvinex::win32
