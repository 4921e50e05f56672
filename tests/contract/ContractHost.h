#pragma once

#include "Recorder.h"
#include "forms/Backend.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace dorvinex {

// What some hosts cannot show, each a reason for a case to be skipped there.
enum class Seam {
    windowManager,   // a window manager placing, framing and activating windows
    programMoveLoop, // the program's own loop moving the clock after the pointer
    movedByHand,     // a move loop of any kind driven by the host's hand
    minimising,      // a system that minimises windows
};

enum class Key { enter, escape };

// A key as the user strikes it on the keyboard, with the modifier its name says held down.
enum class Keystroke { tab, shiftTab, ctrlTab, space, up, down, enter, escape };

// One backend under the contract suite, with what a case needs beyond the Backend: running the
// host's events, acting as the user, and reading back what the user sees. Each driver makes one
// host per case; the backend reports to `events`.
class ContractHost {
public:
    virtual ~ContractHost() = default;

    virtual Backend& backend() = 0;
    Recorder events;

    // Why this host cannot show the seam, or none when it can.
    virtual std::optional<std::string> cannotShow(Seam seam) = 0;

    // Runs the host's events until done holds, for up to limitMs; whether it came to hold.
    virtual bool runUntil(const std::function<bool()>& done, int limitMs = 5000) = 0;
    // The next modal call (message box, menu, colour dialog, move loop) stays open with the
    // host's events running until done holds, or for at most 5 s; then the user cancels it.
    virtual void closeNextModalWhen(std::function<bool()> done) = 0;
    // Runs the backend's own event loop, as the program's main does; whether it returned by
    // itself within limitMs (else the host stops it).
    virtual bool runProgramLoop(int limitMs) = 0;

    // Makes a dialog from the layout through the backend, kept here so that the user's actions
    // can find its window.
    DialogId createDialog(const DialogLayout& layout) {
        DialogId id = backend().createDialog(layout);
        layouts[id] = layout;
        return id;
    }

    // The host's own time in milliseconds, from an arbitrary start.
    virtual int64_t nowMs() = 0;

    // --- the user on the clock
    // A press of a button on the clock's body, as a click there gives it; a window that takes
    // no input gets none.
    virtual void pressClock(MouseButton button) = 0;
    // The user presses the left button at that pixel of the clock window, moves the pointer by
    // each step in turn, stepMs apart, as a hand does, and lets the button go right after the
    // last move, before the host has had a moment to see the pointer there; returns once the
    // drag is over. A press on the sizing frame, where the region shows it, drags the frame.
    virtual void dragOnClock(Point grab, const std::vector<Point>& steps, int stepMs) = 0;
    // As dragOnClock, the user pressing Esc and letting it go, as a person does, after the
    // moves of before and ahead of the moves of after; the button goes up with the last move.
    virtual void dragOnClockPressingEscape(Point grab, const std::vector<Point>& before,
                                           const std::vector<Point>& after, int stepMs) = 0;
    // The user rests the pointer on that pixel of the clock window, the buttons up; returns
    // once the pointer is there.
    virtual void hoverOverClock(Point place) = 0;
    // The next message box: once done holds and the hand has ended its drag, the user clicks
    // the box's button with the pointer. A box that the click leaves open is cancelled a moment
    // later, and boxTookTheClick() says so.
    virtual void clickNextBoxWhen(std::function<bool()> done) = 0;
    virtual bool boxTookTheClick() = 0;

    // The next popup menu: once it is open, the user clicks the entry with that caption with
    // that button; a menu the click leaves open is cancelled a moment later.
    virtual void clickInNextMenu(std::string caption, MouseButton button) = 0;

    // --- the user's other programs
    // A window of another program takes the keyboard focus; returns once it has it.
    virtual void focusAnotherProgram() = 0;
    // Whether that window still has the keyboard focus.
    virtual bool anotherProgramFocused() = 0;

    // --- the system minimising a window, as its title-bar button or a task bar asks it; each
    // returns once the request is made
    virtual void minimiseClock() = 0;
    virtual void minimiseDialog(DialogId dialog) = 0;

    // --- the user, on a shown dialog; control is the index in its layout
    virtual void pressKey(DialogId dialog, int control, Key key) = 0;
    // Keystrokes appended at the end of a text box's text.
    virtual void typeText(DialogId dialog, int control, std::string_view text) = 0;
    // A click on a check box or a button.
    virtual void click(DialogId dialog, int control) = 0;
    // A click on a list's entry.
    virtual void pick(DialogId dialog, int control, int item) = 0;
    // The keyboard focus arrives at the control, as the Tab key brings it.
    virtual void focusControl(DialogId dialog, int control) = 0;
    virtual void pressCloseBox(DialogId dialog) = 0;

    // --- the user's keyboard
    // The key goes wherever the keyboard focus is, as a person's typing does: to an open menu,
    // else to the focused control of the window that has the keyboard.
    virtual void strike(Keystroke key) = 0;
    // The control of the dialog that has the keyboard focus, as its caret or focus mark shows
    // it; -1 when none of its controls has it.
    virtual int keyboardControl(DialogId dialog) = 0;

    // --- what the user sees
    virtual bool dialogShown(DialogId dialog) = 0;
    // Whether the window is on the screen: shown, and not minimised.
    virtual bool clockOnScreen() = 0;
    virtual bool dialogOnScreen(DialogId dialog) = 0;
    virtual std::string controlText(DialogId dialog, int control) = 0;
    virtual std::vector<std::string> listEntries(DialogId dialog, int control) = 0;
    // The selected entry of a list, or -1.
    virtual int listSelection(DialogId dialog, int control) = 0;
    // A check box as it shows: 0 clear, 1 ticked, 2 grey.
    virtual int16_t checkShown(DialogId dialog, int control) = 0;
    // The plain text on the clipboard.
    virtual std::string clipboardText() = 0;
    // The bounds of the clock window's shape, in window pixels.
    virtual Rect clockShape() = 0;

protected:
    const DialogLayout& layoutOf(DialogId dialog) const { return layouts.at(dialog); }

private:
    std::map<DialogId, DialogLayout> layouts;
};

using HostFactory = std::function<std::unique_ptr<ContractHost>()>;

// Registers every case of the suite as a GoogleTest test "Contract.<case>" over hosts that the
// factory makes, one a case. A driver calls it before RUN_ALL_TESTS.
void registerContractCases(const HostFactory& makeHost);

} // namespace dorvinex
