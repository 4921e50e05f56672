#pragma once

#include "forms/Backend.h"

#include <QObject>

#include <functional>
#include <vector>

namespace dorvinex::qt {

// The clock's menu as a com.canonical.dbusmenu object, which tray hosts read to draw the icon's
// menu themselves (GNOME's AppIndicator extension, KDE, swaybar). Entry n of the menu is item
// n + 1 there; item 0 is the menu itself.
class DBusMenu final : public QObject {
public:
    // chosen runs, from the event loop, for a host's click on an entry that can be chosen.
    explicit DBusMenu(std::function<void(int)> chosen);
    ~DBusMenu() override;
    DBusMenu(const DBusMenu&) = delete;
    DBusMenu& operator=(const DBusMenu&) = delete;

    // Hosts are told the layout changed and read it again, and which properties of the items
    // they already hold changed or went.
    void setEntries(const std::vector<MenuEntry>& entries);

private:
    class Adaptor;
    Adaptor* adaptor; // owned by this object
};

} // namespace dorvinex::qt
