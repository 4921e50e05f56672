// A minimal clipboard manager for the end-to-end test: it owns CLIPBOARD_MANAGER, and when a
// program asks it to save the clipboard (SAVE_TARGETS), it copies the clipboard's UTF-8 text,
// takes the clipboard over and serves that text from then on.

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <xcb/xcb.h>

namespace {

// xcb hands out replies and events as malloc memory that the caller must release with free, not
// delete.
struct Free {
    void operator()(void* p) const { std::free(p); }
};
template <class T>
using Reply = std::unique_ptr<T, Free>;

// The 0 asks the server to create the atom if no program has named it yet. Waits for the server's
// reply and gives XCB_ATOM_NONE if none comes.
xcb_atom_t atom(xcb_connection_t* c, const char* name) {
    Reply<xcb_intern_atom_reply_t> r(xcb_intern_atom_reply(
        c, xcb_intern_atom(c, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr));
    return r ? r->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
}

// Tells the asking program that its request is finished. The property names where the data was
// put; XCB_ATOM_NONE there means that the request is refused.
void notify(xcb_connection_t* c, const xcb_selection_request_event_t& request,
            xcb_atom_t property) {
    xcb_selection_notify_event_t answer{};
    answer.response_type = XCB_SELECTION_NOTIFY;
    answer.time = request.time;
    answer.requestor = request.requestor;
    answer.selection = request.selection;
    answer.target = request.target;
    answer.property = property;
    xcb_send_event(c, 0, request.requestor, XCB_EVENT_MASK_NO_EVENT,
                   reinterpret_cast<const char*>(&answer));
    // xcb only queues requests, and the main loop goes on to wait, so without the flush the answer
    // could stay in the buffer.
    xcb_flush(c);
}

} // namespace

int main() {
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    // xcb_connect returns an object even when it fails, so the error has to be asked for.
    if (xcb_connection_has_error(c) != 0) {
        return 1;
    }
    xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    // The window is never mapped. It exists to own the selections and to receive the clipboard's
    // text in a property.
    xcb_window_t window = xcb_generate_id(c);
    uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_create_window(c, XCB_COPY_FROM_PARENT, window, screen->root, 0, 0, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, screen->root_visual, XCB_CW_EVENT_MASK, &events);
    const xcb_atom_t manager = atom(c, "CLIPBOARD_MANAGER");
    const xcb_atom_t clipboard = atom(c, "CLIPBOARD");
    const xcb_atom_t saveTargets = atom(c, "SAVE_TARGETS");
    const xcb_atom_t targets = atom(c, "TARGETS");
    const xcb_atom_t utf8 = atom(c, "UTF8_STRING");
    const xcb_atom_t kept = atom(c, "KEPT_TEXT");
    xcb_set_selection_owner(c, window, manager, XCB_CURRENT_TIME);
    xcb_flush(c);

    std::string text;
    // The text arrives in a later event, so the request is kept here until it can be answered.
    xcb_selection_request_event_t saving{};
    bool waitingForText = false;
    // The wait returns null once the connection breaks, for example when the server ends, and that
    // ends the program.
    while (xcb_generic_event_t* raw = xcb_wait_for_event(c)) {
        Reply<xcb_generic_event_t> event(raw);
        // The top bit marks events sent by another client. Selection answers come that way, so
        // without the mask they would match no case.
        switch (event->response_type & 0x7F) {
        case XCB_SELECTION_REQUEST: {
            auto& request = *reinterpret_cast<xcb_selection_request_event_t*>(raw);
            if (request.selection == manager && request.target == saveTargets) {
                // A copy, because the event is freed at the end of this round.
                saving = request;
                waitingForText = true;
                // Asks the clipboard's present owner to put its text into KEPT_TEXT on this
                // window. The program that wants to save gets its answer only once the text is
                // here.
                xcb_convert_selection(c, window, clipboard, utf8, kept, request.time);
                xcb_flush(c);
            } else if (request.selection == clipboard && request.target == utf8) {
                xcb_change_property(c, XCB_PROP_MODE_REPLACE, request.requestor, request.property,
                                    utf8, 8, static_cast<uint32_t>(text.size()), text.data());
                notify(c, request, request.property);
            } else if (request.selection == clipboard && request.target == targets) {
                // A program that asks for TARGETS learns which forms it can request: this list
                // itself and UTF-8 text.
                xcb_atom_t offered[] = {targets, utf8};
                xcb_change_property(c, XCB_PROP_MODE_REPLACE, request.requestor, request.property,
                                    XCB_ATOM_ATOM, 32, 2, offered);
                notify(c, request, request.property);
            } else {
                notify(c, request, XCB_ATOM_NONE);
            }
            break;
        }
        case XCB_SELECTION_NOTIFY: {
            auto& answer = *reinterpret_cast<xcb_selection_notify_event_t*>(raw);
            if (!waitingForText || answer.property == XCB_ATOM_NONE) {
                break;
            }
            // The 1 deletes the property once it has been read to its end. The length counts units
            // of four bytes, so up to 4 MiB are read.
            Reply<xcb_get_property_reply_t> value(xcb_get_property_reply(
                c, xcb_get_property(c, 1, window, kept, XCB_GET_PROPERTY_TYPE_ANY, 0, 1 << 20),
                nullptr));
            if (value) {
                text.assign(static_cast<const char*>(xcb_get_property_value(value.get())),
                            static_cast<size_t>(xcb_get_property_value_length(value.get())));
            }
            waitingForText = false;
            // The order matters: the text is stored before requests for it can arrive, and the
            // clipboard is taken over before the asking program hears that it is saved, since that
            // program may then exit and its own clipboard with it.
            xcb_set_selection_owner(c, window, clipboard, XCB_CURRENT_TIME);
            notify(c, saving, saving.property);
            break;
        }
        default:
            break;
        }
    }
    return 0;
}
