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

int64_t overlapArea(const Span& a, const Span& b) {
    int64_t w = std::min(a.right, b.right) - std::max(a.left, b.left);
    int64_t h = std::min(a.bottom, b.bottom) - std::max(a.top, b.top);
    return w > 0 && h > 0 ? w * h : 0;
}

Span spanOf(const Rect& r) {
    return {r.left, r.top, r.right, r.bottom};
}

// The work area that holds most of the span, else the nearest one.
const Rect* homeArea(const Span& span, const std::vector<Rect>& workAreas) {
    const Rect* best = nullptr;
    int64_t bestOverlap = 0;
    double bestGap = std::numeric_limits<double>::infinity();
    for (const Rect& area : workAreas) {
        int64_t overlap = overlapArea(span, spanOf(area));
        double gap = gapSquared(span, area);
        if (overlap > bestOverlap || (bestOverlap == 0 && overlap == 0 && gap < bestGap)) {
            best = &area;
            bestOverlap = overlap;
            bestGap = gap;
        }
    }
    return best;
}

} // namespace

std::optional<Point> placeBeside(Rect beside, int32_t width, int32_t height,
                                 const std::vector<Rect>& workAreas,
                                 const std::vector<Rect>& alsoClear) {
    const Span other = spanOf(beside);
    const Rect* area = homeArea(other, workAreas);
    if (!area) {
        return std::nullopt;
    }
    std::vector<Span> obstacles{other};
    for (const Rect& r : alsoClear) {
        obstacles.push_back(spanOf(r));
    }
    auto covered = [&](const Span& at) {
        int64_t sum = 0;
        for (const Span& o : obstacles) {
            sum += overlapArea(at, o);
        }
        return sum;
    };
    const int64_t w = width;
    const int64_t h = height;
    std::optional<Span> leastCovering;
    int64_t leastCovered = std::numeric_limits<int64_t>::max();
    // Beside `beside` first, then beside each window to keep clear, so that a second dialog
    // lines up with the first rather than covering it.
    for (const Span& anchor : obstacles) {
        // Right, left, below, above: the side's own axis fixed, the other one moved into the
        // area.
        const Span tries[] = {
            {anchor.right + besideGap, anchor.top, 0, 0},
            {anchor.left - besideGap - w, anchor.top, 0, 0},
            {anchor.left, anchor.bottom + besideGap, 0, 0},
            {anchor.left, anchor.top - besideGap - h, 0, 0},
        };
        for (size_t i = 0; i < std::size(tries); ++i) {
            Span at = tries[i];
            const bool sideways = i < 2;
            if (sideways) {
                at.top = fitted(at.top, h, area->top, area->bottom);
            } else {
                at.left = fitted(at.left, w, area->left, area->right);
            }
            at.right = at.left + w;
            at.bottom = at.top + h;
            const bool whole = at.left >= area->left && at.top >= area->top &&
                               at.right <= area->right && at.bottom <= area->bottom;
            if (whole && covered(at) == 0) {
                return Point{static_cast<int32_t>(at.left), static_cast<int32_t>(at.top)};
            }
            // No room on this side: the place moved wholly into the area, as a fallback.
            Span inside = at;
            inside.left = fitted(at.left, w, area->left, area->right);
            inside.top = fitted(at.top, h, area->top, area->bottom);
            inside.right = inside.left + w;
            inside.bottom = inside.top + h;
            if (int64_t c = covered(inside); c < leastCovered) {
                leastCovering = inside;
                leastCovered = c;
            }
        }
    }
    return Point{static_cast<int32_t>(leastCovering->left),
                 static_cast<int32_t>(leastCovering->top)};
}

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
