#pragma once

#include "face/Values.h"

#include <array>
#include <string_view>

namespace dorvinex {

// regionFor: the visible part of a window whose body is (sx + 1) x (sy + 1) pixels. Resize mode
// shows the sizing frame too, No Frame Mode only the face, otherwise exactly the body.
Rect regionFor(bool resizeMode, bool noFrame, int sx, int sy);

enum class Dimension { width, height };

// One of the window's size limits, tested on the body's extent in twips.
struct SizeLimit {
    Dimension dimension;
    bool isMinimum;    // broken below the bound, else above it
    double boundTwips; // body extent that is still accepted
    int fallbackTwips; // window extent set when the limit is broken
    std::string_view message;

    bool brokenBy(double bodyWidthTwips, double bodyHeightTwips) const {
        double extent = dimension == Dimension::width ? bodyWidthTwips : bodyHeightTwips;
        return isMinimum ? extent < boundTwips : extent > boundTwips;
    }
};

// The four limits in the order the resize handling tests them.
inline constexpr std::array<SizeLimit, 4> sizeLimits{{
    {Dimension::width, true, 300, 600, "minimum size"},
    {Dimension::height, true, 200, 400, "minimum size"},
    {Dimension::width, false, 3200, 3000, "maximum size"},
    {Dimension::height, false, 2200, 2000, "maximum size"},
}};

// Title of the message box that reports a broken limit.
inline constexpr std::string_view sizeWarningTitle = "warning";

} // namespace dorvinex
