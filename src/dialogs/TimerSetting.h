#pragma once

#include "forms/DialogForm.h"
#include "forms/Forms.h"
#include "numbers/BoxNumbers.h"
#include "settings/Settings.h"

#include <array>
#include <cstdint>

namespace dorvinex {

// F3, the Timer Setting dialog: four daily alarms, each an ON box, an hour box and a minute
// box. The boxes are the live store of the alarms, shown or not: what they hold counts at once.
class TimerSetting {
public:
    TimerSetting(Forms& forms, const Settings& settings);

    CheckBox& Check1(int alarm); // Check1: the ON box of alarm number alarm + 1
    TextBox& Text1(int alarm);   // Text1: its hour box
    TextBox& Text2(int alarm);   // Text2: its minute box

    // The Click of the menu item ta, "Timer Setting ...": snapshot, then show.
    void open();

private:
    // timerSnap: the boxes at the last opening, which cancel puts back.
    struct Snapshot {
        std::array<int16_t, 4> on{};
        std::array<BoxSnapshot, 4> hours;
        std::array<BoxSnapshot, 4> minutes;
    };

    void load();
    void ok();
    void cancel();

    const Settings& settings;
    DialogForm form;
    Snapshot timerSnap;
};

} // namespace dorvinex
