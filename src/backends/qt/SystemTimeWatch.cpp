#include "backends/qt/SystemTimeWatch.h"

#include <array>
#include <cstring>
#include <ctime>
#include <limits>
#include <sys/inotify.h>
#include <sys/timerfd.h>
#include <unistd.h>

namespace dorvinex::qt {

namespace {

constexpr const char* zoneFolder = "/etc";
constexpr const char* zoneFile = "localtime";

// Arms the timer at the latest time there is: it never expires, it is only cancelled.
bool armFarAhead(int timer) {
    itimerspec far{};
    far.it_value.tv_sec = std::numeric_limits<time_t>::max();
    return timerfd_settime(timer, TFD_TIMER_ABSTIME | TFD_TIMER_CANCEL_ON_SET, &far, nullptr) == 0;
}

} // namespace

SystemTimeWatch::SystemTimeWatch(std::function<void()> onChanged) : changed(std::move(onChanged)) {
    clockTimer = timerfd_create(CLOCK_REALTIME, TFD_NONBLOCK | TFD_CLOEXEC);
    if (clockTimer >= 0 && armFarAhead(clockTimer)) {
        clockNotifier = std::make_unique<QSocketNotifier>(clockTimer, QSocketNotifier::Read);
        QObject::connect(clockNotifier.get(), &QSocketNotifier::activated, [this] { clockSet(); });
    }
    // The zone is a link or a file that tools replace (timedatectl renames a new link over
    // it, others remove and make it anew, or write it), so the folder is watched.
    zoneWatch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (zoneWatch >= 0 &&
        inotify_add_watch(zoneWatch, zoneFolder,
                          IN_CREATE | IN_MOVED_TO | IN_CLOSE_WRITE | IN_DELETE) >= 0) {
        zoneNotifier = std::make_unique<QSocketNotifier>(zoneWatch, QSocketNotifier::Read);
        QObject::connect(zoneNotifier.get(), &QSocketNotifier::activated,
                         [this] { zoneFileChanged(); });
    }
}

SystemTimeWatch::~SystemTimeWatch() {
    clockNotifier.reset();
    zoneNotifier.reset();
    for (int fd : {clockTimer, zoneWatch}) {
        if (fd >= 0) {
            close(fd);
        }
    }
}

// A read of the cancelled timer fails with ECANCELED and leaves it disarmed: armed again,
// it waits for the next setting.
void SystemTimeWatch::clockSet() {
    uint64_t expirations = 0;
    while (read(clockTimer, &expirations, sizeof expirations) > 0) {
    }
    armFarAhead(clockTimer);
    changed();
}

void SystemTimeWatch::zoneFileChanged() {
    alignas(inotify_event) std::array<char, 4096> buffer;
    bool zone = false;
    ssize_t length = 0;
    while ((length = read(zoneWatch, buffer.data(), buffer.size())) > 0) {
        for (ssize_t at = 0; at < length;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer.data() + at);
            zone = zone || (event->len > 0 && std::strcmp(event->name, zoneFile) == 0);
            at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
        }
    }
    if (zone) {
        changed();
    }
}

} // namespace dorvinex::qt
