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

    // A key struck on the keyboard, by its X name ("Tab", "space", "Up"), with Shift or Ctrl
    // held down around it where asked: it goes where the X server sends keys.
    enum class Held { none, shift, ctrl };
    void strike(const char* keyName, Held held);

    // The other program's window comes up; returns at once, the window shows a moment later.
    void showOtherProgram();
    bool otherProgramOnScreen();
    // Once it is on the screen, its window takes the keyboard focus, through the window
    // manager or straight from the X server; returns at once, the focus follows a moment later.
    void focusOtherProgram(bool throughWindowManager);
    bool otherProgramFocused();
    // The window with the keyboard focus, as its title and id, for a failure to name it.
    std::string focusedWindow();

    // Asks the window manager to minimise that window of the program under test, as a task bar
    // or a pager does; returns at once.
    void minimise(unsigned long window);
    // Whether that window is on the screen: mapped, which a minimised one is not.
    bool viewable(unsigned long window);

private:
    struct Connection;
    Connection* x;
};

} // namespace dorvinex
