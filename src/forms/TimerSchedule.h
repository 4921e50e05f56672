#pragma once

#include <cstdint>

namespace dorvinex {

// The fires of a precise timer on a monotonic clock: the nth falls due n whole periods after
// the start. A backend arms a one-shot host timer for waitMs() after the start and after every
// wake-up, and reports a fire only when wake() says one is due, so that neither a host timer
// that wakes a little early nor the time a fire took to be handled moves the ones after it.
class TimerSchedule {
public:
    TimerSchedule(int64_t startMs, int32_t period) : nextMs(startMs + period), periodMs(period) {}

    // The host timer woke at nowMs: true when a fire is due, and the schedule moves on one
    // period. Periods that passed while the program was held up are fired one after another,
    // one a wake-up, so that a count of fires still measures the time.
    bool wake(int64_t nowMs) {
        if (nowMs < nextMs) {
            return false;
        }
        nextMs += periodMs;
        return true;
    }

    // How long from nowMs the host timer sleeps before the next fire is due; 0 when it is.
    int64_t waitMs(int64_t nowMs) const { return nowMs < nextMs ? nextMs - nowMs : 0; }

private:
    int64_t nextMs;
    int32_t periodMs;
};

} // namespace dorvinex
