#include "settings/win32/ProgramSettings.h"

#include "settings/SettingsPath.h"
#include "settings/win32/AnsiCodec.h"
#include "settings/win32/WideText.h"

#include <windows.h>

namespace dorvinex {

std::string executableFolder() {
    // The path may be longer than MAX_PATH; grow the buffer until it fits (up to the longest
    // path the system allows).
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0) {
            return {};
        }
        if (length < path.size()) {
            path.resize(length);
            break;
        }
        if (path.size() >= 32768) {
            return {};
        }
        path.resize(path.size() * 2);
    }
    std::size_t slash = path.find_last_of(L"\\/");
    if (slash == std::wstring::npos) {
        return {};
    }
    path.resize(slash);
    // The root of a drive keeps its backslash, as "C:\".
    if (path.ends_with(L':')) {
        path += L'\\';
    }
    return wideToUtf8(path);
}

Settings programSettings() {
    std::string folder = executableFolder();
    if (folder.empty()) {
        return Settings({}, ansiCodePageCodec());
    }
    return Settings(pathFromUtf8(settingsPathInProgramFolder(folder)), ansiCodePageCodec());
}

} // namespace dorvinex
