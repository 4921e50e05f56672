#include "backends/qt/Timers.h"

#include <chrono>

namespace dorvinex::qt {
namespace {

int64_t steadyMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

} // namespace

void Timers::start(TimerId id, int32_t periodMs, TimerPrecision precision) {
    Entry& entry = timers[id];
    if (!entry.timer) {
        entry.timer = std::make_unique<QTimer>();
        QTimer* raw = entry.timer.get();
        QObject::connect(raw, &QTimer::timeout, raw, [this, id, &entry] { fire(id, entry); });
    }
    int32_t period = periodMs < 0 ? 0 : periodMs;
    if (precision == TimerPrecision::precise) {
        // Armed once for each wait: Qt counts a running timer's periods from each restart.
        entry.timer->setTimerType(Qt::PreciseTimer);
        entry.timer->setSingleShot(true);
        entry.schedule.emplace(steadyMs(), period);
    } else {
        // A coarse timer lets the event loop wake for this and other timers together.
        entry.timer->setTimerType(Qt::CoarseTimer);
        entry.timer->setSingleShot(false);
        entry.schedule.reset();
    }
    entry.timer->start(period);
}

void Timers::stop(TimerId id) {
    if (auto found = timers.find(id); found != timers.end()) {
        found->second.timer->stop();
        found->second.schedule.reset();
    }
}

void Timers::stopAll() {
    for (auto& [id, entry] : timers) {
        entry.timer->stop();
        entry.schedule.reset();
    }
}

void Timers::fire(TimerId id, Entry& entry) {
    // WORKAROUND: Qt 6 (every version, by design): its timers are not reentrant, so there is no
    // bug to follow: a timer is not delivered again while its timeout is still being handled,
    // and a nested event loop opened by the handler would starve it. Starting it again here
    // gives it a fresh registration that the nested loop serves. A coarse timer's next period
    // counts from now, as it would from the end of a handler that returned at once; a precise
    // one waits for what is left until its next fire is due, and is not reported when it woke
    // before its time. A handler that stops or restarts the timer itself still has the last
    // word.
    if (entry.schedule) {
        int64_t now = steadyMs();
        bool due = entry.schedule->wake(now);
        entry.timer->start(static_cast<int>(entry.schedule->waitMs(now)));
        if (!due) {
            return;
        }
    } else {
        entry.timer->start();
    }
    sink.send([id](BackendEvents& events) { events.timerFired(id); });
}

} // namespace dorvinex::qt
