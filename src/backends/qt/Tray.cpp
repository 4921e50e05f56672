#include "backends/qt/Tray.h"

#include "backends/qt/QtText.h"

#include <QSystemTrayIcon>

namespace dorvinex {

Tray::Tray(EventSink& sink, const QIcon& picture)
    : icon(std::make_unique<QSystemTrayIcon>(picture)) {
    // The presses come as activations: a left press triggers, a right press asks for the
    // context menu. The clock opens its own menu for the latter, so none is set here.
    QObject::connect(icon.get(), &QSystemTrayIcon::activated, icon.get(),
                     [&sink](QSystemTrayIcon::ActivationReason reason) {
                         if (reason == QSystemTrayIcon::Trigger) {
                             sink.send([](BackendEvents& e) { e.trayPressed(MouseButton::left); });
                         } else if (reason == QSystemTrayIcon::Context) {
                             sink.send([](BackendEvents& e) { e.trayPressed(MouseButton::right); });
                         }
                     });
}

Tray::~Tray() = default;

void Tray::add(std::string_view tip) {
    icon->setToolTip(qtText(tip));
    icon->show();
}

void Tray::remove() {
    icon->hide();
}

} // namespace dorvinex
