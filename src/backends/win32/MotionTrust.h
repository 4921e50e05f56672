#pragma once

#include "face/Values.h"

#include <cstdint>
#include <optional>

namespace dorvinex::win32 {

// Whether the raw input reports every motion of the pointer, learnt from the readings of the
// pointer the clock takes anyway. Raw input may be cut off where the program cannot see: Wine
// sends none while the pointer is over a window of a program not its own or the bare X root, a
// pen or a touch screen moves the pointer with no mouse packet, a secure desktop takes the
// input. So the reports are trusted only once several readings in a row found the pointer moved
// with a motion reported since the reading before, and no longer once one found it moved with
// none reported, or could not see it: the clock polls again then, and learns afresh.
class MotionTrust {
public:
    // Readings in a row that must each find a moved pointer's motion reported.
    static constexpr int movesToTrust = 3;

    // A reading of the pointer: where it is, or none when it cannot be seen; motions, how many
    // motions have been reported so far.
    void reading(std::optional<Point> place, uint64_t motions);
    bool trusted() const { return borneOut >= movesToTrust; }

private:
    std::optional<Point> lastPlace;
    uint64_t lastMotions = 0;
    int borneOut = 0;
};

} // namespace dorvinex::win32
