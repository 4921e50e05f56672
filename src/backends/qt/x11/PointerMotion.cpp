#include "backends/qt/x11/PointerMotion.h"

#include "backends/qt/x11/X11Display.h"

#include <QObject>

#include <cerrno>
#include <cstdlib>
#include <poll.h>
#include <sys/eventfd.h>
#include <thread>
#include <unistd.h>
#include <utility>
#include <xcb/xcb.h>
#include <xcb/xinput.h>

namespace dorvinex::qt {

namespace {

// Under the 100 ms that a report lets the next one wait: the gathered report comes before a
// tick that the last one started falls due, and becomes that tick.
constexpr int gatherMs = 90;

// A display connection on which the root window sends raw motion events, or none where the
// server has no XInput 2.
struct MotionConnection {
    xcb_connection_t* connection = nullptr;
    xcb_window_t root = 0;
    uint8_t opcode = 0; // XInput's major opcode, which its events carry

    explicit operator bool() const { return connection != nullptr; }
};

// Motion events of the master pointer, which a warp by another program makes too, for a
// window; and, on the root, the raw motion of every device.
bool selectMotion(xcb_connection_t* connection, xcb_window_t window, bool root) {
    constexpr uint32_t moves = XCB_INPUT_XI_EVENT_MASK_MOTION | XCB_INPUT_XI_EVENT_MASK_ENTER |
                               XCB_INPUT_XI_EVENT_MASK_LEAVE;
    struct Mask {
        xcb_input_event_mask_t head;
        uint32_t bits;
    };
    Mask masks[] = {{{XCB_INPUT_DEVICE_ALL_MASTER, 1}, moves},
                    {{XCB_INPUT_DEVICE_ALL, 1}, XCB_INPUT_XI_EVENT_MASK_RAW_MOTION}};
    xcb_generic_error_t* error = xcb_request_check(
        connection,
        xcb_input_xi_select_events_checked(connection, window, root ? 2 : 1, &masks[0].head));
    std::free(error);
    return error == nullptr;
}

MotionConnection openMotionConnection(xcb_window_t clockWindow) {
    int screenNumber = 0;
    xcb_connection_t* connection = xcb_connect(nullptr, &screenNumber);
    auto fail = [connection] {
        xcb_disconnect(connection);
        return MotionConnection{};
    };
    if (xcb_connection_has_error(connection) != 0) {
        return fail();
    }
    const xcb_query_extension_reply_t* extension =
        xcb_get_extension_data(connection, &xcb_input_id);
    if (extension == nullptr || extension->present == 0) {
        return fail();
    }
    // 2.1 and later deliver raw events while another client grabs the pointer too.
    xcb_input_xi_query_version_reply_t* version = xcb_input_xi_query_version_reply(
        connection, xcb_input_xi_query_version(connection, 2, 2), nullptr);
    bool recent = version != nullptr && version->major_version >= 2;
    std::free(version);
    if (!recent) {
        return fail();
    }
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
    for (int i = 0; i < screenNumber && screens.rem > 0; ++i) {
        xcb_screen_next(&screens);
    }
    if (!selectMotion(connection, screens.data->root, true) ||
        !selectMotion(connection, clockWindow, false)) {
        return fail();
    }
    return {connection, screens.data->root, extension->major_opcode};
}

} // namespace

// The thread that reads the connection. It sleeps in poll() until an event or the stop
// comes; after each report it sleeps gatherMs and then takes what came meanwhile at once.
class PointerMotion::Reader {
public:
    Reader(MotionConnection display, std::function<void()> onMoved)
        : x11(display), stopper(eventfd(0, EFD_CLOEXEC)), moved(std::move(onMoved)),
          thread([this] { run(); }) {}

    ~Reader() {
        uint64_t one = 1;
        while (write(stopper, &one, sizeof one) < 0 && errno == EINTR) {
        }
        thread.join();
        close(stopper);
        xcb_disconnect(x11.connection);
    }
    Reader(const Reader&) = delete;
    Reader& operator=(const Reader&) = delete;

    std::optional<PointerState> readingOfReport() {
        if (!reading) {
            return std::nullopt;
        }
        xcb_query_pointer_reply_t* reply =
            xcb_query_pointer_reply(x11.connection, *std::exchange(reading, std::nullopt), nullptr);
        if (reply == nullptr) {
            return std::nullopt;
        }
        std::optional<PointerState> state = pointerStateIn(*reply);
        std::free(reply);
        return state;
    }

private:
    // Takes every event that has come; whether a motion was among them.
    bool takeEvents() {
        bool motion = false;
        while (xcb_generic_event_t* event = xcb_poll_for_event(x11.connection)) {
            if ((event->response_type & 0x7f) == XCB_GE_GENERIC) {
                auto* generic = reinterpret_cast<xcb_ge_generic_event_t*>(event);
                motion = motion || generic->extension == x11.opcode;
            }
            std::free(event);
        }
        return motion;
    }

    // Waits for the connection (with a timeout of -1, for ever) or the stop; false at the
    // stop or a lost connection.
    bool wait(int timeoutMs, bool forDisplay) {
        pollfd fds[2] = {{stopper, POLLIN, 0},
                         {xcb_get_file_descriptor(x11.connection), POLLIN, 0}};
        int ready = poll(fds, forDisplay ? 2 : 1, timeoutMs);
        if (ready < 0 && errno != EINTR) {
            return false;
        }
        return (fds[0].revents & POLLIN) == 0 && xcb_connection_has_error(x11.connection) == 0;
    }

    void run() {
        for (;;) {
            if (takeEvents()) {
                report();
                if (!wait(gatherMs, false)) {
                    return;
                }
            } else if (!wait(-1, true)) {
                return;
            }
        }
    }

    // Hands the report to the watch's thread, through its event loop, with a query of the
    // pointer: its reply is on the way while that thread wakes, and waits there for it to ask.
    // The connection is xcb's, which serves both threads.
    void report() {
        xcb_query_pointer_cookie_t cookie = xcb_query_pointer(x11.connection, x11.root);
        xcb_flush(x11.connection);
        QMetaObject::invokeMethod(
            &receiver, [this, cookie] { handle(cookie); }, Qt::QueuedConnection);
    }

    void handle(xcb_query_pointer_cookie_t cookie) {
        reading = cookie;
        moved();
        if (reading) {
            xcb_discard_reply(x11.connection, reading->sequence);
            reading.reset();
        }
    }

    MotionConnection x11;
    int stopper;
    std::function<void()> moved;
    QObject receiver; // lives in the thread that made the watch, where the reports run
    // The query sent with the report being handled, until its reply is taken; that thread's.
    std::optional<xcb_query_pointer_cookie_t> reading;
    std::thread thread;
};

PointerMotion::PointerMotion(unsigned long clockWindow, std::function<void()> onMoved) {
    if (x11Connection() == nullptr || underXWayland() || std::getenv("WAYLAND_DISPLAY")) {
        return;
    }
    if (MotionConnection display = openMotionConnection(static_cast<xcb_window_t>(clockWindow))) {
        reader = std::make_unique<Reader>(display, std::move(onMoved));
    }
}

PointerMotion::~PointerMotion() = default;

std::optional<PointerState> PointerMotion::readingOfReport() {
    return reader ? reader->readingOfReport() : std::nullopt;
}

} // namespace dorvinex::qt
