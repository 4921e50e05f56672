#pragma once

#include "forms/Backend.h"
#include "forms/TimerSchedule.h"

#include <windows.h>

#include <map>
#include <optional>

namespace dorvinex::win32 {

// The forms layer's timers, as window timers of the service window. A coarse one is a plain
// periodic SetTimer. A precise one is armed afresh at every WM_TIMER for what is left of its
// period on the monotonic clock, since the system rounds each wait to its own tick and a
// WM_TIMER waits behind every other message: counted from their delivery, periods drift.
class Timers {
public:
    explicit Timers(HWND window) : owner(window) {}

    // False when the system has no timer left to give.
    bool start(TimerId id, int32_t periodMs, TimerPrecision precision);
    void stop(TimerId id);
    // Whether this WM_TIMER's wParam names one of these timers.
    static bool owns(WPARAM wParam);
    // The WM_TIMER of that wParam came: the timer whose fire it is, or none when it woke
    // a precise timer before its time.
    std::optional<TimerId> woke(WPARAM wParam);

private:
    bool arm(TimerId id, int64_t waitMs, bool uncoalesced);

    HWND owner;
    std::map<TimerId, TimerSchedule> precise;
};

} // namespace dorvinex::win32
