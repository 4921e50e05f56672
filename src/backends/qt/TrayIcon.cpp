#include "backends/qt/TrayIcon.h"

#include "backends/qt/PointerQuery.h"
#include "backends/qt/QtText.h"

#include <QCursor>
#include <QGuiApplication>
#include <QScreen>
#include <QSystemTrayIcon>

#include <algorithm>

namespace dorvinex::qt {

namespace {

// The host counts in the X server's root coordinates, as the pointer does. A place off every
// screen (a host that sends numbers near the ends of their range) becomes the nearest point of
// the screen the pointer is on, which holds the icon the user pressed: the menu opens there,
// with its grabs, where the user sees it.
QPoint onAScreen(QPoint device) {
    auto deviceArea = [](const QScreen* screen) {
        QRect area = screen->geometry();
        return deviceRect({area.left(), area.top(), area.right() + 1, area.bottom() + 1}, screen);
    };
    for (QScreen* screen : QGuiApplication::screens()) {
        if (contains(deviceArea(screen), {device.x(), device.y()})) {
            return device;
        }
    }
    QScreen* pointers = QGuiApplication::screenAt(QCursor::pos());
    if (pointers == nullptr) {
        pointers = QGuiApplication::primaryScreen();
    }
    if (pointers == nullptr) {
        return device;
    }
    Rect onDevice = deviceArea(pointers);
    return {std::clamp(device.x(), onDevice.left, onDevice.right - 1),
            std::clamp(device.y(), onDevice.top, onDevice.bottom - 1)};
}

} // namespace

TrayIcon::TrayIcon(EventSink& events, const QIcon& icon)
    : sink(events), picture(icon), item(icon, [this](MouseButton button, QPoint place) {
          QPoint device = onAScreen(place);
          Point logical = logicalPoint(device.x(), device.y());
          press(button, QPoint(logical.x, logical.y));
      }) {
    item.onMenuChosen(
        [this](int entry) { sink.send([entry](BackendEvents& e) { e.trayMenuChosen(entry); }); });
    item.onHostsChanged([this] { place(); });
}

TrayIcon::~TrayIcon() = default;

void TrayIcon::add(std::string_view text) {
    added = true;
    tip = qtText(text);
    place();
}

void TrayIcon::remove() {
    added = false;
    item.hide();
    if (embedded) {
        embedded->hide();
    }
}

void TrayIcon::setMenu(const std::vector<MenuEntry>& entries) {
    item.setMenu(entries);
}

bool TrayIcon::inX11Tray() const {
    return embedded && embedded->isVisible();
}

void TrayIcon::place() {
    if (!added) {
        return;
    }
    if (StatusNotifierItem::hostRunning()) {
        if (embedded) {
            embedded->hide();
        }
        item.show(tip);
    } else {
        item.hide();
        showInX11Tray();
    }
}

void TrayIcon::showInX11Tray() {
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

void TrayIcon::press(MouseButton button, std::optional<QPoint> place) {
    pressedAt = place.value_or(QCursor::pos());
    sink.send([button](BackendEvents& e) { e.trayPressed(button); });
    pressedAt.reset();
}

} // namespace dorvinex::qt
