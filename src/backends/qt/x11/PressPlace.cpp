#include "backends/qt/x11/PressPlace.h"

#include "backends/qt/x11/X11Display.h"

#include <QGuiApplication>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <cstdlib>
#include <xcb/xcb.h>

namespace dorvinex::qt {

namespace {

// XWayland from 23.1 on announces an extension of its name.
bool pressPlaceLags() {
    return underXWayland() && !x11HasExtension("XWAYLAND") && x11HasExtension("XTEST");
}

Display* xlibDisplay() {
    auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 != nullptr ? x11->display() : nullptr;
}

} // namespace

void PressPlace::pointerCame() {
    static const bool needed = pressPlaceLags();
    xcb_connection_t* connection = needed ? x11Connection() : nullptr;
    Display* display = connection != nullptr ? xlibDisplay() : nullptr;
    if (display == nullptr) {
        return;
    }
    xcb_query_pointer_reply_t* pointer = xcb_query_pointer_reply(
        connection, xcb_query_pointer(connection, x11Root(connection)), nullptr);
    if (pointer == nullptr) {
        return;
    }
    int x = pointer->root_x;
    int y = pointer->root_y;
    std::free(pointer);
    if (placed && x == lastX && y == lastY) {
        return;
    }
    placed = true;
    lastX = x;
    lastY = y;
    XTestFakeMotionEvent(display, -1, x, y, CurrentTime);
    XFlush(display);
}

} // namespace dorvinex::qt
