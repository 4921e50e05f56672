#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace dorvinex {

// The settings file in a Windows program folder: one backslash between folder and file name,
// none added when the folder already ends in one (the root of a drive). Text is UTF-8.
std::string settingsPathInProgramFolder(std::string folder);

// The settings file on Linux: $XDG_CONFIG_HOME/dorvinex/dorvinex.ini, or
// $HOME/.config/dorvinex/dorvinex.ini when XDG_CONFIG_HOME is unset, empty or relative. Either
// argument may be null; with no usable value at all the result is empty (no settings file).
std::filesystem::path xdgSettingsPath(const char* xdgConfigHome, const char* home);

// A path from UTF-8 text. On Windows a narrow string would be read in the ANSI code page, which
// garbles non-ASCII folder names. Text that is not valid UTF-8 gives an empty path.
std::filesystem::path pathFromUtf8(std::string_view utf8);

} // namespace dorvinex
