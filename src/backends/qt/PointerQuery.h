#pragma once

#include "face/Values.h"

#include <optional>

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

// A place on the display in device pixels, as X reports it, in logical pixels.
Point logicalPoint(int x, int y);

} // namespace dorvinex::qt
