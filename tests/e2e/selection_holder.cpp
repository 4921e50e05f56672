// A program that holds an X selection and answers nothing, for the end-to-end test of the
// single-clock claim: it takes the selection named on its command line, prints "taken", and
// prints "lost" whenever another client takes it away. It runs until it is ended.

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <xcb/xcb.h>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: selection_holder SELECTION\n", stderr);
        return 2;
    }
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c) != 0) {
        return 1;
    }
    xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(
        c, xcb_intern_atom(c, 0, static_cast<uint16_t>(std::strlen(argv[1])), argv[1]), nullptr);
    if (atom == nullptr) {
        return 1;
    }
    xcb_atom_t selection = atom->atom;
    std::free(atom);
    xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    xcb_window_t window = xcb_generate_id(c);
    xcb_create_window(c, XCB_COPY_FROM_PARENT, window, screen->root, 0, 0, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, screen->root_visual, 0, nullptr);
    xcb_set_selection_owner(c, window, selection, XCB_CURRENT_TIME);
    xcb_flush(c);
    std::puts("taken");
    std::fflush(stdout);
    while (xcb_generic_event_t* event = xcb_wait_for_event(c)) {
        if ((event->response_type & 0x7f) == XCB_SELECTION_CLEAR) {
            std::puts("lost");
            std::fflush(stdout);
        }
        std::free(event);
    }
    return 0;
}
