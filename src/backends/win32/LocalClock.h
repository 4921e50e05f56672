#pragma once

#include "forms/Backend.h"

namespace dorvinex::win32 {

Moment localMoment();
// The user's locale's date and time separators.
DateTimeSeparators localeSeparators();

} // namespace dorvinex::win32
