#include "settings/SettingsPath.h"

#include <exception>

namespace dorvinex {

std::string settingsPathInProgramFolder(std::string folder) {
    if (!folder.ends_with('\\')) {
        folder += '\\';
    }
    return folder + "dorvinex.ini";
}

std::filesystem::path xdgSettingsPath(const char* xdgConfigHome, const char* home) {
    std::filesystem::path configHome;
    // A relative XDG_CONFIG_HOME is invalid by the base directory rules and is ignored. These are
    // POSIX paths whatever system runs the code, so absolute means a leading "/".
    if (xdgConfigHome != nullptr && xdgConfigHome[0] == '/') {
        configHome = xdgConfigHome;
    } else if (home != nullptr && *home != '\0') {
        configHome = std::filesystem::path(home) / ".config";
    } else {
        return {};
    }
    return configHome / "dorvinex" / "dorvinex.ini";
}

std::filesystem::path pathFromUtf8(std::string_view utf8) {
    try {
        return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
    } catch (const std::exception&) {
        // Only a conversion to the system's own form can fail, on text that is not UTF-8.
        return {};
    }
}

} // namespace dorvinex
