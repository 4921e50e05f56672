#pragma once

#include "face/Values.h"

#include <optional>
#include <vector>

namespace dorvinex {

// Where a window must go so that a person can reach it. shape is its visible part in window
// pixels. None when some of that part lies on one of the work areas already (or the host names
// none); else the window origin that puts the part wholly on the nearest area, as far as it
// fits there.
std::optional<Point> reachablePlace(Point origin, Rect shape, const std::vector<Rect>& workAreas);

// Where a window of width x height goes beside another one, `beside`, so that both show whole:
// on the work area that holds most of `beside` (the nearest when none does), right of it, else
// left, below or above, a gap of besideGap pixels between them, as near its top or left edge
// as the area allows. The place also keeps clear of the windows in alsoClear; where no side of
// `beside` has the room, the sides of those windows are tried in the same order. Where none
// has it, the place that covers least of them all. None when the host names no work area.
std::optional<Point> placeBeside(Rect beside, int32_t width, int32_t height,
                                 const std::vector<Rect>& workAreas,
                                 const std::vector<Rect>& alsoClear);
inline constexpr int32_t besideGap = 8;

} // namespace dorvinex
