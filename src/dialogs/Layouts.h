#pragma once

#include "forms/DialogLayout.h"

namespace dorvinex {

// F2, "Font Setting": per line a frame with its font list, pattern, size and italic boxes;
// the colour buttons; OK and cancel (Esc).
DialogLayout fontSettingLayout();

// F3, "Timer Setting": four alarms, each an ON box, an hour box and a minute box; OK, cancel.
DialogLayout timerSettingLayout();

} // namespace dorvinex
