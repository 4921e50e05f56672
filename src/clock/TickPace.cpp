#include "clock/TickPace.h"

#include <algorithm>

namespace dorvinex {

void TickPace::pointerMoved() {
    motionSinceTick = true;
    changeSinceTick = true;
}

void TickPace::changed() {
    changeSinceTick = true;
}

void TickPace::tickStarts() {
    ticksAfterMotion = motionSinceTick ? 0 : std::min(ticksAfterMotion + 1, 2);
    motionSinceTick = false;
    changeSinceTick = false;
}

// A change reported while the tick ran (inside one of its message boxes) may have come after
// the tick read what it changed, so one more tick follows.
TickPace::Next TickPace::tickEnded(const Found& found) {
    if (found.pointerNear || found.settling || !found.motionWatched || ticksAfterMotion < 2 ||
        changeSinceTick) {
        return {};
    }
    return {false, untilNextMinute(found.now)};
}

int32_t TickPace::untilNextMinute(const Moment& now) {
    int32_t intoMinute = now.second * 1000 + now.millisecond;
    return std::max(60'000 - intoMinute, 1);
}

} // namespace dorvinex
