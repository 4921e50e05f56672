#pragma once

class QWindow;

namespace dorvinex {

// Asks the window manager to leave the window out of task bars and pagers. Set once, before
// the window is first shown; Qt keeps the states it does not manage itself when it shows the
// window again. Does nothing off X11.
void keepOutOfTaskbar(QWindow& window);

// The window of another program that holds the keyboard focus, or 0 when the focus is on a
// window of this program or on none. Always 0 off X11.
unsigned long otherProgramsFocus();

// Gives the keyboard focus back to that window of another program if no window holds it now:
// through the window manager when one runs, as a pager does for the user, else directly. Does
// nothing off X11.
void giveFocusBack(unsigned long window);

// Whether a window manager runs on the display. False off X11.
bool windowManagerRuns();

} // namespace dorvinex
