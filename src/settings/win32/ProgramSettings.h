#pragma once

#include "settings/Settings.h"

#include <string>

namespace dorvinex {

// The folder that holds the running executable, in UTF-8, as "C:\Tools" or, at the root of a
// drive, "C:\". Empty when the system cannot tell.
std::string executableFolder();

// The program's settings: dorvinex.ini beside the executable, in the ANSI code page. With no
// known folder there is no settings file (every read gives its default).
Settings programSettings();

} // namespace dorvinex
