#pragma once

#include <filesystem>
#include <string>

namespace dorvinex {

// The settings file in a Windows program folder: one backslash between folder and file name,
// none added when the folder already ends in one (the root of a drive). Text is UTF-8.
std::string settingsPathInProgramFolder(std::string folder);

// The settings file on Linux: $XDG_CONFIG_HOME/dorvinex/dorvinex.ini, or ~/.config/dorvinex/
// when XDG_CONFIG_HOME is unset or empty. Either argument may be null.
std::filesystem::path xdgSettingsPath(const char* xdgConfigHome, const char* home);

} // namespace dorvinex
