#include "backends/qt/PointerWhereabouts.h"

namespace dorvinex::qt {

PointerWhereabouts::Verdict PointerWhereabouts::observe(Point reported, int64_t nowMs, Rect watched,
                                                        bool clockShown, bool screenCovered) {
    if (!seen || reported != last) {
        // A new place comes from a real move over an X window: it holds.
        hold(reported, nowMs);
        return {};
    }
    if (away) {
        return {true, false};
    }
    if (nowMs - since < stillMs || !contains(watched, reported)) {
        return {};
    }
    if (clockShown) {
        // The shown clock is a probe of its own: a pointer moving over it would have been
        // reported there anew. One resting on it cannot be told from one that has left, and
        // is taken as gone, so that the tray's toggle brings the clock back.
        away = true;
        return {true, false};
    }
    // Over the cover the server sees the pointer everywhere, and a probe mapped above the
    // menu would show the clock over it: a pointer resting there is where it is reported.
    if (screenCovered || probing) {
        return {};
    }
    int64_t due = quietProbes == 0 ? since + quietMs : probeEnded + stillMs;
    if (nowMs < due) {
        return {};
    }
    probing = true;
    return {false, true};
}

void PointerWhereabouts::pressed(Point place, int64_t nowMs) {
    hold(place, nowMs);
}

void PointerWhereabouts::hold(Point place, int64_t nowMs) {
    seen = true;
    last = place;
    since = nowMs;
    away = false;
    quietProbes = 0;
}

void PointerWhereabouts::probed(std::optional<Point> reported, int64_t nowMs) {
    probing = false;
    probeEnded = nowMs;
    if (reported == last && ++quietProbes >= stillProbes) {
        away = true;
    }
}

} // namespace dorvinex::qt
