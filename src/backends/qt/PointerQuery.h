#pragma once

#include "face/Values.h"

#include <optional>

class QScreen;
struct xcb_query_pointer_reply_t;

namespace dorvinex::qt {

// The pointer's place on the screen and whether Ctrl is held.
struct PointerState {
    Point place; // logical pixels
    bool ctrl = false;
    bool leftButton = false; // the left (first) mouse button is down
};

// Asks the display for the pointer and the Ctrl key together: on X11 one QueryPointer request,
// which returns the position and the modifier mask at once. None when the display cannot say
// (the pointer on another screen of the display, a lost connection).
std::optional<PointerState> queryPointer();

// The state a QueryPointer reply tells; none when the pointer is on another screen.
std::optional<PointerState> pointerStateIn(const xcb_query_pointer_reply_t& reply);

// X counts device pixels from the root's corner. Qt gives each screen a scale of its own and
// keeps the screen's corner at its device place, counting logical pixels from there.

// A place on the display in device pixels, as X reports it, in logical pixels: through the
// screen that holds it, and through the primary one when none does.
Point logicalPoint(int x, int y);

// An area in logical pixels in the display's device pixels, through that screen (as it is
// where none is given).
Rect deviceRect(Rect area, const QScreen* screen);

} // namespace dorvinex::qt
