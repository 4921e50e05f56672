#pragma once

#include "face/Values.h"

#include <cstdint>
#include <optional>

namespace dorvinex::qt {

// WORKAROUND: XWayland (Xwayland 22.1, sway 1.7): the X server learns the pointer's place only
// while the pointer is over an X window: once it moves on over native Wayland windows, every query
// answers the last place seen. This decides when that answer has gone stale over the clock's hide
// rectangle and whether the
// pointer has left. Pure logic: the caller reads the pointer, keeps the time and shows the
// probe, a transparent window over that rectangle that takes pointer moves for a moment,
// so that a pointer still moving there is seen again.
class PointerWhereabouts {
public:
    // How long the reported place must stay the same before it counts as stale over the shown
    // clock, and how long apart the probes over the hidden clock's place are.
    static constexpr int64_t stillMs = 150;
    // How long the probe window stays on the screen.
    static constexpr int64_t probeMs = 60;
    // How long after its last move seen over the hidden clock's place the pointer is first
    // probed there. A hand that comes to rest on a target there clicks within that time, and
    // the clock must not come back under it first; a probe also takes the clicks that come
    // while it is shown.
    static constexpr int64_t quietMs = 700;
    // How many probes in a row must see no move before the pointer counts as gone: a hand that
    // still moves, slowly, can make no move while one probe is shown.
    static constexpr int stillProbes = 2;

    struct Verdict {
        bool away = false;  // the pointer has left the watched area: judge the clock by that
        bool probe = false; // show the probe now and report what it found with probed
    };

    // The place the X server reports at nowMs (a steady clock in milliseconds), the area the
    // pointer is judged by (the clock's hide rectangle), whether the clock window is shown, and
    // whether a window of the program's own covers the whole screen (under a popup menu).
    Verdict observe(Point reported, int64_t nowMs, Rect watched, bool clockShown,
                    bool screenCovered);
    // The place the X server reports once the probe has been shown for probeMs, at nowMs, or
    // none when it could not say. Unchanged, the pointer made no move over the probe: it has
    // left, or rests where it was, which no X client can tell apart; after stillProbes such
    // probes it is taken as gone.
    void probed(std::optional<Point> reported, int64_t nowMs);
    // A press on the clock window at nowMs, with the place the X server has then: the pointer
    // is there, also when it has rested since it was last reported. A compositor that shows the
    // clock again under a resting pointer hands it the next press.
    void pressed(Point place, int64_t nowMs);

private:
    // The pointer is known to be at the place at nowMs.
    void hold(Point place, int64_t nowMs);

    bool seen = false;
    Point last;
    int64_t since = 0;
    bool away = false;
    bool probing = false;
    // The probes in a row since the last new place that saw no move, and when the last ended.
    int quietProbes = 0;
    int64_t probeEnded = 0;
};

} // namespace dorvinex::qt
