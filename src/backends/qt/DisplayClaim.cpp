#include "backends/qt/DisplayClaim.h"

#include "backends/qt/x11/X11Display.h"

#include <QAbstractNativeEventFilter>
#include <QByteArray>
#include <QGuiApplication>

#include <cstdlib>
#include <unistd.h>
#include <xcb/xcb.h>

namespace dorvinex::qt {

namespace {

// The owner of the selection as the server has it now, or none.
xcb_window_t selectionOwner(xcb_connection_t* connection, xcb_atom_t selection) {
    xcb_get_selection_owner_reply_t* reply = xcb_get_selection_owner_reply(
        connection, xcb_get_selection_owner(connection, selection), nullptr);
    if (reply == nullptr) {
        return XCB_NONE;
    }
    xcb_window_t owner = reply->owner;
    std::free(reply);
    return owner;
}

} // namespace

// The window that holds the selection; it hears the later starts' requests among the events
// Qt reads from the display.
class DisplayClaim::Owner final : public QAbstractNativeEventFilter {
public:
    Owner(EventSink& sink, xcb_connection_t* display, xcb_window_t holder, xcb_atom_t asked)
        : events(sink), connection(display), window(holder), request(asked) {
        qApp->installNativeEventFilter(this);
    }
    ~Owner() override {
        qApp->removeNativeEventFilter(this);
        xcb_destroy_window(connection, window);
        xcb_flush(connection);
    }
    Owner(const Owner&) = delete;
    Owner& operator=(const Owner&) = delete;

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
        if (type != QByteArrayLiteral("xcb_generic_event_t")) {
            return false;
        }
        auto* event = static_cast<xcb_generic_event_t*>(message);
        if ((event->response_type & 0x7f) != XCB_CLIENT_MESSAGE) {
            return false;
        }
        auto* client = reinterpret_cast<xcb_client_message_event_t*>(event);
        if (client->window != window || client->type != request) {
            return false;
        }
        events.send([](BackendEvents& e) { e.anotherStartAsked(); });
        return true;
    }

private:
    EventSink& events;
    xcb_connection_t* connection;
    xcb_window_t window;
    xcb_atom_t request;
};

DisplayClaim::DisplayClaim(EventSink& sink) : events(sink) {}

DisplayClaim::~DisplayClaim() = default;

bool DisplayClaim::claim() {
    xcb_connection_t* connection = x11Connection();
    if (connection == nullptr) {
        return true;
    }
    // Named for the user too: two users' clocks on one display have two settings files and
    // stay independent.
    const QByteArray name = "_DORVINEX_CLOCK_U" + QByteArray::number(getuid());
    xcb_atom_t selection = x11Atom(connection, name.constData());
    xcb_atom_t request = x11Atom(connection, "_DORVINEX_COME_INTO_VIEW");
    xcb_window_t window = xcb_generate_id(connection);
    xcb_create_window(connection, XCB_COPY_FROM_PARENT, window, x11Root(connection), -1, -1, 1, 1,
                      0, XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);

    // With the server grabbed no other start can take the selection between the look and the
    // take, so two clocks started at once never both run.
    xcb_grab_server(connection);
    xcb_window_t running = selectionOwner(connection, selection);
    if (running == XCB_NONE) {
        xcb_set_selection_owner(connection, window, selection, XCB_CURRENT_TIME);
    } else {
        xcb_client_message_event_t ask{};
        ask.response_type = XCB_CLIENT_MESSAGE;
        ask.format = 32;
        ask.window = running;
        ask.type = request;
        // No event mask: the event goes to the client that made the window, the running clock.
        xcb_send_event(connection, 0, running, XCB_EVENT_MASK_NO_EVENT,
                       reinterpret_cast<const char*>(&ask));
        xcb_destroy_window(connection, window);
    }
    xcb_ungrab_server(connection);
    xcb_flush(connection);
    if (running != XCB_NONE) {
        return false;
    }
    owner = std::make_unique<Owner>(events, connection, window, request);
    return true;
}

} // namespace dorvinex::qt
