#include "backends/qt/PointerProbe.h"

#include "backends/qt/x11/X11Display.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <xcb/xcb.h>

namespace dorvinex::qt {

namespace {

xcb_visualid_t alphaVisual(xcb_screen_t* screen) {
    for (xcb_depth_iterator_t depth = xcb_screen_allowed_depths_iterator(screen); depth.rem > 0;
         xcb_depth_next(&depth)) {
        if (depth.data->depth != 32) {
            continue;
        }
        for (xcb_visualtype_iterator_t visual = xcb_depth_visuals_iterator(depth.data);
             visual.rem > 0; xcb_visualtype_next(&visual)) {
            if (visual.data->_class == XCB_VISUAL_CLASS_TRUE_COLOR) {
                return visual.data->visual_id;
            }
        }
    }
    return XCB_NONE;
}

} // namespace

PointerProbe::~PointerProbe() {
    xcb_connection_t* connection = window != 0 ? x11Connection() : nullptr;
    if (connection != nullptr) {
        xcb_destroy_window(connection, window);
        xcb_flush(connection);
    }
}

bool PointerProbe::ready() {
    if (tried) {
        return window != 0;
    }
    tried = true;
    xcb_connection_t* connection = x11Connection();
    if (connection == nullptr) {
        return false;
    }
    xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    xcb_visualid_t visual = alphaVisual(screen);
    if (visual == XCB_NONE) {
        return false;
    }
    xcb_colormap_t colours = xcb_generate_id(connection);
    xcb_create_colormap(connection, XCB_COLORMAP_ALLOC_NONE, colours, screen->root, visual);
    window = xcb_generate_id(connection);
    // Pixel 0 of an alpha visual is fully transparent: the server fills the window with it
    // when it is mapped, and nothing else is ever drawn there. Override-redirect keeps the
    // compositor from placing, stacking or listing it.
    const std::array<uint32_t, 4> values{0, 0, 1, colours};
    xcb_create_window(
        connection, 32, window, screen->root, 0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT, visual,
        XCB_CW_BACK_PIXEL | XCB_CW_BORDER_PIXEL | XCB_CW_OVERRIDE_REDIRECT | XCB_CW_COLORMAP,
        values.data());
    // A compositor hands the keyboard to an unmanaged window unless its type says it is a
    // helper; a utility window is one.
    xcb_atom_t utility = x11Atom(connection, "_NET_WM_WINDOW_TYPE_UTILITY");
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window,
                        x11Atom(connection, "_NET_WM_WINDOW_TYPE"), XCB_ATOM_ATOM, 32, 1, &utility);
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_NAME,
                        XCB_ATOM_STRING, 8, static_cast<uint32_t>(std::strlen(title)), title);
    return true;
}

void PointerProbe::show(Rect area) {
    xcb_connection_t* connection = window != 0 ? x11Connection() : nullptr;
    if (connection == nullptr) {
        return;
    }
    const std::array<uint32_t, 5> place{
        static_cast<uint32_t>(area.left), static_cast<uint32_t>(area.top),
        static_cast<uint32_t>(std::max(area.right - area.left, 1)),
        static_cast<uint32_t>(std::max(area.bottom - area.top, 1)), XCB_STACK_MODE_ABOVE};
    xcb_configure_window(connection, window,
                         XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y | XCB_CONFIG_WINDOW_WIDTH |
                             XCB_CONFIG_WINDOW_HEIGHT | XCB_CONFIG_WINDOW_STACK_MODE,
                         place.data());
    xcb_map_window(connection, window);
    xcb_flush(connection);
}

void PointerProbe::hide() {
    xcb_connection_t* connection = window != 0 ? x11Connection() : nullptr;
    if (connection != nullptr) {
        xcb_unmap_window(connection, window);
        xcb_flush(connection);
    }
}

} // namespace dorvinex::qt
