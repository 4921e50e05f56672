#include "backends/qt/X11Display.h"

#include <QGuiApplication>
#include <QWindow>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>
#include <xcb/xcb.h>

namespace dorvinex {

namespace {

xcb_atom_t atom(xcb_connection_t* connection, const char* name) {
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, static_cast<uint16_t>(std::strlen(name)), name),
        nullptr);
    if (reply == nullptr) {
        return XCB_ATOM_NONE;
    }
    xcb_atom_t result = reply->atom;
    std::free(reply);
    return result;
}

xcb_connection_t* x11Connection() {
    if (QGuiApplication::platformName() != QLatin1String("xcb")) {
        return nullptr;
    }
    auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 != nullptr ? x11->connection() : nullptr;
}

} // namespace

void keepOutOfTaskbar(QWindow& window) {
    xcb_connection_t* connection = x11Connection();
    if (connection == nullptr) {
        return;
    }
    const xcb_window_t id = static_cast<xcb_window_t>(window.winId());
    const xcb_atom_t property = atom(connection, "_NET_WM_STATE");
    std::vector<xcb_atom_t> missing{atom(connection, "_NET_WM_STATE_SKIP_TASKBAR"),
                                    atom(connection, "_NET_WM_STATE_SKIP_PAGER")};
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, id, property, XCB_ATOM_ATOM, 0, 1024), nullptr);
    if (reply != nullptr) {
        if (reply->format == 32) {
            auto* present = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply));
            const int count = xcb_get_property_value_length(reply) / 4;
            std::erase_if(missing, [&](xcb_atom_t state) {
                return std::find(present, present + count, state) != present + count;
            });
        }
        std::free(reply);
    }
    if (!missing.empty()) {
        xcb_change_property(connection, XCB_PROP_MODE_APPEND, id, property, XCB_ATOM_ATOM, 32,
                            static_cast<uint32_t>(missing.size()), missing.data());
    }
    xcb_flush(connection);
}

void offerNoFocus(QWindow& window) {
    xcb_connection_t* connection = x11Connection();
    if (connection == nullptr) {
        return;
    }
    auto id = static_cast<xcb_window_t>(window.winId());
    xcb_atom_t protocols = atom(connection, "WM_PROTOCOLS");
    xcb_atom_t takeFocus = atom(connection, "WM_TAKE_FOCUS");
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, id, protocols, XCB_ATOM_ATOM, 0, 32), nullptr);
    if (reply == nullptr) {
        return;
    }
    const auto* offered = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply));
    std::vector<xcb_atom_t> kept;
    for (int i = 0; i < xcb_get_property_value_length(reply) / 4; ++i) {
        if (offered[i] != takeFocus) {
            kept.push_back(offered[i]);
        }
    }
    std::free(reply);
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, protocols, XCB_ATOM_ATOM, 32,
                        static_cast<uint32_t>(kept.size()), kept.data());
    xcb_flush(connection);
}

} // namespace dorvinex
