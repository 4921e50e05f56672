#pragma once

#include "face/BodyRenderer.h"
#include "forms/ClockWindow.h"

#include <cstdint>
#include <string>

namespace dorvinex {

// The values that the clock window and both dialogs share.
struct SharedValues {
    int32_t sx = 0;       // sx: body width in pixels less one (the window is sx + 9 wide)
    int32_t sy = 0;       // sy: body height in pixels less one
    Rgb body;             // bodyR, bodyG, bodyB: the bezel's tint
    Rgb moji;             // mojiR, mojiG, mojiB: the text colour of both lines
    Rgb back;             // backR, backG, backB: the face colour
    std::string fontUp;   // fontUp: font name of the upper line
    std::string fontDown; // fontDown: font name of the lower line
    std::string textUp;   // textUp: the upper pattern as last read or committed
    std::string textDown; // textDown: the lower pattern likewise
};

// What the dialogs do to the clock window F1.
class ClockFace {
public:
    virtual SharedValues& shared() = 0;
    // bodc: renders the body, places and refreshes the lines and shows the new image.
    virtual void bodc() = 0;
    // Pnt: places the lines and sets their captions from the pattern boxes.
    virtual void Pnt() = 0;
    // placeLines: places the lines in the text band that starts at template row topRows.
    virtual void placeLines(int topRows) = 0;
    // L1(index): the upper (0) or the lower (1) text line.
    virtual Label& L1(int index) = 0;

protected:
    ~ClockFace() = default;
};

} // namespace dorvinex
