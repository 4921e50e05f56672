#pragma once

#include "forms/Backend.h"
#include "forms/ClockWindow.h"
#include "forms/HostLink.h"
#include "forms/Menu.h"

#include <functional>
#include <optional>
#include <string_view>
#include <vector>

namespace dorvinex {

class DialogForm;
class Timer;

// The forms layer: owns the clock window, routes the backend's events to the handlers of the
// clock, its dialogs and its timers, and adds the guarantees the handlers rely on. Writes, the
// modal services and the tray go through here; plain queries may go to backend() directly.
//
// Every user event it hands on is told to onUserEvent once handled, and the host's reports of
// the pointer's motion and of a set clock to onPointerMoved and onSystemTimeChanged, so that a
// program may stop a timer while nothing its handler reads can change unreported, and start it
// again when something may have: the fires it leaves out are only ones whose handler would
// change nothing, and nothing a user sees depends on them.
class Forms final : private BackendEvents {
public:
    explicit Forms(Backend& backend);
    Forms(const Forms&) = delete;
    Forms& operator=(const Forms&) = delete;

    Backend& backend() { return host.backend; }
    HostLink& link() { return host; }
    ClockWindow& clock() { return clockWindow; }

    // Runs the program's own work outside any event (start-up) as an event of its own.
    void run(const std::function<void()>& work);

    // --- modal services: they return when they close, and events go on inside them
    // Opens the children of menu as a popup menu at the pointer and runs the chosen item's
    // Click before returning. With rightButtonToo the right button can choose as well.
    void popupMenu(MenuItem& menu, bool rightButtonToo);
    void messageBox(std::string_view text, std::string_view title, MessageBoxOptions options);
    std::optional<Colour> chooseColour(DialogForm& owner, Colour initial, CustomColours& custom);

    // --- the rest of the desktop
    void setClipboardText(std::string_view text);
    void addTrayIcon(std::string_view tip);
    void deleteTrayIcon();
    // The children of menu make the menu of a tray host that shows it itself; a choice there
    // runs the item's Click as a choice in popupMenu does. Kept up to date at the end of every
    // user event and of run, which is where the items change.
    void setTrayMenu(MenuItem& menu);
    // Ends the program: from here on every event is dropped and nothing more reaches the
    // backend, whose event loop returns once the running event has. The handler that asked
    // goes on to its end, and so do those it runs inside; ended() tells them.
    void endProgram();
    bool ended() const { return host.over(); }

    // The dialogs and timers of the program make themselves known here.
    void attach(DialogInput& dialog);
    void detach(DialogInput& dialog);
    TimerId attach(TimerInput& timer);
    void detach(TimerId timer);
    // Where the shown dialogs but `except` are on the screen, as the host has them.
    std::vector<Rect> shownDialogFrames(DialogId except);

    // Runs once each user event the layer hands on has been handled; not for the timers'
    // fires, nor for the echoes it drops.
    std::function<void()> onUserEvent;
    // The host's reports of a motion of the pointer and of a change of the system's time or
    // zone, for a host that makes them (see pointerMotionWatched).
    std::function<void()> onPointerMoved;
    std::function<void()> onSystemTimeChanged;

private:
    // Runs a user event unless it is the echo of one of the layer's own writes.
    template <class Handler>
    void userEvent(Handler&& handler);
    DialogInput* dialogOf(DialogId id);
    // Hands the tray host the tray menu as it is now, when it differs from what it has.
    void publishTrayMenu();
    ControlInput* controlOf(DialogId dialog, int control);

    void timerFired(TimerId timer) override;
    void clockPressed(MouseButton button) override;
    void clockResizedByUser() override;
    void clockMovedBySystem() override;
    void clockCloseRequested() override;
    void trayPressed(MouseButton button) override;
    void trayMenuChosen(int entry) override;
    void anotherStartAsked() override;
    void pointerMoved() override;
    void systemTimeChanged() override;
    void textEdited(DialogId dialog, int control, std::string text) override;
    void checkClicked(DialogId dialog, int control, int16_t value) override;
    void listPicked(DialogId dialog, int control, int item) override;
    void buttonPressed(DialogId dialog, int control) override;
    void escapePressed(DialogId dialog) override;
    void closePressed(DialogId dialog) override;

    HostLink host;
    ClockWindow clockWindow;
    std::vector<TimerInput*> timers; // indexed by TimerId
    std::vector<DialogInput*> dialogs;
    MenuItem* trayMenu = nullptr;
    std::optional<std::vector<MenuEntry>> trayEntries; // as the host has them, once handed
    std::vector<MenuItem*> trayItems;                  // by entry id
};

// A timer of a window: its handler runs once per interval while it is enabled and the interval
// is above 0. Enabling it, or changing the interval of an enabled one, starts the period afresh.
class Timer final : private TimerInput {
public:
    Timer(Forms& owner, int32_t ms, bool enabled, std::function<void()> handler,
          TimerPrecision timing = TimerPrecision::coarse);
    ~Timer();
    Timer(const Timer&) = delete;
    Timer& operator=(const Timer&) = delete;

    int32_t interval() const { return intervalMs; }
    void setInterval(int32_t ms);
    bool enabled() const { return on; }
    void setEnabled(bool enabled);

private:
    void fired() override;
    void apply();

    Forms& forms;
    TimerId id;
    int32_t intervalMs;
    bool on;
    std::function<void()> onTimer;
    TimerPrecision precision;
};

} // namespace dorvinex
