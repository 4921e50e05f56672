#pragma once

#include "backends/qt/EventSink.h"

#include <memory>

namespace dorvinex::qt {

// One clock per X display and user: the running clock owns a selection through a window of its
// own that is never mapped, and every later start sends that window a client message, which
// the clock answers. The claim belongs to a program that answers as a clock: a start that finds
// it held by one that does not (within a second) starts anyway and takes it, and the running
// clock takes it back from such a program too.
class DisplayClaim {
public:
    explicit DisplayClaim(EventSink& sink);
    ~DisplayClaim();
    DisplayClaim(const DisplayClaim&) = delete;
    DisplayClaim& operator=(const DisplayClaim&) = delete;

    // Claims the display for this clock; false when another clock holds it, which has been
    // asked into view instead. Off X11 there is nothing to claim and the clock runs.
    bool claim();

private:
    class ClaimWindow;
    // Another program took the selection from this clock: a clock keeps it, any other program
    // loses it again.
    void lost();

    EventSink& events;
    std::unique_ptr<ClaimWindow> window;
    bool saidTakenBack = false; // said once: a program that keeps taking it is said no more
};

} // namespace dorvinex::qt
