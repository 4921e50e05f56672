#pragma once

#include "backends/qt/PointerQuery.h"

#include <functional>
#include <memory>
#include <optional>

namespace dorvinex::qt {

// Tells of the pointer's motion anywhere on the X display without polling it, from XInput 2
// events read on a display connection of their own, which Qt's event reader does not read:
// the raw motion of every device, and the pointer's motion and crossings on the root window
// and on the clock's window, which a warp by another program (xdotool, a remote desktop)
// makes where no device moved. A motion more than 100 ms after the last report is reported at
// once; those in the 90 ms after it are gathered into one report at the end of that time, so
// that a pointer that keeps moving wakes the program about ten times a second.
class PointerMotion {
public:
    // Starts watching where it can: on X11 with XInput 2.0 or later, and not under XWayland
    // (its X server sees no motion over the compositor's own windows). onMoved runs from the
    // event loop of the thread that made the watch.
    PointerMotion(unsigned long clockWindow, std::function<void()> onMoved);
    ~PointerMotion();
    PointerMotion(const PointerMotion&) = delete;
    PointerMotion& operator=(const PointerMotion&) = delete;

    // Whether every motion is reported: not once the connection is lost.
    bool watching() const;
    // The pointer as the X server had it when it made the report now being handled, asked for
    // with the report; given once, to the first asker in the report's handler, and none
    // elsewhere (or when the server cannot say). A tick that a report runs at once needs then
    // no round trip to the server of its own.
    std::optional<PointerState> readingOfReport();

private:
    class Reader;
    std::unique_ptr<Reader> reader;
};

} // namespace dorvinex::qt
