/*
 * Reads the pointer's place, the Ctrl key and the left button together. On X11 one request to the
 * server answers all three, so they belong to the same instant; elsewhere Qt is asked.
 */
#include "host/qt/PointerQuery.h"

#include <QCursor>
#include <QGuiApplication>
#include <QScreen>

#include <cmath>
#include <cstdlib>
#include <xcb/xcb.h>

namespace dorvinex {

namespace {

xcb_connection_t* xcbConnection() {
    if (QGuiApplication::platformName() != QLatin1String("xcb")) {
        return nullptr;
    }
    auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 != nullptr ? x11->connection() : nullptr;
}

// X reports device pixels; the interface counts logical ones.
int32_t logical(int device, double ratio) {
    // Rounding down keeps the steps even on both sides of 0: at ratio 2, device 3 gives 1 and
    // device -3 gives -2.
    return static_cast<int32_t>(std::floor(device / ratio));
}

} // namespace

std::optional<PointerState> queryPointer() {
    xcb_connection_t* connection = xcbConnection();
    QScreen* screen = QGuiApplication::primaryScreen();
    if (connection == nullptr || screen == nullptr) {
        // Other platforms: Qt's own queries, two of them.
        QPoint place = QCursor::pos();
        bool ctrl = (QGuiApplication::queryKeyboardModifiers() & Qt::ControlModifier) != 0;
        bool left = (QGuiApplication::mouseButtons() & Qt::LeftButton) != 0;
        return PointerState{{place.x(), place.y()}, ctrl, left};
    }
    xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    xcb_query_pointer_reply_t* reply =
        xcb_query_pointer_reply(connection, xcb_query_pointer(connection, root), nullptr);
    if (reply == nullptr) {
        return std::nullopt;
    }
    std::optional<PointerState> state;
    // With the pointer on another X screen the reply holds no usable place, so the result stays
    // empty.
    if (reply->same_screen != 0) {
        double ratio = screen->devicePixelRatio();
        state = PointerState{{logical(reply->root_x, ratio), logical(reply->root_y, ratio)},
                             (reply->mask & XCB_MOD_MASK_CONTROL) != 0,
                             (reply->mask & XCB_BUTTON_MASK_1) != 0};
    }
    // xcb allocates the reply with malloc and leaves freeing it to the caller.
    std::free(reply);
    return state;
}

} // namespace dorvinex
