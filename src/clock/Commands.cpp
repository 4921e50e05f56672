#include "alarms/AlarmCheck.h"
#include "clock/Clock.h"
#include "clock/Taa.h"
#include "face/WindowShape.h"
#include "numbers/Rounding.h"

namespace dorvinex {

// The MouseDown of P1 and of both lines L1: drag, menu, or neither; then the place is read
// back and saved, whatever the press did, unless the menu's "exit" ended the program. A drag
// takes Ctrl held, as reaching the clock does: a plain press lands on the clock only where the
// host showed it under a resting pointer (a compositor that looks again at what lies under a
// still pointer when a window maps), and must not carry it off.
void Clock::press(MouseButton button) {
    if (button == MouseButton::left && backend.ctrlDown()) {
        f1.moveWithPointer();
    } else if (button == MouseButton::right) {
        forms.popupMenu(mnuEdit, true);
    }
    if (forms.ended()) {
        return;
    }
    readPlaceBack();
    savePlace();
}

void Clock::savePlace() {
    store(settings, keys::wx, std::to_string(wx));
    store(settings, keys::wy, std::to_string(wy));
}

void Clock::readPlaceBack() {
    const double t = f1.twipsPerPixel;
    wx = roundedClamped(f1.left() / t);
    wx2 = hideEdge(wx, values.sx);
    wy = roundedClamped(f1.top() / t);
    wy2 = hideEdge(wy, values.sy);
}

// The system moved or resized the window: the place, the hide rectangle and the shape follow,
// and a clock that no screen shows any more (its monitor removed) comes onto the nearest work
// area. Nothing is written for the place, as the next press writes it anyway.
void Clock::systemMove() {
    readPlaceBack();
    const double t = f1.twipsPerPixel;
    if (f1.width() - windowPadding * t != surfaceWidth ||
        f1.height() - windowPadding * t != surfaceHeight) {
        resize();
    }
    if (forms.ended()) {
        return;
    }
    keepReachable(regionFor(seh.checked, nf.checked, values.sx, values.sy));
    if (backend.deviceScale() != image.scale) {
        bodc();
    }
}

// A press on the notification-area icon: the left button toggles, the right one opens the
// menu, which then takes the left button only. The clock's place is not read back here.
void Clock::trayPress(MouseButton button) {
    if (button == MouseButton::left) {
        toggle();
    } else if (button == MouseButton::right) {
        forms.popupMenu(mnuEdit, false);
    }
}

// The Click of mini, "Velmo": visibility alone; shown is the tick's and stays as it is.
void Clock::toggle() {
    f1.setVisible(!f1.visible());
}

// A second start of the program found this clock running: the clock comes into view as the
// toggle's show brings it, and on top, without taking the focus; shown stays the tick's.
void Clock::anotherStart() {
    f1.setVisible(true);
    f1.raiseTopmost();
}

// The Unload of F1, and the Click of exi, "exit": nothing is written, no dialog's unload
// handling runs.
void Clock::unload() {
    timer1.setEnabled(false);
    minuteWake.setEnabled(false);
    timer2.setEnabled(false);
    forms.deleteTrayIcon();
    forms.endProgram();
}

// The Click of q1 .. q10: a new countdown replaces the running one, counted from now.
void Clock::startCountdown(const CountdownPreset& preset) {
    timer2.setInterval(preset.periodMs);
    timer2.setEnabled(false);
    timer2.setEnabled(true);
    qtLabel = preset.label;
    qtLeft = preset.left;
}

// The Timer of Timer2.
void Clock::countdownTick() {
    if (!dorvinex::countdownTick(qtLeft)) {
        return;
    }
    // Over before its message shows: ticks while the box is open find the timer off, and a
    // countdown started meanwhile is not stopped when the box goes.
    timer2.setEnabled(false);
    forms.messageBox("Get on " + qtLabel, alarmTitle, alertBox);
}

} // namespace dorvinex
