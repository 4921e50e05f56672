#pragma once

#include "forms/Backend.h"

#include <QIcon>
#include <QPoint>
#include <QString>

#include <functional>
#include <memory>

namespace dorvinex::qt {

// The tray icon as a StatusNotifierItem on the session bus, for the tray hosts of Wayland
// sessions and of desktops that host such items. Unlike Qt's own item it passes on the place
// that the host gives with each press.
class StatusNotifierItem {
public:
    // A press on the icon: the button, and the host's place for it in the X server's root
    // coordinates. Runs from the event loop, after the host's call has been answered.
    using PressHandler = std::function<void(MouseButton, QPoint)>;

    StatusNotifierItem(const QIcon& icon, PressHandler onPress);
    ~StatusNotifierItem();
    StatusNotifierItem(const StatusNotifierItem&) = delete;
    StatusNotifierItem& operator=(const StatusNotifierItem&) = delete;

    // Whether a StatusNotifierWatcher, through which hosts find their items, is on the bus and
    // a host that shows them has registered with it. A watcher with no host (a desktop's
    // service left running after its panel went) shows no item.
    static bool hostRunning();

    // Calls back whenever a watcher comes onto the bus or leaves it, and whenever a host
    // registers with it or leaves it; while the item is shown it has registered itself with a
    // new watcher by then.
    void onHostsChanged(std::function<void()> changed);

    // The menu that hosts draw themselves, read over com.canonical.dbusmenu; chosen runs, from
    // the event loop, for a choice there with the entry's id.
    void setMenu(const std::vector<MenuEntry>& entries);
    void onMenuChosen(std::function<void(int)> chosen);

    // Puts the item on the bus and registers it with the watcher; hosts then show it.
    void show(const QString& tip);
    // Takes it off the bus: hosts drop it.
    void hide();

private:
    struct Parts;
    std::unique_ptr<Parts> parts;
};

} // namespace dorvinex::qt
