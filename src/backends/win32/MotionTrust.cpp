#include "backends/win32/MotionTrust.h"

#include <algorithm>

namespace dorvinex::win32 {

void MotionTrust::reading(std::optional<Point> place, uint64_t motions) {
    bool reported = motions != lastMotions;
    if (!place) {
        borneOut = 0;
    } else if (lastPlace && *place != *lastPlace) {
        borneOut = reported ? std::min(borneOut + 1, movesToTrust) : 0;
    }
    lastPlace = place;
    lastMotions = motions;
}

} // namespace dorvinex::win32
