#pragma once

#include "dialogs/TimerSetting.h"
#include "host/Backend.h"

namespace dorvinex {

// taa: the alarm check the tick runs once for the minute it has just seen (hour and minute of
// its reading). Raises a message box for each ticked alarm due then, lower numbers first.
void taa(TimerSetting& f3, Backend& backend, int hour, int minute);

} // namespace dorvinex
