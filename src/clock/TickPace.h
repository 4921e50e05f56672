#pragma once

#include "face/Values.h"

#include <cstdint>

namespace dorvinex {

// Decides whether the 100 ms tick must run on. A tick's outcome depends only on the pointer's
// place, Ctrl, the local minute, the window's size and the clock's own state: once none of them
// can change without the host saying so, a tick would change nothing, and the tick rests until
// the next minute's turn or the next change the host reports.
//
// Pure logic: the caller tells it of each change and of each tick, and starts and stops the
// timers as it answers.
class TickPace {
public:
    // What the tick that has just run found.
    struct Found {
        // The pointer is over the clock's hide rectangle or lost: its place and Ctrl can change
        // unreported, so they are polled.
        bool pointerNear = false;
        bool settling = false;      // a size change waits for two equal ticks to be rendered
        bool motionWatched = false; // the host reports every motion of the pointer
        Moment now;                 // the local time as the tick ends
    };
    // Poll: the tick runs on every 100 ms. Else it rests, and the tick runs again in wakeInMs,
    // at the next minute's turn, unless a change comes first.
    struct Next {
        bool poll = true;
        int32_t wakeInMs = 0;
    };

    // The host reported a motion of the pointer. A motion that comes within 100 ms of a report
    // may go unreported, so the tick that sees a report and the next one poll: the tick after
    // those, more than a whole period after the report, may rest.
    void pointerMoved();
    // Anything else that may change what a tick does: a user event handled, the system's time
    // set or its zone changed.
    void changed();
    // A tick starts: it sees every change reported so far.
    void tickStarts();
    // The tick has ended with these findings.
    Next tickEnded(const Found& found);

    // Milliseconds from now until the local minute turns, at least 1.
    static int32_t untilNextMinute(const Moment& now);

private:
    bool motionSinceTick = false; // a motion reported since the current tick started
    bool changeSinceTick = false; // a change of any kind, a motion too, likewise
    // Ticks started since the one that saw the last motion reported, that one counted as 0.
    int ticksAfterMotion = 2;
};

} // namespace dorvinex
