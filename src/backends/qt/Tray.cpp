#include "backends/qt/Tray.h"

#include "backends/qt/QtText.h"

#include <QGuiApplication>
#include <QRect>
#include <QScreen>
#include <QSystemTrayIcon>

namespace dorvinex {

namespace {

// A place in the X server's root coordinates, in Qt's: each screen keeps its origin and
// scales what lies beyond it.
QPoint qtPlace(QPoint root) {
    for (QScreen* screen : QGuiApplication::screens()) {
        QRect area = screen->geometry();
        double ratio = screen->devicePixelRatio();
        QRect native(area.topLeft(), area.size() * ratio);
        if (native.contains(root)) {
            return area.topLeft() + (root - area.topLeft()) / ratio;
        }
    }
    return root;
}

} // namespace

Tray::Tray(EventSink& events, const QIcon& icon)
    : sink(events), picture(icon),
      item(icon, [this](MouseButton button, QPoint place) { press(button, qtPlace(place)); }) {
    item.onWatcherStarted([this] { moveToBus(); });
}

Tray::~Tray() = default;

void Tray::add(std::string_view text) {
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

void Tray::remove() {
    added = false;
    if (onBus) {
        item.hide();
    } else if (embedded) {
        embedded->hide();
    }
}

void Tray::press(MouseButton button, std::optional<QPoint> place) {
    pressPlace = place;
    sink.send([button](BackendEvents& e) { e.trayPressed(button); });
    pressPlace.reset();
}

// A tray host that starts after the clock (a bar started with the session) shows items
// only: the icon leaves the X11 tray for it, and stays an item from then on.
void Tray::moveToBus() {
    if (onBus) {
        return;
    }
    onBus = true;
    embedded.reset();
    if (added) {
        item.show(tip);
    }
}

} // namespace dorvinex
