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

// The notification-area icon, shown or hidden. While a StatusNotifierWatcher with a host runs
// on the session bus (the trays of Wayland sessions and of some X11 desktops) it is an item
// there; otherwise Qt's icon docks in an X11 tray as soon as one appears. It moves between the
// two as watchers and hosts come and go.
class TrayIcon {
public:
    TrayIcon(EventSink& sink, const QIcon& icon);
    ~TrayIcon();
    TrayIcon(const TrayIcon&) = delete;
    TrayIcon& operator=(const TrayIcon&) = delete;

    void add(std::string_view tip);
    void remove();
    // The menu for hosts that draw it themselves; a choice there is reported as the user's.
    void setMenu(const std::vector<MenuEntry>& entries);

    // While a press on the icon is handled: the point its menu opens beside, in Qt's
    // coordinates: where the tray host placed the icon, or the pointer, which is on the
    // icon, where the host gives no place. None outside such a press.
    std::optional<QPoint> pressPlace() const { return pressedAt; }

    // Whether the icon is Qt's, for an X11 tray, just now (and not an item on the bus).
    bool inX11Tray() const;

private:
    void press(MouseButton button, std::optional<QPoint> place);
    // Shows the icon where a tray shows it now: an item for a host, else in an X11 tray.
    void place();
    void showInX11Tray();

    EventSink& sink;
    QIcon picture;
    QString tip;
    bool added = false;
    StatusNotifierItem item;
    // Qt's icon, made the first time no host shows items.
    std::unique_ptr<QSystemTrayIcon> embedded;
    std::optional<QPoint> pressedAt;
};

} // namespace dorvinex::qt
