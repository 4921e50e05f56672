#pragma once

#include "settings/Settings.h"

#include <filesystem>

namespace dorvinex {

// Where the settings file lives: dorvinex.ini in the program's folder while the settings can be
// written there (the folder, or at least the file in it); otherwise, as for an install under
// Program Files, dorvinex.ini in the user's folder, whose first use starts from a copy of the
// file found in the program's folder, if there is one. Makes the user's folder.
std::filesystem::path settingsFileFor(const std::filesystem::path& programFolder,
                                      const std::filesystem::path& userFolder, bool writableThere);

// Whether a file can be made in the folder.
bool folderWritable(const std::filesystem::path& folder);
// Whether the file exists and can be written: not marked read-only, and opened for writing.
bool fileWritable(const std::filesystem::path& file);

// The program's settings where they can be written: the program's folder, or
// %APPDATA%\dorvinex. With no known program folder there is no settings file.
Settings writableProgramSettings();

} // namespace dorvinex
