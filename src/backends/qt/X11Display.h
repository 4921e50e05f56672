#pragma once

class QWindow;

namespace dorvinex {

// Asks the window manager to leave the window out of task bars and pagers. Set before each
// show: a window manager forgets the states of a hidden window, and Qt keeps those it does not
// manage itself when it shows the window. A state already set is not added twice. Does nothing
// off X11.
void keepOutOfTaskbar(QWindow& window);

} // namespace dorvinex
