#pragma once

#include "backends/qt/PointerProbe.h"
#include "backends/qt/PointerWhereabouts.h"
#include "forms/Backend.h"

#include <QElapsedTimer>
#include <QTimer>

class QScreen;

namespace dorvinex::qt {

// What the X server's place of the pointer tells. On X11 the place it reports; under XWayland,
// where that place goes stale as soon as the pointer moves over native Wayland windows, that
// the pointer is outside the watched area once it is found to have left it. Where the server
// offers no transparent probe, the reported place as on X11.
class PointerCheck {
public:
    PointerCheck();
    PointerCheck(const PointerCheck&) = delete;
    PointerCheck& operator=(const PointerCheck&) = delete;

    // reported: the server's place; watched: the area the caller judges the pointer by;
    // clockShown: whether the clock is on the screen; clockScreen: the screen it is on, whose
    // scale the server's device pixels have there.
    PointerReading judge(Point reported, Rect watched, bool clockShown, const QScreen* clockScreen);
    // At a press on the clock window: the pointer is on the clock, where the server has it now.
    void pressed();

private:
    void endProbe();

    PointerProbe probe{"dorvinex pointer check"};
    const bool active;
    PointerWhereabouts whereabouts;
    QElapsedTimer steady;
    QTimer probeEnd;
};

} // namespace dorvinex::qt
