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

} // namespace dorvinex
