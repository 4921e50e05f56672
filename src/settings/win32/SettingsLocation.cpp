/*
 * Picks the settings file that the program opens on Windows. writableProgramSettings probes the
 * program's folder, then the file in it, and only when neither can be written does it look up the
 * user's folder and let settingsFileFor choose and prepare the file there. File system errors are
 * not reported to the caller: a step that fails leads to another path or an empty one.
 */
#include "settings/win32/SettingsLocation.h"

#include "settings/SettingsPath.h"
#include "settings/win32/AnsiCodec.h"
#include "settings/win32/ProgramSettings.h"
#include "settings/win32/SystemFunction.h"

#include <windows.h>

#include <shlobj.h>

namespace dorvinex {

namespace fs = std::filesystem;

std::filesystem::path settingsFileFor(const fs::path& programFolder, const fs::path& userFolder,
                                      bool writableThere) {
    fs::path beside = programFolder / "dorvinex.ini";
    // With no user folder to turn to, the path beside the program is still given, so settings
    // there can at least be read.
    if (writableThere || userFolder.empty()) {
        return beside;
    }
    // The overloads that take an error code do not throw. The code is never looked at, so the path
    // in the user's folder comes back even when the folder or the copy could not be made.
    std::error_code error;
    fs::create_directories(userFolder, error);
    fs::path own = userFolder / "dorvinex.ini";
    // The first run from an unwritable folder starts from the settings shipped beside the
    // program; a file the user already has is never overwritten.
    if (!fs::exists(own, error) && fs::exists(beside, error)) {
        fs::copy_file(beside, own, fs::copy_options::skip_existing, error);
    }
    return own;
}

bool folderWritable(const fs::path& folder) {
    fs::path probe = folder / "dorvinex-write-check.tmp";
    // CREATE_NEW never opens a file that is already there, and the probe goes again when its
    // handle is closed.
    HANDLE file = CreateFileW(probe.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                              FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return false;
    }
    CloseHandle(file);
    return true;
}

bool fileWritable(const fs::path& file) {
    DWORD attributes = GetFileAttributesW(file.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES ||
        (attributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY)) != 0) {
        return false;
    }
    // OPEN_EXISTING neither creates nor empties the file, and full sharing lets the check succeed
    // beside other programs that share it for writing.
    HANDLE handle = CreateFileW(file.c_str(), GENERIC_WRITE,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                OPEN_EXISTING, 0, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        return false;
    }
    CloseHandle(handle);
    return true;
}

namespace {

fs::path userSettingsFolder() {
    // Loaded here, as only a program folder that cannot be written needs them.
    using KnownFolderCall = HRESULT(WINAPI*)(REFKNOWNFOLDERID, DWORD, HANDLE, PWSTR*);
    using FreeCall = void(WINAPI*)(LPVOID);
    // Static, so each function is looked up once, at the first call.
    static const auto knownFolder =
        systemFunction<KnownFolderCall>(L"shell32.dll", "SHGetKnownFolderPath");
    static const auto release = systemFunction<FreeCall>(L"ole32.dll", "CoTaskMemFree");
    if (knownFolder == nullptr || release == nullptr) {
        return {};
    }
    PWSTR appData = nullptr;
    fs::path folder;
    if (SUCCEEDED(knownFolder(FOLDERID_RoamingAppData, 0, nullptr, &appData))) {
        folder = fs::path(appData) / L"dorvinex";
    }
    // The path must be freed whether the call succeeded or not; a null pointer does no harm here.
    // The folder already holds its own copy.
    release(appData);
    return folder;
}

} // namespace

Settings writableProgramSettings() {
    std::string folder = executableFolder();
    if (folder.empty()) {
        return programSettings();
    }
    fs::path programFolder = pathFromUtf8(folder);
    // The file is tried only when the folder refuses, since an existing file may be writable in a
    // folder that takes no new one.
    if (folderWritable(programFolder) || fileWritable(programFolder / "dorvinex.ini")) {
        return programSettings();
    }
    return Settings(settingsFileFor(programFolder, userSettingsFolder(), false),
                    ansiCodePageCodec());
}

} // namespace dorvinex
