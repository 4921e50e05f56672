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

// The Timer of Timer1, every 100 ms.
void Clock::tick() {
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
    Point pointer = backend.pointerPosition();
    bool ctrl = backend.ctrlDown();
    bool inside = wx < pointer.x && pointer.x < wx2 && wy < pointer.y && pointer.y < wy2;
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
}

} // namespace dorvinex
