#pragma once

#include "face/Values.h"

namespace dorvinex {

// Where placeLines puts the two labels, in pixels relative to the body surface.
struct LinePlaces {
    int top0 = 0;
    int top1 = 0;
    double left0 = 0; // may hold a half pixel; the host rounds
    double left1 = 0;
};

// placeLines: the upper line at the top of the text band that starts at template row topRows
// (47, or 45 in some dialog handlers), the lower line where the band divides in the ratio of
// the two labels' heights; both centred on the surface's width.
LinePlaces placeLines(int topRows, int sy, double surfaceWidth, LabelSize upper, LabelSize lower);

} // namespace dorvinex
