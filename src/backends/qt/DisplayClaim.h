#pragma once

#include "backends/qt/EventSink.h"

#include <memory>

namespace dorvinex::qt {

// One clock per X display and user: the running clock owns a selection through a window of its
// own that is never mapped, and every later start sends that window a client message.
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
    class Owner;
    EventSink& events;
    std::unique_ptr<Owner> owner;
};

} // namespace dorvinex::qt
