#include "backends/qt/PointerCheck.h"

#include "backends/qt/PointerQuery.h"
#include "backends/qt/ScreenCover.h"
#include "backends/qt/x11/X11Display.h"

namespace dorvinex::qt {

// WORKAROUND: XWayland (Xwayland 22.1, sway 1.7): the X server learns the pointer's place only
// while the pointer is over an X window, so the place it reports goes stale over the clock's
// place; the probe, a transparent X window shown there for a moment, tells whether the pointer
// still moves there.
PointerCheck::PointerCheck() : active(underXWayland() && probe.ready()) {
    steady.start();
    probeEnd.setSingleShot(true);
    probeEnd.setTimerType(Qt::PreciseTimer);
    probeEnd.setInterval(static_cast<int>(PointerWhereabouts::probeMs));
    QObject::connect(&probeEnd, &QTimer::timeout, &probeEnd, [this] { endProbe(); });
}

PointerReading PointerCheck::judge(Point reported, Rect watched, bool clockShown,
                                   const QScreen* clockScreen) {
    if (!active) {
        return PointerReading::at(reported);
    }
    PointerWhereabouts::Verdict verdict =
        whereabouts.observe(reported, steady.elapsed(), watched, clockShown, ScreenCover::up());
    if (verdict.probe) {
        probe.show(deviceRect(watched, clockScreen));
        probeEnd.start();
    }
    if (verdict.away) {
        // The real place is not known, only that it is not there.
        return {PointerReading::Sight::outside, {}};
    }
    return PointerReading::at(reported);
}

void PointerCheck::pressed() {
    if (!active) {
        return;
    }
    if (std::optional<PointerState> state = queryPointer()) {
        whereabouts.pressed(state->place, steady.elapsed());
    }
}

void PointerCheck::endProbe() {
    probe.hide();
    std::optional<PointerState> state = queryPointer();
    whereabouts.probed(state ? std::optional<Point>(state->place) : std::nullopt, steady.elapsed());
}

} // namespace dorvinex::qt
