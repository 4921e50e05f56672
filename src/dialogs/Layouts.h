#pragma once

#include "forms/DialogLayout.h"

#include <string_view>

namespace dorvinex {

// F2, "Font Setting": per line a frame with its font list, pattern, size and italic boxes;
// the colour buttons; OK and cancel (Esc).
DialogLayout fontSettingLayout();

// The control names of F2's OK and cancel buttons.
inline constexpr std::string_view fontOkButton = "Command2";
inline constexpr std::string_view fontCancelButton = "Command1";

// F3, "Timer Setting": four alarms, each an ON box, an hour box and a minute box; OK, cancel.
DialogLayout timerSettingLayout();

// The control names of F3's OK and cancel buttons, numbered the other way round than F2's.
inline constexpr std::string_view timerOkButton = "Command1";
inline constexpr std::string_view timerCancelButton = "Command2";

} // namespace dorvinex
