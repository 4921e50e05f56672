// Prints, one a line, each time a top-level window of the given name is mapped or unmapped:
// "map MS" or "unmap MS", MS in milliseconds of a steady clock. The Wayland session's test
// measures with it how often and how long the clock's pointer check shows its window.
//
// usage: map_watch NAME

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <xcb/xcb.h>

namespace {

struct Free {
    void operator()(void* p) const { std::free(p); }
};

std::string nameOf(xcb_connection_t* c, xcb_window_t w) {
    std::unique_ptr<xcb_get_property_reply_t, Free> reply(xcb_get_property_reply(
        c, xcb_get_property(c, 0, w, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 0, 64), nullptr));
    if (!reply) {
        return {};
    }
    return std::string(static_cast<const char*>(xcb_get_property_value(reply.get())),
                       static_cast<size_t>(xcb_get_property_value_length(reply.get())));
}

long long now() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: map_watch NAME\n", stderr);
        return 2;
    }
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c) != 0) {
        std::fputs("map_watch: no X display\n", stderr);
        return 1;
    }
    xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(c, root, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(c);
    while (xcb_generic_event_t* event = xcb_wait_for_event(c)) {
        std::unique_ptr<xcb_generic_event_t, Free> owned(event);
        int type = event->response_type & 0x7f;
        xcb_window_t window = 0;
        const char* what = nullptr;
        if (type == XCB_MAP_NOTIFY) {
            window = reinterpret_cast<xcb_map_notify_event_t*>(event)->window;
            what = "map";
        } else if (type == XCB_UNMAP_NOTIFY) {
            window = reinterpret_cast<xcb_unmap_notify_event_t*>(event)->window;
            what = "unmap";
        }
        if (what != nullptr && nameOf(c, window) == argv[1]) {
            std::printf("%s %lld\n", what, now());
            std::fflush(stdout);
        }
    }
    return 0;
}
