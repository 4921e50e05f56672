#include "settings/PlatformFiles.h"

#include <windows.h>

namespace dorvinex {

namespace {

constexpr DWORD shareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// A lock of the file's first byte (a lock may lie beyond the end of a file), held by this
// handle: another handle, in this process or another one, cannot take it meanwhile.
class Win32LockFile final : public LockFile {
public:
    explicit Win32LockFile(HANDLE file) : handle(file) {}
    ~Win32LockFile() override { CloseHandle(handle); }
    Win32LockFile(const Win32LockFile&) = delete;
    Win32LockFile& operator=(const Win32LockFile&) = delete;

    bool tryLock() override {
        OVERLAPPED start{};
        return LockFileEx(handle, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0,
                          &start) != 0;
    }

private:
    HANDLE handle;
};

// FILETIME counts 100 ns steps from 1601; this many of them lie before 1970.
constexpr int64_t fileTimeAt1970 = 116444736000000000;

uint64_t joined(DWORD high, DWORD low) {
    return (uint64_t{high} << 32) | low;
}

} // namespace

std::unique_ptr<LockFile> openLockFile(const std::filesystem::path& file) {
    HANDLE handle = CreateFileW(file.c_str(), GENERIC_READ | GENERIC_WRITE, shareAll, nullptr,
                                OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    DWORD error = GetLastError();
    // A lock file marked read-only, or one that only grants reading, still takes a lock.
    if (handle == INVALID_HANDLE_VALUE && error == ERROR_ACCESS_DENIED) {
        handle = CreateFileW(file.c_str(), GENERIC_READ, shareAll, nullptr, OPEN_EXISTING,
                             FILE_ATTRIBUTE_NORMAL, nullptr);
    }
    if (handle == INVALID_HANDLE_VALUE) {
        return nullptr;
    }
    return std::make_unique<Win32LockFile>(handle);
}

std::optional<FileIdentity> fileIdentity(const std::filesystem::path& file) {
    HANDLE handle = CreateFileW(file.c_str(), FILE_READ_ATTRIBUTES, shareAll, nullptr,
                                OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        return std::nullopt;
    }
    BY_HANDLE_FILE_INFORMATION info{};
    bool known = GetFileInformationByHandle(handle, &info) != 0;
    CloseHandle(handle);
    if (!known || (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        return std::nullopt;
    }
    auto modified = static_cast<int64_t>(
        joined(info.ftLastWriteTime.dwHighDateTime, info.ftLastWriteTime.dwLowDateTime));
    return FileIdentity{
        info.dwVolumeSerialNumber,
        joined(info.nFileIndexHigh, info.nFileIndexLow),
        joined(info.nFileSizeHigh, info.nFileSizeLow),
        (modified - fileTimeAt1970) * 100,
    };
}

// A new file takes its owner and access rights from its folder, as the old one did unless
// someone changed them by hand; there is nothing to carry over.
void copyOwner(const std::filesystem::path&, const std::filesystem::path&) {}

} // namespace dorvinex
