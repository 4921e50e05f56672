#include "backends/qt/DisplayClaim.h"

#include "backends/qt/x11/X11Display.h"

#include <QAbstractNativeEventFilter>
#include <QByteArray>
#include <QEventLoop>
#include <QGuiApplication>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <unistd.h>
#include <xcb/xcb.h>

namespace dorvinex::qt {

namespace {

// How long a holder of the claim has to answer before it counts as no clock.
constexpr int answerWithinMilliseconds = 1000;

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

// A client message to a window of another client: with no event mask it goes to the client
// that made the window.
void sendMessage(xcb_connection_t* connection, xcb_window_t to, xcb_atom_t type,
                 xcb_window_t replyTo) {
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = to;
    message.type = type;
    message.data.data32[0] = replyTo;
    xcb_send_event(connection, 0, to, XCB_EVENT_MASK_NO_EVENT,
                   reinterpret_cast<const char*>(&message));
    xcb_flush(connection);
}

} // namespace

// The window that holds the selection, or asks its holder; it hears the requests, the answers
// and the loss of the selection among the events Qt reads from the display.
class DisplayClaim::ClaimWindow final : public QAbstractNativeEventFilter {
public:
    ClaimWindow(EventSink& sink, xcb_connection_t* display, xcb_atom_t claimed)
        : events(sink), connection(display), window(xcb_generate_id(display)), selection(claimed),
          request(x11Atom(display, "_DORVINEX_COME_INTO_VIEW")),
          answer(x11Atom(display, "_DORVINEX_CLOCK_HERE")) {
        xcb_create_window(connection, XCB_COPY_FROM_PARENT, window, x11Root(connection), -1, -1, 1,
                          1, 0, XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
        waiting.setSingleShot(true);
        QObject::connect(&waiting, &QTimer::timeout, [this] { finishAsking(false); });
        qApp->installNativeEventFilter(this);
    }
    ~ClaimWindow() override {
        qApp->removeNativeEventFilter(this);
        xcb_destroy_window(connection, window);
        xcb_flush(connection);
    }
    ClaimWindow(const ClaimWindow&) = delete;
    ClaimWindow& operator=(const ClaimWindow&) = delete;

    // Takes the selection when no one holds it, with the server grabbed so that no other start
    // can take it between the look and the take; else the holder as it was found.
    xcb_window_t takeUnlessHeld() {
        xcb_grab_server(connection);
        xcb_window_t found = holder();
        if (found == XCB_NONE) {
            take();
        }
        xcb_ungrab_server(connection);
        xcb_flush(connection);
        return found;
    }

    xcb_window_t holder() const { return selectionOwner(connection, selection); }

    void take() {
        xcb_set_selection_owner(connection, window, selection, XCB_CURRENT_TIME);
        xcb_flush(connection);
        held = true;
    }

    // Asks the holder into view; answered runs once with whether it answered as a clock.
    void ask(xcb_window_t holder, std::function<void(bool)> answered) {
        onAnswer = std::move(answered);
        sendMessage(connection, holder, request, window);
        waiting.start(answerWithinMilliseconds);
    }

    // Runs when another program takes the selection from this window.
    void whenLost(std::function<void()> lost) { onLost = std::move(lost); }

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
        if (type != QByteArrayLiteral("xcb_generic_event_t")) {
            return false;
        }
        auto* event = static_cast<xcb_generic_event_t*>(message);
        uint8_t kind = event->response_type & 0x7f;
        if (kind == XCB_SELECTION_CLEAR) {
            auto* clear = reinterpret_cast<xcb_selection_clear_event_t*>(event);
            if (clear->owner != window || clear->selection != selection) {
                return false;
            }
            held = false;
            if (onLost) {
                onLost();
            }
            return true;
        }
        if (kind != XCB_CLIENT_MESSAGE) {
            return false;
        }
        auto* client = reinterpret_cast<xcb_client_message_event_t*>(event);
        if (client->window != window) {
            return false;
        }
        if (client->type == request && held) {
            // A start of an earlier version names no window to answer.
            if (client->data.data32[0] != XCB_NONE) {
                sendMessage(connection, client->data.data32[0], answer, XCB_NONE);
            }
            events.send([](BackendEvents& e) { e.anotherStartAsked(); });
            return true;
        }
        if (client->type == answer && waiting.isActive()) {
            finishAsking(true);
            return true;
        }
        return false;
    }

private:
    void finishAsking(bool asClock) {
        waiting.stop();
        if (std::function<void(bool)> answered = std::move(onAnswer)) {
            answered(asClock);
        }
    }

    EventSink& events;
    xcb_connection_t* connection;
    xcb_window_t window;
    xcb_atom_t selection;
    xcb_atom_t request;
    xcb_atom_t answer;
    bool held = false;
    QTimer waiting;
    std::function<void(bool)> onAnswer;
    std::function<void()> onLost;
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
    auto claimWindow =
        std::make_unique<ClaimWindow>(events, connection, x11Atom(connection, name.constData()));
    xcb_window_t holder = claimWindow->takeUnlessHeld();
    if (holder != XCB_NONE) {
        bool clockRuns = false;
        QEventLoop answering;
        claimWindow->ask(holder, [&](bool asClock) {
            clockRuns = asClock;
            answering.quit();
        });
        answering.exec();
        if (clockRuns) {
            return false;
        }
        std::fputs("dorvinex: the display's clock claim is held by a program that does not "
                   "answer as a clock; starting anyway\n",
                   stderr);
        claimWindow->take();
    }
    window = std::move(claimWindow);
    window->whenLost([this] { lost(); });
    return true;
}

void DisplayClaim::lost() {
    xcb_window_t taker = window->holder();
    if (taker == XCB_NONE) {
        window->take();
        return;
    }
    window->ask(taker, [this](bool asClock) {
        if (asClock) {
            std::fputs("dorvinex: another clock has taken over the display\n", stderr);
            return;
        }
        if (!saidTakenBack) {
            saidTakenBack = true;
            std::fputs("dorvinex: a program took the display's clock claim without answering "
                       "as a clock; taking it back\n",
                       stderr);
        }
        window->take();
    });
}

} // namespace dorvinex::qt
