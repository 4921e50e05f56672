#include "backends/qt/PointerCheck.h"

#include "backends/qt/PointerQuery.h"
#include "backends/qt/ScreenCover.h"
#include "backends/qt/x11/X11Display.h"

#include <QGuiApplication>
#include <QScreen>

#include <cmath>

namespace dorvinex {

namespace {

// The interface counts logical pixels; the probe is placed in the server's device pixels.
Rect devicePixels(Rect area) {
    QScreen* screen = QGuiApplication::primaryScreen();
    double ratio = screen != nullptr ? screen->devicePixelRatio() : 1.0;
    auto scaled = [ratio](int32_t v) { return static_cast<int32_t>(std::lround(v * ratio)); };
    return {scaled(area.left), scaled(area.top), scaled(area.right), scaled(area.bottom)};
}

} // namespace

PointerCheck::PointerCheck() : active(underXWayland() && probe.ready()) {
    steady.start();
    probeEnd.setSingleShot(true);
    probeEnd.setTimerType(Qt::PreciseTimer);
    probeEnd.setInterval(static_cast<int>(PointerWhereabouts::probeMs));
    QObject::connect(&probeEnd, &QTimer::timeout, &probeEnd, [this] { endProbe(); });
}

Point PointerCheck::judge(Point reported, Geometry clock, bool clockShown) {
    if (!active) {
        return reported;
    }
    Rect area{clock.left, clock.top, clock.left + clock.width, clock.top + clock.height};
    PointerWhereabouts::Verdict verdict =
        whereabouts.observe(reported, steady.elapsed(), area, clockShown, ScreenCover::up());
    if (verdict.probe) {
        probe.show(devicePixels(area));
        probeEnd.start();
    }
    if (verdict.away) {
        // Off the clock: the real place is not known, only that it is not there.
        return {clock.left - 1, clock.top - 1};
    }
    return reported;
}

void PointerCheck::endProbe() {
    probe.hide();
    std::optional<PointerState> state = queryPointer();
    whereabouts.probed(state ? std::optional<Point>(state->place) : std::nullopt);
}

} // namespace dorvinex
