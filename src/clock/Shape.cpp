#include "clock/Clock.h"
#include "face/WindowShape.h"
#include "numbers/Rounding.h"

namespace dorvinex {

// The Resize of F1: whenever the window's size changes, the program's own changes included.
void Clock::resize() {
    const double t = f1.twipsPerPixel;
    surfaceWidth = f1.width() - windowPadding * t;
    surfaceHeight = f1.height() - windowPadding * t;

    // Setting a fallback size runs this handler again, nested, with the corrected size; its
    // own messages come before this run's. Each test sees the surface as it is by then.
    for (const SizeLimit& limit : sizeLimits) {
        if (!limit.brokenBy(surfaceWidth, surfaceHeight)) {
            continue;
        }
        if (limit.dimension == Dimension::width) {
            f1.setWidth(limit.fallbackTwips);
        } else {
            f1.setHeight(limit.fallbackTwips);
        }
        forms.messageBox(limit.message, sizeWarningTitle, {});
    }

    values.sx = roundedClamped(surfaceWidth / t);
    values.sy = roundedClamped(surfaceHeight / t);
    applyRegion();
    wx2 = hideEdge(wx, values.sx);
    wy2 = hideEdge(wy, values.sy);
    store(settings, keys::sx, std::to_string(values.sx));
    store(settings, keys::sy, std::to_string(values.sy));
    resized = 1;
}

// The user's sizing by the frame. A drag of the left or the upper edge moves the window's
// corner as well, and the place follows it and is saved, as after a drag by the face: else the
// hide rectangle stays where the clock was and the next start puts it back there.
void Clock::userResize() {
    resize();
    // A size warning lets the tray's menu run, whose exit writes nothing.
    if (forms.ended()) {
        return;
    }
    const double t = f1.twipsPerPixel;
    if (roundedClamped(f1.left() / t) == wx && roundedClamped(f1.top() / t) == wy) {
        return;
    }
    readPlaceBack();
    savePlace();
}

void Clock::applyRegion() {
    f1.setRegion(regionFor(seh.checked, nf.checked, values.sx, values.sy));
}

// The Click of seh, "Resize mode". Not saved: every run starts outside it.
void Clock::resizeModeClick() {
    seh.checked = !seh.checked;
    applyRegion();
    Pnt();
}

// The Click of nf, "No Frame Mode". In Resize mode the mark flips and is saved, but the
// window keeps the resize region until the mode is left.
void Clock::noFrameClick() {
    nf.checked = !nf.checked;
    if (!seh.checked) {
        applyRegion();
    }
    store(settings, keys::noFrame, nf.checked ? "-1" : "0");
    Pnt();
}

} // namespace dorvinex
