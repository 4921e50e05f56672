#pragma once

namespace dorvinex::qt {

// WORKAROUND: XWayland (Xwayland 22.1, sway 1.7): when the compositor brings the pointer onto an
// X window, the X server shows its pointer there, but its next press goes down where the
// pointer's last motion over an X window left off: the entry is no motion of the compositor's
// pointer device. A press that comes before any further move lands on another window or on none,
// or elsewhere on this one: a person who comes onto the sizing frame from outside and presses
// there sizes nothing, or moves the clock. An XTest motion to where the server shows the pointer
// makes that place the next press's.
//
// Only on an XWayland older than 23.1, which keeps XTest input inside the X server; later ones
// may hand it on to the compositor, which can ask the user to allow it. Does nothing elsewhere.
class PressPlace {
public:
    // The pointer entered or moved over the window.
    void pointerCame();
    // The pointer left the window.
    void pointerLeft() { placed = false; }

private:
    // Where the last XTest motion went, which comes back as a motion over the window.
    bool placed = false;
    int lastX = 0;
    int lastY = 0;
};

} // namespace dorvinex::qt
