#include "backends/win32/MonitorMap.h"

#include "backends/win32/Dpi.h"

#include <limits>
#include <shellscalingapi.h>

namespace dorvinex::win32 {
namespace {

// How far a point lies outside a rectangle, right and bottom edges excluded; 0 inside it.
long long distance(const RECT& r, LONG x, LONG y) {
    long long dx = x < r.left ? r.left - x : x >= r.right ? x - r.right + 1 : 0;
    long long dy = y < r.top ? r.top - y : y >= r.bottom ? y - r.bottom + 1 : 0;
    return dx * dx + dy * dy;
}

// A device coordinate of a monitor whose edge lies at origin, and back.
LONG scaledFrom(LONG origin, LONG device, UINT dpi) {
    return origin + toLogical(device - origin, dpi);
}
LONG scaledTo(LONG origin, LONG logical, UINT dpi) {
    return origin + toDevice(logical - origin, dpi);
}

RECT logicalBounds(const Monitor& m) {
    return {m.bounds.left, m.bounds.top, scaledFrom(m.bounds.left, m.bounds.right, m.dpi),
            scaledFrom(m.bounds.top, m.bounds.bottom, m.dpi)};
}

BOOL CALLBACK collectMonitor(HMONITOR monitor, HDC, LPRECT, LPARAM param) {
    auto& monitors = *reinterpret_cast<std::vector<Monitor>*>(param);
    MONITORINFO info{};
    info.cbSize = sizeof info;
    if (GetMonitorInfoW(monitor, &info) == FALSE) {
        return TRUE;
    }
    UINT dpiX = 0;
    UINT dpiY = 0;
    if (FAILED(GetDpiForMonitor(monitor, MDT_EFFECTIVE_DPI, &dpiX, &dpiY)) || dpiX == 0) {
        dpiX = logicalDpi;
    }
    monitors.push_back({info.rcMonitor, info.rcWork, dpiX});
    return TRUE;
}

} // namespace

MonitorMap::MonitorMap(std::vector<Monitor> screens) : monitors(std::move(screens)) {}

MonitorMap MonitorMap::ofDesktop() {
    std::vector<Monitor> found;
    EnumDisplayMonitors(nullptr, nullptr, collectMonitor, reinterpret_cast<LPARAM>(&found));
    return MonitorMap(std::move(found));
}

const Monitor* MonitorMap::nearestTo(POINT device) const {
    const Monitor* nearest = nullptr;
    long long best = std::numeric_limits<long long>::max();
    for (const Monitor& m : monitors) {
        if (long long d = distance(m.bounds, device.x, device.y); d < best) {
            best = d;
            nearest = &m;
        }
    }
    return nearest;
}

const Monitor* MonitorMap::nearestToLogical(Point logical) const {
    const Monitor* nearest = nullptr;
    long long best = std::numeric_limits<long long>::max();
    for (const Monitor& m : monitors) {
        if (long long d = distance(logicalBounds(m), logical.x, logical.y); d < best) {
            best = d;
            nearest = &m;
        }
    }
    return nearest;
}

Point MonitorMap::toLogical(POINT device) const {
    const Monitor* m = nearestTo(device);
    if (m == nullptr) {
        return {device.x, device.y};
    }
    return {scaledFrom(m->bounds.left, device.x, m->dpi),
            scaledFrom(m->bounds.top, device.y, m->dpi)};
}

POINT MonitorMap::toDevice(Point logical) const {
    const Monitor* m = nearestToLogical(logical);
    if (m == nullptr) {
        return {logical.x, logical.y};
    }
    return {scaledTo(m->bounds.left, logical.x, m->dpi),
            scaledTo(m->bounds.top, logical.y, m->dpi)};
}

std::vector<Rect> MonitorMap::workAreas() const {
    std::vector<Rect> areas;
    for (const Monitor& m : monitors) {
        areas.push_back({scaledFrom(m.bounds.left, m.work.left, m.dpi),
                         scaledFrom(m.bounds.top, m.work.top, m.dpi),
                         scaledFrom(m.bounds.left, m.work.right, m.dpi),
                         scaledFrom(m.bounds.top, m.work.bottom, m.dpi)});
    }
    return areas;
}

} // namespace dorvinex::win32
