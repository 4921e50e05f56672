#include "forms/MenuPlace.h"

#include <algorithm>
#include <optional>

namespace dorvinex {
namespace {

// Where a menu of that length starts along one axis to lie wholly after the press, or wholly
// before it; none when it fits on neither side.
std::optional<int32_t> clearOf(int32_t press, int32_t length, int32_t low, int32_t high) {
    if (press + 1 + length <= high) {
        return press + 1;
    }
    if (press - length >= low) {
        return press - length;
    }
    return std::nullopt;
}

// Where it starts with an edge at the press, turned back at the area's far edge and kept
// inside the area.
int32_t alongside(int32_t press, int32_t length, int32_t low, int32_t high) {
    int32_t start = press + length <= high ? press : press - length + 1;
    return std::max(low, std::min(start, high - length));
}

} // namespace

Point menuPlace(Point press, int32_t width, int32_t height, Rect area) {
    if (std::optional<int32_t> top = clearOf(press.y, height, area.top, area.bottom)) {
        return {alongside(press.x, width, area.left, area.right), *top};
    }
    int32_t top = std::max(area.top, std::min(press.y, area.bottom - height));
    if (std::optional<int32_t> left = clearOf(press.x, width, area.left, area.right)) {
        return {*left, top};
    }
    return {std::max(area.left, std::min(press.x, area.right - width)), top};
}

MenuAlignment menuAlignment(Point press, Rect area) {
    return {press.y - area.top >= area.bottom - press.y,
            press.x - area.left >= area.right - press.x};
}

} // namespace dorvinex
