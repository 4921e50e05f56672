#pragma once

#include "backends/qt/PointerProbe.h"
#include "backends/qt/PointerWhereabouts.h"
#include "forms/Backend.h"

#include <QElapsedTimer>
#include <QTimer>

namespace dorvinex {

// The pointer's place to judge the clock by. On X11 the place the server reports; under
// XWayland, where that place goes stale as soon as the pointer moves over native Wayland
// windows, a place off the clock once the pointer is found to have left it. Where the server
// offers no transparent probe, the reported place as on X11.
class PointerCheck {
public:
    PointerCheck();
    PointerCheck(const PointerCheck&) = delete;
    PointerCheck& operator=(const PointerCheck&) = delete;

    // reported: the server's place; clock: the clock window's place and size; clockShown:
    // whether it is on the screen.
    Point judge(Point reported, Geometry clock, bool clockShown);

private:
    void endProbe();

    PointerProbe probe{"dorvinex pointer check"};
    const bool active;
    PointerWhereabouts whereabouts;
    QElapsedTimer steady;
    QTimer probeEnd;
};

} // namespace dorvinex
