#pragma once

#include "backends/qt/EventSink.h"
#include "forms/Backend.h"
#include "forms/TimerSchedule.h"

#include <QTimer>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>

namespace dorvinex::qt {

// The forms layer's timers, one QTimer each, made at their first start and kept.
//
// They keep firing inside nested event loops that their own handler opens (a message box
// that a tick brings up), which a plain QTimer does not do. A coarse one counts each period
// from its last fire; a precise one goes by its schedule on the monotonic clock.
class Timers {
public:
    explicit Timers(EventSink& events) : sink(events) {}

    void start(TimerId id, int32_t periodMs, TimerPrecision precision);
    void stop(TimerId id);
    void stopAll();

private:
    struct Entry {
        std::unique_ptr<QTimer> timer;
        std::optional<TimerSchedule> schedule; // a precise timer's, while it runs
    };

    void fire(TimerId id, Entry& entry);

    EventSink& sink;
    std::map<TimerId, Entry> timers;
};

} // namespace dorvinex::qt
