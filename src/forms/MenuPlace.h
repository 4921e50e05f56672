#pragma once

#include "face/Values.h"

#include <cstdint>

namespace dorvinex {

// Where a popup menu opened from a press opens, so that the pointer does not lie on it: a
// click that does not move after the press must choose nothing. area is the screen's area
// less its panels, in the same pixels as the press.

// The top-left corner of a menu of that size. It opens below the press, or above it where
// there is no room below, with its left edge at the press, or its right edge where there is
// no room on the right. A menu too tall for either side goes beside the press instead, and
// one too large for the area keeps its top-left corner inside it.
Point menuPlace(Point press, int32_t width, int32_t height, Rect area);

// For a host that opens a menu against an alignment and cannot say beforehand how large it
// will be: which way to open it from the press, toward the middle of the area.
struct MenuAlignment {
    bool above = false;    // the menu's bottom edge at the press
    bool leftward = false; // its right edge at the press
    friend bool operator==(const MenuAlignment&, const MenuAlignment&) = default;
};
MenuAlignment menuAlignment(Point press, Rect area);

} // namespace dorvinex
