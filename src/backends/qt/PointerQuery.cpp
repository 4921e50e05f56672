#include "backends/qt/PointerQuery.h"

#include "backends/qt/x11/X11Display.h"

#include <QCursor>
#include <QGuiApplication>
#include <QScreen>

#include <cmath>
#include <cstdlib>
#include <xcb/xcb.h>

namespace dorvinex::qt {

namespace {

struct PointerConnection {
    xcb_connection_t* connection = nullptr;
    xcb_window_t root = 0;
};

// A display connection of the query's own. On Qt's connection every reply also wakes Qt's
// event reader thread; on this one only the asking thread waits, which takes a third of the
// context switches out of each tick. Qt's connection serves where no other can be opened.
PointerConnection openConnection() {
    xcb_connection_t* shared = x11Connection();
    if (shared == nullptr) {
        return {};
    }
    int screenNumber = 0;
    xcb_connection_t* own = xcb_connect(nullptr, &screenNumber);
    if (xcb_connection_has_error(own) == 0) {
        xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(own));
        for (int i = 0; i < screenNumber && screens.rem > 0; ++i) {
            xcb_screen_next(&screens);
        }
        return {own, screens.data->root};
    }
    xcb_disconnect(own);
    return {shared, x11Root(shared)};
}

} // namespace

Point logicalPoint(int x, int y) {
    QScreen* holder = QGuiApplication::primaryScreen();
    for (QScreen* screen : QGuiApplication::screens()) {
        QRect area = screen->geometry();
        double ratio = screen->devicePixelRatio();
        QRect device(area.topLeft(),
                     QSize(qRound(area.width() * ratio), qRound(area.height() * ratio)));
        if (device.contains(x, y)) {
            holder = screen;
            break;
        }
    }
    if (holder == nullptr) {
        return {x, y};
    }
    QPoint corner = holder->geometry().topLeft();
    double ratio = holder->devicePixelRatio();
    return {corner.x() + static_cast<int32_t>(std::floor((x - corner.x()) / ratio)),
            corner.y() + static_cast<int32_t>(std::floor((y - corner.y()) / ratio))};
}

Rect deviceRect(Rect area, const QScreen* screen) {
    if (screen == nullptr) {
        return area;
    }
    const QPoint corner = screen->geometry().topLeft();
    const double ratio = screen->devicePixelRatio();
    auto scaled = [ratio](int32_t origin, int32_t v) {
        return origin + static_cast<int32_t>(std::lround((v - origin) * ratio));
    };
    return {scaled(corner.x(), area.left), scaled(corner.y(), area.top),
            scaled(corner.x(), area.right), scaled(corner.y(), area.bottom)};
}

std::optional<PointerState> queryPointer() {
    static const PointerConnection x11 = openConnection();
    if (x11.connection == nullptr) {
        // Other platforms: Qt's own queries, two of them.
        QPoint place = QCursor::pos();
        bool ctrl = (QGuiApplication::queryKeyboardModifiers() & Qt::ControlModifier) != 0;
        bool left = (QGuiApplication::mouseButtons() & Qt::LeftButton) != 0;
        return PointerState{{place.x(), place.y()}, ctrl, left};
    }
    xcb_query_pointer_reply_t* reply = xcb_query_pointer_reply(
        x11.connection, xcb_query_pointer(x11.connection, x11.root), nullptr);
    if (reply == nullptr) {
        return std::nullopt;
    }
    std::optional<PointerState> state = pointerStateIn(*reply);
    std::free(reply);
    return state;
}

std::optional<PointerState> pointerStateIn(const xcb_query_pointer_reply_t& reply) {
    if (reply.same_screen == 0) {
        return std::nullopt;
    }
    return PointerState{logicalPoint(reply.root_x, reply.root_y),
                        (reply.mask & XCB_MOD_MASK_CONTROL) != 0,
                        (reply.mask & XCB_BUTTON_MASK_1) != 0};
}

} // namespace dorvinex::qt
