#include "backends/qt/XWaylandSession.h"

#include <QGuiApplication>
#include <QScreen>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <xcb/xcb.h>

namespace dorvinex {

namespace {

// XWayland names its screens' outputs XWAYLAND0, XWAYLAND1 ..., and from version 23.1 on
// also announces an extension of that name. WAYLAND_DISPLAY alone would not do: it is set
// too for an Xvfb or a remote X display opened from a Wayland desktop.
bool askServer() {
    if (QGuiApplication::platformName() != QLatin1String("xcb")) {
        return false;
    }
    auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* connection = x11 != nullptr ? x11->connection() : nullptr;
    if (connection == nullptr) {
        return false;
    }
    const char* name = "XWAYLAND";
    xcb_query_extension_reply_t* reply = xcb_query_extension_reply(
        connection, xcb_query_extension(connection, static_cast<uint16_t>(std::strlen(name)), name),
        nullptr);
    bool present = reply != nullptr && reply->present != 0;
    std::free(reply);
    if (present) {
        return true;
    }
    const QList<QScreen*> screens = QGuiApplication::screens();
    return std::any_of(screens.begin(), screens.end(), [](const QScreen* screen) {
        return screen->name().startsWith(QLatin1String("XWAYLAND"));
    });
}

} // namespace

bool underXWayland() {
    static const bool answer = askServer();
    return answer;
}

} // namespace dorvinex
