#include "face/ScreenPlace.h"

#include <algorithm>
#include <limits>

namespace dorvinex {

namespace {

// Screen rectangles in 64 bits: a hand-edited place may lie near the end of the 32-bit range.
struct Span {
    int64_t left, top, right, bottom;
};

bool overlaps(const Span& a, const Rect& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// Squared as doubles: gaps of up to 2^33 pixels would overflow 64-bit integers.
double gapSquared(const Span& a, const Rect& b) {
    auto dx = static_cast<double>(std::max<int64_t>({0, b.left - a.right, a.left - b.right}));
    auto dy = static_cast<double>(std::max<int64_t>({0, b.top - a.bottom, a.top - b.bottom}));
    return dx * dx + dy * dy;
}

// The start of an extent moved inside [low, high), the low end winning when it does not fit.
int64_t fitted(int64_t start, int64_t extent, int64_t low, int64_t high) {
    return std::clamp(start, low, std::max(low, high - extent));
}

} // namespace

std::optional<Point> reachablePlace(Point origin, Rect shape, const std::vector<Rect>& workAreas) {
    const Span visible{int64_t{origin.x} + shape.left, int64_t{origin.y} + shape.top,
                       int64_t{origin.x} + shape.right, int64_t{origin.y} + shape.bottom};
    const Rect* nearest = nullptr;
    double nearestGap = std::numeric_limits<double>::infinity();
    for (const Rect& area : workAreas) {
        if (overlaps(visible, area)) {
            return std::nullopt;
        }
        if (double gap = gapSquared(visible, area); gap < nearestGap) {
            nearest = &area;
            nearestGap = gap;
        }
    }
    if (!nearest) {
        return std::nullopt;
    }
    int64_t left =
        fitted(visible.left, visible.right - visible.left, nearest->left, nearest->right);
    int64_t top = fitted(visible.top, visible.bottom - visible.top, nearest->top, nearest->bottom);
    return Point{static_cast<int32_t>(left - shape.left), static_cast<int32_t>(top - shape.top)};
}

} // namespace dorvinex
