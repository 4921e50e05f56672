#pragma once

#include "dialogs/TimerSetting.h"
#include "forms/Forms.h"

namespace dorvinex {

// How the alarm and countdown boxes come up: above everything, in the foreground.
inline constexpr MessageBoxOptions alertBox{.onTop = true, .toForeground = true};

// taa: the alarm check the tick runs once for the minute it has just seen (hour and minute of
// its reading). Raises a message box for each ticked alarm due then, lower numbers first.
void taa(TimerSetting& f3, Forms& forms, int hour, int minute);

} // namespace dorvinex
