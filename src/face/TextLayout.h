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

// The template row where the text band starts, just below the face's top edge at row 43.
inline constexpr int textBandTopRow = 47;
// The band's top as the Font Setting dialog's pattern, size and italic handlers place it, two
// rows higher: after such an edit the lines stand that much higher until the next refresh.
inline constexpr int raisedTextBandTopRow = 45;

// placeLines: the upper line at the top of the text band that starts at template row topRows
// (textBandTopRow or raisedTextBandTopRow), the lower line where the band divides in the ratio
// of the two labels' heights; both centred on the surface's width.
LinePlaces placeLines(int topRows, int sy, double surfaceWidth, LabelSize upper, LabelSize lower);

} // namespace dorvinex
