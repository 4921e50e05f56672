#pragma once

#include "backends/qt/EventSink.h"
#include "backends/qt/StatusNotifierItem.h"

#include <QIcon>
#include <QPoint>
#include <QString>

#include <memory>
#include <optional>
#include <string_view>

class QSystemTrayIcon;

namespace dorvinex::qt {

// The notification-area icon, shown or hidden. Where a StatusNotifierWatcher runs on the
// session bus (the trays of Wayland sessions and of some X11 desktops) it is an item there;
// elsewhere Qt's icon docks in an X11 tray as soon as one appears. A watcher that starts
// later takes the icon over.
class TrayIcon {
public:
    TrayIcon(EventSink& sink, const QIcon& icon);
    ~TrayIcon();
    TrayIcon(const TrayIcon&) = delete;
    TrayIcon& operator=(const TrayIcon&) = delete;

    void add(std::string_view tip);
    void remove();

    // While a press on the icon is handled: the point its menu opens beside, in Qt's
    // coordinates: where the tray host placed the icon, or the pointer, which is on the
    // icon, where the host gives no place. None outside such a press.
    std::optional<QPoint> pressPlace() const { return pressedAt; }

private:
    void press(MouseButton button, std::optional<QPoint> place);
    void moveToBus();

    EventSink& sink;
    QIcon picture;
    QString tip;
    bool added = false;
    StatusNotifierItem item;
    bool onBus = false;
    // Qt's icon, made only when no watcher runs as the icon is added.
    std::unique_ptr<QSystemTrayIcon> embedded;
    std::optional<QPoint> pressedAt;
};

} // namespace dorvinex::qt
