#include "XDesktop.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace dorvinex {

struct XDesktop::Connection {
    Display* display = nullptr;
    bool xtest = false;
    Window other = 0;
};

XDesktop::XDesktop() : x(new Connection) {
    x->display = XOpenDisplay(nullptr);
    if (x->display != nullptr) {
        int event = 0;
        int error = 0;
        int major = 0;
        int minor = 0;
        x->xtest = XTestQueryExtension(x->display, &event, &error, &major, &minor) != False;
    }
}

XDesktop::~XDesktop() {
    if (x->display != nullptr) {
        // A case that failed in the middle of a drag leaves no button down for the next one.
        if (x->xtest) {
            XTestFakeButtonEvent(x->display, 1, False, CurrentTime);
        }
        if (x->other != 0) {
            XDestroyWindow(x->display, x->other);
        }
        XCloseDisplay(x->display);
    }
    delete x;
}

bool XDesktop::ready() const {
    return x->display != nullptr && x->xtest;
}

void XDesktop::movePointer(int px, int py) {
    XTestFakeMotionEvent(x->display, -1, px, py, CurrentTime);
    XSync(x->display, False);
}

void XDesktop::leftButton(bool down) {
    XTestFakeButtonEvent(x->display, 1, down ? True : False, CurrentTime);
    XSync(x->display, False);
}

void XDesktop::moveAndRelease(int px, int py) {
    XTestFakeMotionEvent(x->display, -1, px, py, CurrentTime);
    XTestFakeButtonEvent(x->display, 1, False, CurrentTime);
    XSync(x->display, False);
}

void XDesktop::strike(const char* keyName, Held held) {
    Display* d = x->display;
    KeyCode modifier = 0;
    if (held != Held::none) {
        modifier = XKeysymToKeycode(d, held == Held::shift ? XK_Shift_L : XK_Control_L);
        XTestFakeKeyEvent(d, modifier, True, CurrentTime);
    }
    KeyCode key = XKeysymToKeycode(d, XStringToKeysym(keyName));
    XTestFakeKeyEvent(d, key, True, CurrentTime);
    XTestFakeKeyEvent(d, key, False, CurrentTime);
    if (modifier != 0) {
        XTestFakeKeyEvent(d, modifier, False, CurrentTime);
    }
    XSync(d, False);
}

void XDesktop::escapeKey(bool down) {
    XTestFakeKeyEvent(x->display, XKeysymToKeycode(x->display, XK_Escape), down ? True : False,
                      CurrentTime);
    XSync(x->display, False);
}

void XDesktop::showOtherProgram() {
    Display* d = x->display;
    if (x->other == 0) {
        x->other = XCreateSimpleWindow(d, DefaultRootWindow(d), 600, 400, 200, 100, 0, 0,
                                       WhitePixel(d, DefaultScreen(d)));
        XStoreName(d, x->other, "another program");
        XWMHints hints{};
        hints.flags = InputHint;
        hints.input = True;
        XSetWMHints(d, x->other, &hints);
    }
    XMapRaised(d, x->other);
    XSync(d, False);
}

bool XDesktop::otherProgramOnScreen() {
    XWindowAttributes attributes{};
    return x->other != 0 && XGetWindowAttributes(x->display, x->other, &attributes) != 0 &&
           attributes.map_state == IsViewable;
}

void XDesktop::focusOtherProgram(bool throughWindowManager) {
    Display* d = x->display;
    Window root = DefaultRootWindow(d);
    if (throughWindowManager) {
        // _NET_ACTIVE_WINDOW with source 2, a request on the user's behalf, as a pager or a
        // click on the window asks it.
        XEvent message{};
        message.xclient.type = ClientMessage;
        message.xclient.window = x->other;
        message.xclient.message_type = XInternAtom(d, "_NET_ACTIVE_WINDOW", False);
        message.xclient.format = 32;
        message.xclient.data.l[0] = 2;
        message.xclient.data.l[1] = CurrentTime;
        XSendEvent(d, root, False, SubstructureRedirectMask | SubstructureNotifyMask, &message);
    } else {
        XSetInputFocus(d, x->other, RevertToPointerRoot, CurrentTime);
    }
    XSync(d, False);
}

bool XDesktop::otherProgramFocused() {
    Window focus = 0;
    int revert = 0;
    XGetInputFocus(x->display, &focus, &revert);
    return x->other != 0 && focus == x->other;
}

std::string XDesktop::focusedWindow() {
    Window focus = 0;
    int revert = 0;
    XGetInputFocus(x->display, &focus, &revert);
    std::string name = "window " + std::to_string(focus);
    char* title = nullptr;
    if (focus > PointerRoot && XFetchName(x->display, focus, &title) != 0 && title != nullptr) {
        name += std::string(" \"") + title + "\"";
        XFree(title);
    }
    return name;
}

void XDesktop::minimise(unsigned long window) {
    // WM_CHANGE_STATE with IconicState, the request the window manager answers by iconifying.
    XIconifyWindow(x->display, window, DefaultScreen(x->display));
    XSync(x->display, False);
}

bool XDesktop::viewable(unsigned long window) {
    XWindowAttributes attributes{};
    return XGetWindowAttributes(x->display, window, &attributes) != 0 &&
           attributes.map_state == IsViewable;
}

} // namespace dorvinex
