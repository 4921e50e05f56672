#include "backends/qt/x11/X11Display.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWindow>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>
#include <xcb/xcb.h>

namespace dorvinex::qt {

xcb_connection_t* x11Connection() {
    if (qApp == nullptr || QGuiApplication::platformName() != QLatin1String("xcb")) {
        return nullptr;
    }
    auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 != nullptr ? x11->connection() : nullptr;
}

uint32_t x11Root(xcb_connection_t* connection) {
    return xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
}

uint32_t x11Atom(xcb_connection_t* connection, const char* name) {
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, static_cast<uint16_t>(std::strlen(name)), name),
        nullptr);
    xcb_atom_t result = reply != nullptr ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
    std::free(reply);
    return result;
}

bool x11HasExtension(const char* name) {
    xcb_connection_t* connection = x11Connection();
    if (connection == nullptr) {
        return false;
    }
    xcb_query_extension_reply_t* reply = xcb_query_extension_reply(
        connection, xcb_query_extension(connection, static_cast<uint16_t>(std::strlen(name)), name),
        nullptr);
    bool present = reply != nullptr && reply->present != 0;
    std::free(reply);
    return present;
}

namespace {

// XWayland names its screens' outputs XWAYLAND0, XWAYLAND1 ..., and from version 23.1 on
// also announces an extension of that name. WAYLAND_DISPLAY alone would not do: it is set
// too for an Xvfb or a remote X display opened from a Wayland desktop.
bool askXWayland() {
    if (x11Connection() == nullptr) {
        return false;
    }
    if (x11HasExtension("XWAYLAND")) {
        return true;
    }
    const QList<QScreen*> screens = QGuiApplication::screens();
    return std::any_of(screens.begin(), screens.end(), [](const QScreen* screen) {
        return screen->name().startsWith(QLatin1String("XWAYLAND"));
    });
}

// The focus window as the server has it now, after every request Qt has made so far.
xcb_window_t focusNow(xcb_connection_t* connection) {
    xcb_get_input_focus_reply_t* reply =
        xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr);
    if (reply == nullptr) {
        return XCB_NONE;
    }
    xcb_window_t focus = reply->focus;
    std::free(reply);
    return focus;
}

bool ownWindow(xcb_window_t window) {
    for (QWindow* own : QGuiApplication::allWindows()) {
        if (own->handle() != nullptr && static_cast<xcb_window_t>(own->winId()) == window) {
            return true;
        }
    }
    return false;
}

// No program's window: none, the pointer's root, or the root itself.
bool noWindow(xcb_connection_t* connection, xcb_window_t window) {
    return window == XCB_NONE || window == XCB_INPUT_FOCUS_POINTER_ROOT ||
           window == x11Root(connection);
}

bool windowManagerRunsOn(xcb_connection_t* connection) {
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        connection,
        xcb_get_property(connection, 0, x11Root(connection),
                         x11Atom(connection, "_NET_SUPPORTING_WM_CHECK"), XCB_ATOM_WINDOW, 0, 1),
        nullptr);
    if (reply == nullptr) {
        return false;
    }
    bool runs = xcb_get_property_value_length(reply) > 0;
    std::free(reply);
    return runs;
}

} // namespace

bool underXWayland() {
    static const bool answer = askXWayland();
    return answer;
}

bool windowManagerRuns() {
    xcb_connection_t* connection = x11Connection();
    return connection != nullptr && windowManagerRunsOn(connection);
}

void keepContentsInPlace(QWindow& window) {
    xcb_connection_t* connection = x11Connection();
    if (connection == nullptr) {
        return;
    }
    const uint32_t gravity = XCB_GRAVITY_STATIC;
    xcb_change_window_attributes(connection, static_cast<xcb_window_t>(window.winId()),
                                 XCB_CW_BIT_GRAVITY, &gravity);
    xcb_flush(connection);
}

namespace {

// The key code that Esc has on the display's keyboard, or 0 when none has it.
xcb_keycode_t escapeKeycode(xcb_connection_t* connection) {
    constexpr xcb_keysym_t escape = 0xff1b; // XK_Escape
    const xcb_setup_t* setup = xcb_get_setup(connection);
    auto count = static_cast<uint8_t>(setup->max_keycode - setup->min_keycode + 1);
    xcb_get_keyboard_mapping_reply_t* reply = xcb_get_keyboard_mapping_reply(
        connection, xcb_get_keyboard_mapping(connection, setup->min_keycode, count), nullptr);
    if (reply == nullptr) {
        return 0;
    }
    const xcb_keysym_t* symbols = xcb_get_keyboard_mapping_keysyms(reply);
    int length = xcb_get_keyboard_mapping_keysyms_length(reply);
    xcb_keycode_t code = 0;
    for (int i = 0; i < length && reply->keysyms_per_keycode != 0; ++i) {
        if (symbols[i] == escape) {
            code = static_cast<xcb_keycode_t>(setup->min_keycode + i / reply->keysyms_per_keycode);
            break;
        }
    }
    std::free(reply);
    return code;
}

} // namespace

bool escapeKeyDown() {
    xcb_connection_t* connection = x11Connection();
    if (connection == nullptr) {
        return false;
    }
    static const xcb_keycode_t code = escapeKeycode(connection);
    if (code == 0) {
        return false;
    }
    xcb_query_keymap_reply_t* reply =
        xcb_query_keymap_reply(connection, xcb_query_keymap(connection), nullptr);
    bool down = reply != nullptr && (reply->keys[code / 8] & (1u << (code % 8))) != 0;
    std::free(reply);
    return down;
}

unsigned long otherProgramsFocus() {
    xcb_connection_t* connection = x11Connection();
    if (connection == nullptr) {
        return 0;
    }
    xcb_window_t focus = focusNow(connection);
    return noWindow(connection, focus) || ownWindow(focus) ? 0 : focus;
}

void giveFocusBack(unsigned long window) {
    xcb_connection_t* connection = x11Connection();
    if (connection == nullptr || window == 0) {
        return;
    }
    if (!noWindow(connection, focusNow(connection))) {
        return;
    }
    auto target = static_cast<xcb_window_t>(window);
    if (windowManagerRunsOn(connection)) {
        // _NET_ACTIVE_WINDOW with source 2: a request on the user's behalf, which a window
        // manager grants without its focus-stealing rules.
        xcb_client_message_event_t message{};
        message.response_type = XCB_CLIENT_MESSAGE;
        message.format = 32;
        message.window = target;
        message.type = x11Atom(connection, "_NET_ACTIVE_WINDOW");
        message.data.data32[0] = 2;
        message.data.data32[1] = XCB_CURRENT_TIME;
        xcb_send_event(connection, 0, x11Root(connection),
                       XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                       reinterpret_cast<const char*>(&message));
    } else {
        xcb_set_input_focus(connection, XCB_INPUT_FOCUS_POINTER_ROOT, target, XCB_CURRENT_TIME);
    }
    xcb_flush(connection);
}

void keepOutOfTaskbar(QWindow& window) {
    xcb_connection_t* connection = x11Connection();
    if (connection == nullptr) {
        return;
    }
    const xcb_window_t id = static_cast<xcb_window_t>(window.winId());
    const xcb_atom_t property = x11Atom(connection, "_NET_WM_STATE");
    std::vector<xcb_atom_t> missing{x11Atom(connection, "_NET_WM_STATE_SKIP_TASKBAR"),
                                    x11Atom(connection, "_NET_WM_STATE_SKIP_PAGER")};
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
    xcb_atom_t protocols = x11Atom(connection, "WM_PROTOCOLS");
    xcb_atom_t takeFocus = x11Atom(connection, "WM_TAKE_FOCUS");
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

} // namespace dorvinex::qt
