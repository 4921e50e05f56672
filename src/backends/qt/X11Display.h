#pragma once

class QWindow;

namespace dorvinex {

// Asks the window manager to leave the window out of task bars and pagers. Set once, before
// the window is first shown; Qt keeps the states it does not manage itself when it shows the
// window again. Does nothing off X11.
void keepOutOfTaskbar(QWindow& window);

// Takes WM_TAKE_FOCUS out of the window's protocols, which Qt offers on every window. A
// window that takes no input but offers it is one that a window manager may still hand the
// focus to, and some do. Set once, after the window exists. Does nothing off X11.
void offerNoFocus(QWindow& window);

} // namespace dorvinex
