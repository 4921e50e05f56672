#include "backends/qt/Timers.h"

namespace dorvinex::qt {

void Timers::start(TimerId id, int32_t periodMs) {
    std::unique_ptr<QTimer>& timer = timers[id];
    if (!timer) {
        timer = std::make_unique<QTimer>();
        // A coarse timer lets the event loop wake for this and other timers together.
        timer->setTimerType(Qt::CoarseTimer);
        QTimer* raw = timer.get();
        QObject::connect(raw, &QTimer::timeout, raw, [this, id, raw] { fire(id, *raw); });
    }
    timer->start(periodMs < 0 ? 0 : periodMs);
}

void Timers::stop(TimerId id) {
    if (auto found = timers.find(id); found != timers.end()) {
        found->second->stop();
    }
}

void Timers::stopAll() {
    for (auto& [id, timer] : timers) {
        timer->stop();
    }
}

void Timers::fire(TimerId id, QTimer& timer) {
    // WORKAROUND: Qt 6 (every version, by design): its timers are not reentrant, so there is no
    // bug to follow: a timer is not delivered again while its timeout is still being handled,
    // and a nested event loop opened by the handler would starve it. Starting it again here
    // gives it a fresh registration that the nested loop serves; the next period counts from
    // now, as it would from the end of a handler that returned at once. A handler that stops or
    // restarts the timer itself still has the last word.
    timer.start();
    sink.send([id](BackendEvents& events) { events.timerFired(id); });
}

} // namespace dorvinex::qt
