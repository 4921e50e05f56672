#pragma once

class QWindow;

namespace dorvinex {

// Asks the window manager to leave the window out of task bars and pagers. Set before each
// show: a window manager forgets the states of a hidden window, and Qt keeps those it does not
// manage itself when it shows the window. A state already set is not added twice. Does nothing
// off X11.
void keepOutOfTaskbar(QWindow& window);

// Takes WM_TAKE_FOCUS out of the window's protocols, which Qt offers on every window. A
// window that takes no input but offers it is one that a window manager may still hand the
// focus to, and some do. Set once, after the window exists. Does nothing off X11.
void offerNoFocus(QWindow& window);

// Keeps the window's contents where they are on the screen when the window moves and resizes
// at once (static bit gravity), until the program draws anew. Set once, after the window
// exists. Does nothing off X11.
void keepContentsInPlace(QWindow& window);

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
