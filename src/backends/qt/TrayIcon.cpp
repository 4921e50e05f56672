#include "backends/qt/TrayIcon.h"

#include "backends/qt/PointerQuery.h"
#include "backends/qt/QtText.h"

#include <QCursor>
#include <QSystemTrayIcon>

namespace dorvinex::qt {

TrayIcon::TrayIcon(EventSink& events, const QIcon& icon)
    : sink(events), picture(icon), item(icon, [this](MouseButton button, QPoint place) {
          // The host counts in the X server's root coordinates, as the pointer does.
          Point logical = logicalPoint(place.x(), place.y());
          press(button, QPoint(logical.x, logical.y));
      }) {
    item.onWatcherStarted([this] { moveToBus(); });
}

TrayIcon::~TrayIcon() = default;

void TrayIcon::add(std::string_view text) {
    added = true;
    tip = qtText(text);
    if (!onBus && StatusNotifierItem::watcherRunning()) {
        onBus = true;
    }
    if (onBus) {
        item.show(tip);
        return;
    }
    if (!embedded) {
        embedded = std::make_unique<QSystemTrayIcon>(picture);
        // A left press triggers, a right press asks for the context menu. The clock opens
        // its own menu for the latter, so none is set here.
        QObject::connect(embedded.get(), &QSystemTrayIcon::activated, embedded.get(),
                         [this](QSystemTrayIcon::ActivationReason reason) {
                             if (reason == QSystemTrayIcon::Trigger) {
                                 press(MouseButton::left, std::nullopt);
                             } else if (reason == QSystemTrayIcon::Context) {
                                 press(MouseButton::right, std::nullopt);
                             }
                         });
    }
    embedded->setToolTip(tip);
    embedded->show();
}

void TrayIcon::remove() {
    added = false;
    if (onBus) {
        item.hide();
    } else if (embedded) {
        embedded->hide();
    }
}

void TrayIcon::press(MouseButton button, std::optional<QPoint> place) {
    pressedAt = place.value_or(QCursor::pos());
    sink.send([button](BackendEvents& e) { e.trayPressed(button); });
    pressedAt.reset();
}

// A tray host that starts after the clock (a bar started with the session) shows items
// only: the icon leaves the X11 tray for it, and stays an item from then on.
void TrayIcon::moveToBus() {
    if (onBus) {
        return;
    }
    onBus = true;
    embedded.reset();
    if (added) {
        item.show(tip);
    }
}

} // namespace dorvinex::qt
