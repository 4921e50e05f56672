#pragma once

#include "forms/Backend.h"

namespace dorvinex::qt {

// Where the backend's parts report to the forms layer. Once the program ends nothing is
// reported any more, so no handler runs while the process winds down.
class EventSink {
public:
    void connect(BackendEvents& target) { events = &target; }
    void close() { events = nullptr; }

    template <class Call>
    void send(Call&& call) {
        if (events != nullptr) {
            call(*events);
        }
    }

private:
    BackendEvents* events = nullptr;
};

} // namespace dorvinex::qt
