#include "clock/Clock.h"
#include "clock/Taa.h"
#include "numbers/Rounding.h"

namespace dorvinex {

namespace {

int64_t minuteNumber(const Moment& m) {
    int64_t day = (int64_t{m.year} * 12 + m.month) * 31 + m.day;
    return day * 1440 + int64_t{m.hour} * 60 + m.minute;
}

} // namespace

int32_t Clock::hideEdge(int32_t origin, int32_t body) {
    // A window placed near the end of the number range by a hand-edited file stays harmless.
    return saturatedSum(saturatedSum(origin, body), 4);
}

Rect Clock::hideArea() const {
    return {saturatedSum(wx, 1), saturatedSum(wy, 1), wx2, wy2};
}

// A pointer the host has lost counts where it was seen last, so that a locked desktop leaves
// the clock as it was; one the host knows to be outside the hide rectangle is not over it.
bool Clock::pointerOverClock(const PointerReading& reading) {
    switch (reading.sight) {
    case PointerReading::Sight::seen:
        lastPointer = reading.place;
        break;
    case PointerReading::Sight::lost:
        break;
    case PointerReading::Sight::outside:
        lastPointer.reset();
        break;
    }
    return lastPointer && contains(hideArea(), *lastPointer);
}

void Clock::resumeTick() {
    if (!timer1.enabled()) {
        minuteWake.setEnabled(false);
        timer1.setEnabled(true);
    }
}

// The tick runs at once, and its period counts afresh from here: while the pointer keeps
// moving, the host's report is the one wake-up of each period, and the timer fires only
// once the reports stop, for the motions a host may leave out after its last one.
void Clock::pointerMoved() {
    pace.pointerMoved();
    timer1.setEnabled(false);
    tick();
}

void Clock::paceTick() {
    // The time read afresh: a message box of this tick may have been open for a while.
    TickPace::Next next = pace.tickEnded(
        {pointerNear, resized == 1, backend.pointerMotionWatched(), backend.localTime()});
    if (next.poll) {
        minuteWake.setEnabled(false);
        timer1.setEnabled(true);
        return;
    }
    timer1.setEnabled(false);
    // Armed afresh for each wait: its period is the time left until that minute's turn.
    minuteWake.setEnabled(false);
    minuteWake.setInterval(next.wakeInMs);
    minuteWake.setEnabled(true);
}

// The Timer of Timer1, every 100 ms, while it runs; and of minuteWake.
void Clock::tick() {
    pace.tickStarts();
    // Render again once the size has stayed the same from one tick to the next.
    double width = f1.width();
    double height = f1.height();
    if (resized == 1 && width == lastW && height == lastH) {
        bodc();
        resized = 0;
    } else {
        lastW = roundedClamped(width);
        lastH = roundedClamped(height);
    }

    // Out of the way while the pointer is over the clock, unless Ctrl is held.
    PointerReading reading = backend.readPointer(hideArea());
    bool inside = pointerOverClock(reading);
    pointerNear = inside || reading.sight == PointerReading::Sight::lost;
    bool ctrl = backend.ctrlDown();
    if (!ctrl && inside) {
        f1.setVisible(false);
        shown = 0;
    } else if (shown == 0) {
        f1.setVisible(true);
        f1.raiseTopmost();
        shown = 1;
    }

    Moment now = backend.localTime();
    nowMin = minuteNumber(now);
    if (nowMin != lastMin) {
        Pnt();
        // Set before the alarm check, so that ticks while its message boxes are open find
        // this minute handled.
        lastMin = nowMin;
        taa(f3, forms, now.hour, now.minute);
    }
    if (!forms.ended()) {
        paceTick();
    }
}

} // namespace dorvinex
