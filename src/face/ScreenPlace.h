#pragma once

#include "face/Values.h"

#include <optional>
#include <vector>

namespace dorvinex {

// Where a window's visible rectangle must go so that a person can reach it: none when some of
// it lies on one of the work areas already (or the host names none), else the top-left corner
// that puts it wholly on the nearest area, as far as it fits there.
std::optional<Point> reachablePlace(Rect visible, const std::vector<Rect>& workAreas);

} // namespace dorvinex
