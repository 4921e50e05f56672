#pragma once

#include "backends/qt/EventSink.h"

#include <QIcon>

#include <memory>
#include <string_view>

class QSystemTrayIcon;

namespace dorvinex {

// The notification-area icon, made once and shown or hidden. Where no tray runs, Qt docks the
// icon as soon as one appears.
class Tray {
public:
    Tray(EventSink& sink, const QIcon& icon);
    ~Tray();
    Tray(const Tray&) = delete;
    Tray& operator=(const Tray&) = delete;

    void add(std::string_view tip);
    void remove();

private:
    std::unique_ptr<QSystemTrayIcon> icon;
};

} // namespace dorvinex
