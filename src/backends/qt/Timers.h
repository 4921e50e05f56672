#pragma once

#include "backends/qt/EventSink.h"
#include "forms/Backend.h"

#include <QTimer>

#include <cstdint>
#include <map>
#include <memory>

namespace dorvinex::qt {

// The forms layer's timers, one QTimer each, made at their first start and kept.
//
// They keep firing inside nested event loops that their own handler opens (a message box
// that a tick brings up), which a plain QTimer does not do.
class Timers {
public:
    explicit Timers(EventSink& events) : sink(events) {}

    void start(TimerId id, int32_t periodMs);
    void stop(TimerId id);
    void stopAll();

private:
    void fire(TimerId id, QTimer& timer);

    EventSink& sink;
    std::map<TimerId, std::unique_ptr<QTimer>> timers;
};

} // namespace dorvinex::qt
