#pragma once

#include "face/Values.h"

#include <cstdint>

namespace dorvinex::qt {

// The local date and time, read from the system's time-zone rules once a minute: within a
// minute only the second moves on, so the ticks between need no zone lookup.
class LocalClock {
public:
    // The local time at this moment.
    Moment now();
    // The local time at a number of seconds since 1970-01-01 00:00 UTC.
    Moment at(int64_t unixSeconds);
    // The system's clock was set or the zone changed: the next reading asks the zone rules
    // again, also within the minute read last.
    void forget() { known = false; }

private:
    Moment minute;
    // The second the cached minute starts at, in seconds since 1970; set once it is known.
    int64_t minuteStart = 0;
    bool known = false;
};

// The user's locale's date and time separators.
DateTimeSeparators localeSeparators();

} // namespace dorvinex::qt
