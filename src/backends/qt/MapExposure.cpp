#include "backends/qt/MapExposure.h"

#include "backends/qt/x11/X11Display.h"

#include <QAbstractNativeEventFilter>
#include <QEvent>
#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

#include <cstdlib>
#include <optional>
#include <xcb/xcb.h>

namespace dorvinex::qt {

class MapExposure::Filter final : public QObject, public QAbstractNativeEventFilter {
public:
    Filter(QWidget& widget, xcb_connection_t* display)
        : shown(widget), window(*widget.windowHandle()), connection(display),
          id(static_cast<xcb_window_t>(widget.winId())) {
        qApp->installNativeEventFilter(this);
        shown.installEventFilter(this);
    }
    ~Filter() override { qApp->removeNativeEventFilter(this); }
    Filter(const Filter&) = delete;
    Filter& operator=(const Filter&) = delete;

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
        if (type != QByteArrayLiteral("xcb_generic_event_t")) {
            return false;
        }
        auto* event = static_cast<xcb_generic_event_t*>(message);
        switch (event->response_type & 0x7f) {
        case XCB_MAP_NOTIFY:
            if (reinterpret_cast<xcb_map_notify_event_t*>(event)->window == id) {
                mapped();
            }
            return false;
        case XCB_UNMAP_NOTIFY:
            if (reinterpret_cast<xcb_unmap_notify_event_t*>(event)->window == id) {
                coveredBefore.reset();
            }
            return false;
        case XCB_EXPOSE:
            return reinterpret_cast<xcb_expose_event_t*>(event)->window == id &&
                   covered(event->full_sequence);
        default:
            return false;
        }
    }

    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Show && !window.isExposed()) {
            // WORKAROUND: Qt 6.4 (xcb): Qt marks every parent of an exposed window mapped (its mend
            // of QTBUG-39220), so a dialog of this window that is shown or exposed while this one
            // is hidden leaves this one marked mapped, and the paint its next show asks for
            // goes at once to a window not yet on the screen: one upload for nothing. Marked
            // unmapped, as it is, the paint waits for the expose.
            shown.setAttribute(Qt::WA_Mapped, false);
        }
        return false;
    }

private:
    // WORKAROUND: Qt 6.4 (xcb): its plugin exposes the whole window at every MapNotify of it
    // (QXcbWindow::handleMapNotifyEvent), and the server's Expose events for the same map
    // follow. When the window is viewable at its MapNotify, Qt's expose, which comes after the
    // server has answered the question below, paints every pixel of it that is on the screen;
    // the Expose events the server had sent by then ask for nothing more.
    void mapped() {
        xcb_get_window_attributes_cookie_t asked = xcb_get_window_attributes(connection, id);
        xcb_get_window_attributes_reply_t* reply =
            xcb_get_window_attributes_reply(connection, asked, nullptr);
        bool viewable = reply != nullptr && reply->map_state == XCB_MAP_STATE_VIEWABLE;
        std::free(reply);
        // Not yet viewable (a window manager shows its frame after it), the window gets the
        // server's Expose when it shows, and nothing is dropped.
        if (viewable) {
            coveredBefore = asked.sequence;
        } else {
            coveredBefore.reset();
        }
    }

    // Whether an Expose event is one that Qt's expose at the map covers: sent before the
    // server answered. Every later one, and all once one later one has come, are the
    // window's own and paint.
    bool covered(uint32_t sequence) {
        if (coveredBefore && sequence < *coveredBefore) {
            return true;
        }
        coveredBefore.reset();
        return false;
    }

    QWidget& shown;
    QWindow& window;
    xcb_connection_t* connection;
    const xcb_window_t id;
    // The sequence number of the question asked at a map that found the window viewable.
    std::optional<uint32_t> coveredBefore;
};

MapExposure::MapExposure(QWidget& window) {
    if (xcb_connection_t* connection = x11Connection()) {
        filter = std::make_unique<Filter>(window, connection);
    }
}

MapExposure::~MapExposure() = default;

} // namespace dorvinex::qt
