#pragma once

#include <cstdint>

class QWindow;
struct xcb_connection_t;

namespace dorvinex::qt {

// The one place of the Qt backend that asks which platform Qt runs on. Every other file reaches
// the X display through here: Qt's connection, the atoms, whether the display is XWayland, and
// the requests about focus and stacking that Qt does not make itself.

// Qt's connection to the X display; null when Qt runs on another platform than X11 (xcb).
xcb_connection_t* x11Connection();

// The root window of the connection's first screen.
uint32_t x11Root(xcb_connection_t* connection);

// The atom of that name, made if the server has none yet; none (0) when the server does not
// answer.
uint32_t x11Atom(xcb_connection_t* connection, const char* name);

// Whether the X server offers the extension of that name. False off X11.
bool x11HasExtension(const char* name);

// Whether the X display is XWayland, the X server of a Wayland session. There the compositor,
// not an X window manager, places and stacks windows, and the X server knows the pointer only
// while it is over an X window. Asked of the X server once; false off X11.
bool underXWayland();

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

// Whether the Esc key is down now, whichever window has the keyboard. False off X11.
bool escapeKeyDown();

// Whether a window manager runs on the display. False off X11.
bool windowManagerRuns();

} // namespace dorvinex::qt
