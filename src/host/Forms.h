#pragma once

#include "host/Backend.h"
#include "host/ClockWindow.h"
#include "host/Menu.h"

#include <functional>
#include <vector>

namespace dorvinex {

class DialogForm;
class Timer;

// The forms layer: owns the clock window, routes the backend's events to the handlers of the
// clock, its dialogs and its timers, and adds the guarantees the handlers rely on.
class Forms final : private BackendEvents {
public:
    explicit Forms(Backend& backend);
    Forms(const Forms&) = delete;
    Forms& operator=(const Forms&) = delete;

    Backend& backend() { return host; }
    ClockWindow& clock() { return clockWindow; }

    // Opens the children of menu as a popup menu at the pointer (modal) and runs the chosen
    // item's Click before returning. With rightButtonToo the right button can choose as well.
    void popupMenu(MenuItem& menu, bool rightButtonToo);

    // Ends the program at once; no further handler runs and the call does not come back.
    void endProgram() { host.endProgram(); }

private:
    friend class DialogForm;
    friend class Timer;

    TimerId add(Timer& timer);
    void remove(const Timer& timer);
    void add(DialogForm& dialog);
    void remove(const DialogForm& dialog);
    DialogForm* dialogOf(DialogId id);
    template <class T>
    T* controlOf(DialogId dialog, int control);

    void timerFired(TimerId timer) override;
    void clockPressed(MouseButton button) override;
    void clockResizedByUser() override;
    void clockCloseRequested() override;
    void trayPressed(MouseButton button) override;
    void textEdited(DialogId dialog, int control, std::string text) override;
    void checkClicked(DialogId dialog, int control, int16_t value) override;
    void listPicked(DialogId dialog, int control, int item) override;
    void buttonPressed(DialogId dialog, int control) override;
    void escapePressed(DialogId dialog) override;
    void closePressed(DialogId dialog) override;

    Backend& host;
    ClockWindow clockWindow;
    std::vector<Timer*> timers; // indexed by TimerId
    std::vector<DialogForm*> dialogs;
};

// A timer of a window: its handler runs once per interval while it is enabled and the interval
// is above 0. Enabling it, or changing the interval of an enabled one, starts the period afresh.
class Timer {
public:
    Timer(Forms& owner, int32_t ms, bool enabled, std::function<void()> handler);
    ~Timer();
    Timer(const Timer&) = delete;
    Timer& operator=(const Timer&) = delete;

    int32_t interval() const { return intervalMs; }
    void setInterval(int32_t ms);
    bool enabled() const { return on; }
    void setEnabled(bool enabled);

private:
    friend class Forms;
    void apply();

    Forms& forms;
    TimerId id;
    int32_t intervalMs;
    bool on;
    std::function<void()> onTimer;
};

} // namespace dorvinex
