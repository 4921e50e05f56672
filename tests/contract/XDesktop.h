#pragma once

#include <string>

namespace dorvinex {

// The user's hand and another program on the X display that DISPLAY names, through a display
// connection of its own: the pointer moves and its buttons go down and up through the XTest
// extension, as a real device's do, and the other program is a plain window of this
// connection, which the X server sees as a client apart from the program under test.
class XDesktop {
public:
    XDesktop();
    ~XDesktop();
    XDesktop(const XDesktop&) = delete;
    XDesktop& operator=(const XDesktop&) = delete;

    // Whether the display and its XTest extension are there.
    bool ready() const;

    // Each action reaches the server before the call returns.
    void movePointer(int x, int y);
    void leftButton(bool down);
    // The last move and the release in one flush, as a hand lets go while still moving.
    void moveAndRelease(int x, int y);
    void escapeKey(bool down);

    // The other program's window comes up; returns at once, the window shows a moment later.
    void showOtherProgram();
    bool otherProgramOnScreen();
    // Once it is on the screen, its window takes the keyboard focus, through the window
    // manager or straight from the X server; returns at once, the focus follows a moment later.
    void focusOtherProgram(bool throughWindowManager);
    bool otherProgramFocused();
    // The window with the keyboard focus, as its title and id, for a failure to name it.
    std::string focusedWindow();

private:
    struct Connection;
    Connection* x;
};

} // namespace dorvinex
