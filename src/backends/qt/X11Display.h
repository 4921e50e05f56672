#pragma once

class QWindow;

namespace dorvinex {

// Asks the window manager to leave the window out of task bars and pagers. Set once, before
// the window is first shown; Qt keeps the states it does not manage itself when it shows the
// window again. Does nothing off X11.
void keepOutOfTaskbar(QWindow& window);

} // namespace dorvinex
