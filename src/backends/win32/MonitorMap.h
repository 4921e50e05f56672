#pragma once

#include "face/Values.h"

#include <windows.h>

#include <vector>

namespace dorvinex::win32 {

// One monitor of the desktop, in device pixels, with its dots per inch.
struct Monitor {
    RECT bounds{};
    RECT work{}; // the bounds less task bars
    UINT dpi = USER_DEFAULT_SCREEN_DPI;
};

// Places on a desktop whose monitors may each have their own resolution, in logical pixels:
// a monitor's top-left corner keeps its device coordinates, and inside it a logical pixel is
// dpi / 96 of its device pixels. A point is mapped by the monitor that holds it, or the
// nearest one, never by the resolution the clock happens to have now, so a stored place means
// the same spot of its monitor whatever the others' scales.
class MonitorMap {
public:
    explicit MonitorMap(std::vector<Monitor> monitors);
    // The desktop's monitors as they are now.
    static MonitorMap ofDesktop();

    Point toLogical(POINT device) const;
    POINT toDevice(Point logical) const;
    // Each monitor's work area in logical pixels, in the system's order.
    std::vector<Rect> workAreas() const;

private:
    const Monitor* nearestTo(POINT device) const;
    const Monitor* nearestToLogical(Point logical) const;

    std::vector<Monitor> monitors;
};

} // namespace dorvinex::win32
