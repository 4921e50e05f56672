#include "backends/qt/x11/PointerMotion.h"

#include "backends/qt/x11/X11Display.h"

#include <QSocketNotifier>
#include <QTimer>

#include <cstdlib>
#include <utility>
#include <xcb/xcb.h>
#include <xcb/xinput.h>

namespace dorvinex::qt {

namespace {

// Under the 100 ms that a report lets the next one wait: the gathered report comes before the
// tick that the last one started falls due, and becomes that tick.
constexpr int gatherMs = 90;

// A display connection on which the pointer's motion events come, or none where the server
// has no XInput 2.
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
    bool selected = error == nullptr;
    std::free(error);
    return selected;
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

// Reads the connection on the user-interface thread. Its notifier wakes the thread at the
// first event after a quiet time; from a report on, the notifier is off and a timer looks
// again gatherMs later, so that a pointer that keeps moving wakes the thread once a period.
class PointerMotion::Reader {
public:
    Reader(MotionConnection display, std::function<void()> onMoved)
        : x11(display), moved(std::move(onMoved)),
          notifier(xcb_get_file_descriptor(display.connection), QSocketNotifier::Read) {
        QObject::connect(&notifier, &QSocketNotifier::activated, [this] { look(); });
        gather.setSingleShot(true);
        gather.setInterval(gatherMs);
        QObject::connect(&gather, &QTimer::timeout, [this] { look(); });
    }

    ~Reader() { xcb_disconnect(x11.connection); }
    bool connected() const { return xcb_connection_has_error(x11.connection) == 0; }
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

    void look() {
        if (!connected()) {
            notifier.setEnabled(false);
            return;
        }
        bool motion = takeEvents();
        notifier.setEnabled(!motion);
        if (motion) {
            gather.start();
            report();
        }
    }

    // The pointer is asked for first: its reply is on the way while the report is handled.
    void report() {
        reading = xcb_query_pointer(x11.connection, x11.root);
        xcb_flush(x11.connection);
        moved();
        if (reading) {
            xcb_discard_reply(x11.connection, reading->sequence);
            reading.reset();
        }
    }

    MotionConnection x11;
    std::function<void()> moved;
    QSocketNotifier notifier;
    QTimer gather;
    // The query sent with the report being handled, until its reply is taken.
    std::optional<xcb_query_pointer_cookie_t> reading;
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

bool PointerMotion::watching() const {
    return reader && reader->connected();
}

std::optional<PointerState> PointerMotion::readingOfReport() {
    return reader ? reader->readingOfReport() : std::nullopt;
}

} // namespace dorvinex::qt
