#include "face/ScreenPlace.h"

#include <algorithm>
#include <limits>

namespace dorvinex {

namespace {

bool overlaps(const Rect& a, const Rect& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// The gap between two rectangles that do not overlap, squared, in 64 bits: a hand-edited place
// may lie near the end of the number range.
int64_t gapSquared(const Rect& a, const Rect& b) {
    int64_t dx = std::max<int64_t>({0, int64_t{b.left} - a.right, int64_t{a.left} - b.right});
    int64_t dy = std::max<int64_t>({0, int64_t{b.top} - a.bottom, int64_t{a.top} - b.bottom});
    return dx * dx + dy * dy;
}

// The start of an extent moved inside [low, high), the low end winning when it does not fit.
int32_t fitted(int32_t start, int64_t extent, int32_t low, int32_t high) {
    int64_t last = std::max<int64_t>(low, int64_t{high} - extent);
    return static_cast<int32_t>(std::clamp<int64_t>(start, low, last));
}

} // namespace

std::optional<Point> reachablePlace(Rect visible, const std::vector<Rect>& workAreas) {
    const Rect* nearest = nullptr;
    int64_t nearestGap = std::numeric_limits<int64_t>::max();
    for (const Rect& area : workAreas) {
        if (overlaps(visible, area)) {
            return std::nullopt;
        }
        if (int64_t gap = gapSquared(visible, area); gap < nearestGap) {
            nearest = &area;
            nearestGap = gap;
        }
    }
    if (!nearest) {
        return std::nullopt;
    }
    int64_t width = int64_t{visible.right} - visible.left;
    int64_t height = int64_t{visible.bottom} - visible.top;
    return Point{fitted(visible.left, width, nearest->left, nearest->right),
                 fitted(visible.top, height, nearest->top, nearest->bottom)};
}

} // namespace dorvinex
