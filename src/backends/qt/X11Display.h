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

} // namespace dorvinex
