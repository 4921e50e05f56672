#pragma once

#include <QSocketNotifier>

#include <functional>
#include <memory>

namespace dorvinex::qt {

// Tells when the system's clock is set or the local time zone changes, as the event loop
// serves it: a timer armed far ahead on the real-time clock, which the kernel cancels at every
// setting of that clock (timerfd, TFD_TIMER_CANCEL_ON_SET), and an inotify watch on /etc for
// a new /etc/localtime. Nothing wakes in between.
class SystemTimeWatch {
public:
    explicit SystemTimeWatch(std::function<void()> onChanged);
    ~SystemTimeWatch();
    SystemTimeWatch(const SystemTimeWatch&) = delete;
    SystemTimeWatch& operator=(const SystemTimeWatch&) = delete;

private:
    void clockSet();
    void zoneFileChanged();

    std::function<void()> changed;
    int clockTimer = -1;
    int zoneWatch = -1;
    std::unique_ptr<QSocketNotifier> clockNotifier;
    std::unique_ptr<QSocketNotifier> zoneNotifier;
};

} // namespace dorvinex::qt
