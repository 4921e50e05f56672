#pragma once

#include <memory>

class QWidget;

namespace dorvinex::qt {

// Makes each showing of a top-level window on X11 cost one paint and one image upload, where
// Qt 6.4 paid two or three uploads: its own whole-window expose at the map, the server's
// Expose of the same map, and, with a dialog of the window shown meanwhile, a paint sent
// before the window was mapped at all. An Expose that comes later (a window moving off this
// one) paints as before. Does nothing off X11.
class MapExposure {
public:
    // The window must exist (winId called) before.
    explicit MapExposure(QWidget& window);
    ~MapExposure();
    MapExposure(const MapExposure&) = delete;
    MapExposure& operator=(const MapExposure&) = delete;

private:
    class Filter;
    std::unique_ptr<Filter> filter;
};

} // namespace dorvinex::qt
