#include "face/TextLayout.h"

namespace dorvinex {

namespace {

// The template row that stands for the body's last pixel row, and the text band's height.
constexpr double lastTemplateRow = 236;
constexpr double bandRows = 146;

} // namespace

LinePlaces placeLines(int topRows, int sy, double surfaceWidth, LabelSize upper, LabelSize lower) {
    // Each expression is evaluated in double precision in this order, then truncated, so the
    // placement matches the pixel the layout rules name for every body height.
    int bandTop = static_cast<int>(topRows / lastTemplateRow * sy);
    LinePlaces places;
    places.top0 = bandTop + 1;
    double heights = upper.height + lower.height;
    // Two empty measurements would divide by zero; the lower line then starts with the band.
    int split = heights > 0
                    ? static_cast<int>(bandRows / lastTemplateRow * sy * upper.height / heights)
                    : 0;
    places.top1 = split + bandTop + 1;
    places.left0 = (surfaceWidth - upper.width) / 2;
    places.left1 = (surfaceWidth - lower.width) / 2;
    return places;
}

} // namespace dorvinex
