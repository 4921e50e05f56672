#include "backends/qt/x11/TopOfXStack.h"

#include "backends/qt/x11/X11Display.h"

#include <QByteArray>
#include <QGuiApplication>
#include <QWindow>

#include <cstdlib>
#include <xcb/xcb.h>

namespace dorvinex::qt {

TopOfXStack::TopOfXStack(QWindow& clock)
    : connection(x11Connection()), window(static_cast<uint32_t>(clock.winId())) {
    if (connection == nullptr) {
        return;
    }
    root = x11Root(connection);
    // The events this program already takes on the root window stay; the maps and restacks of
    // its children come on top.
    xcb_get_window_attributes_reply_t* attributes = xcb_get_window_attributes_reply(
        connection, xcb_get_window_attributes(connection, root), nullptr);
    uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    if (attributes != nullptr) {
        mask |= attributes->your_event_mask;
        std::free(attributes);
    }
    xcb_change_window_attributes(connection, root, XCB_CW_EVENT_MASK, &mask);
    raise();
    qApp->installNativeEventFilter(this);
}

TopOfXStack::~TopOfXStack() {
    if (connection != nullptr) {
        qApp->removeNativeEventFilter(this);
    }
}

bool TopOfXStack::nativeEventFilter(const QByteArray& type, void* message, qintptr*) {
    if (type != QByteArrayLiteral("xcb_generic_event_t")) {
        return false;
    }
    auto* event = static_cast<xcb_generic_event_t*>(message);
    uint32_t changed = 0;
    switch (event->response_type & 0x7f) {
    case XCB_MAP_NOTIFY: {
        auto* mapped = reinterpret_cast<xcb_map_notify_event_t*>(event);
        changed = mapped->event == root ? mapped->window : 0;
        break;
    }
    case XCB_CONFIGURE_NOTIFY: {
        auto* configured = reinterpret_cast<xcb_configure_notify_event_t*>(event);
        changed = configured->event == root ? configured->window : 0;
        break;
    }
    default:
        break;
    }
    if (changed != 0 && changed != window && !ours(changed)) {
        raise();
    }
    // Qt sees the event as well.
    return false;
}

bool TopOfXStack::ours(uint32_t other) const {
    const xcb_setup_t* setup = xcb_get_setup(connection);
    return (other & ~setup->resource_id_mask) == setup->resource_id_base;
}

// Just above the topmost window of another program, so that this program's own windows above
// that one (an open menu) stay above the clock.
void TopOfXStack::raise() {
    xcb_query_tree_reply_t* tree =
        xcb_query_tree_reply(connection, xcb_query_tree(connection, root), nullptr);
    if (tree == nullptr) {
        return;
    }
    const xcb_window_t* children = xcb_query_tree_children(tree);
    const int count = xcb_query_tree_children_length(tree);
    xcb_window_t topOther = XCB_NONE;
    bool otherAbove = false;
    // Bottom to top.
    for (int i = 0; i < count; ++i) {
        if (children[i] == window) {
            otherAbove = false;
        } else if (!ours(children[i])) {
            topOther = children[i];
            otherAbove = true;
        }
    }
    std::free(tree);
    if (!otherAbove) {
        return;
    }
    const uint32_t values[] = {topOther, XCB_STACK_MODE_ABOVE};
    xcb_configure_window(connection, window,
                         XCB_CONFIG_WINDOW_SIBLING | XCB_CONFIG_WINDOW_STACK_MODE, values);
    xcb_flush(connection);
}

} // namespace dorvinex::qt
