#include "settings/PlatformFiles.h"
#include "settings/win32/SystemFunction.h"

#include <windows.h>

#include <algorithm>
#include <winternl.h>

namespace dorvinex {

namespace {

constexpr DWORD shareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// The lock file's lock lies on its first byte, as earlier versions take it. Byte-range locks
// on Windows bar every other handle from reading and writing the range, so the settings file
// carries its lock far beyond any size a settings file reaches (a lock may lie beyond the end
// of a file).
constexpr uint64_t lockFileByte = 0;
constexpr uint64_t settingsFileByte = uint64_t{1} << 62;

// FILETIME counts 100 ns steps from 1601; this many of them lie before 1970.
constexpr int64_t fileTimeAt1970 = 116444736000000000;

uint64_t joined(DWORD high, DWORD low) {
    return (uint64_t{high} << 32) | low;
}

int64_t nanosecondsSince1970(int64_t fileTime) {
    return (fileTime - fileTimeAt1970) * 100;
}

std::optional<FileIdentity> identityOf(HANDLE handle) {
    BY_HANDLE_FILE_INFORMATION info{};
    FILE_BASIC_INFO times{};
    if (!GetFileInformationByHandle(handle, &info) ||
        (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ||
        !GetFileInformationByHandleEx(handle, FileBasicInfo, &times, sizeof times)) {
        return std::nullopt;
    }
    auto modified = static_cast<int64_t>(
        joined(info.ftLastWriteTime.dwHighDateTime, info.ftLastWriteTime.dwLowDateTime));
    return FileIdentity{
        info.dwVolumeSerialNumber,
        joined(info.nFileIndexHigh, info.nFileIndexLow),
        joined(info.nFileSizeHigh, info.nFileSizeLow),
        nanosecondsSince1970(modified),
        nanosecondsSince1970(times.ChangeTime.QuadPart),
    };
}

bool sameFile(const std::optional<FileIdentity>& a, const std::optional<FileIdentity>& b) {
    return a && b && a->volume == b->volume && a->number == b->number;
}

// A lock of one byte, held by this handle: another handle, in this process or another one,
// cannot take it meanwhile.
class Win32LockFile final : public LockFile {
public:
    Win32LockFile(HANDLE file, uint64_t lockedByte) : handle(file), byte(lockedByte) {}
    bool blocksReplacing() const override { return byte == settingsFileByte; }
    ~Win32LockFile() override { CloseHandle(handle); }
    Win32LockFile(const Win32LockFile&) = delete;
    Win32LockFile& operator=(const Win32LockFile&) = delete;

    bool tryLock() override {
        OVERLAPPED at{};
        at.Offset = static_cast<DWORD>(byte);
        at.OffsetHigh = static_cast<DWORD>(byte >> 32);
        return LockFileEx(handle, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0,
                          &at) != 0;
    }

    bool isAt(const std::filesystem::path& file) const override {
        return sameFile(identityOf(handle), fileIdentity(file));
    }

private:
    HANDLE handle;
    uint64_t byte;
};

class Win32NewFile final : public NewFile {
public:
    explicit Win32NewFile(HANDLE file) : handle(file) {}
    ~Win32NewFile() override {
        if (handle != INVALID_HANDLE_VALUE) {
            CloseHandle(handle);
        }
    }
    Win32NewFile(const Win32NewFile&) = delete;
    Win32NewFile& operator=(const Win32NewFile&) = delete;

    bool write(std::string_view bytes) override {
        while (!bytes.empty()) {
            DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1 << 30));
            DWORD written = 0;
            if (!WriteFile(handle, bytes.data(), chunk, &written, nullptr) || written == 0) {
                return false;
            }
            bytes.remove_prefix(written);
        }
        return true;
    }

    // The data reaches the disk before the file is renamed over the old one: a power cut
    // right after must not leave the settings file empty.
    bool finish() override {
        bool flushed = FlushFileBuffers(handle) != 0;
        bool closed = CloseHandle(handle) != 0;
        handle = INVALID_HANDLE_VALUE;
        return flushed && closed;
    }

private:
    HANDLE handle;
};

// Whether a new file can be made in the folder, by making one that goes when it is closed.
bool takesNewFiles(const std::filesystem::path& folder) {
    std::filesystem::path probe = folder / L"dorvinex-write-check.tmp";
    HANDLE file = CreateFileW(probe.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                              FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return GetLastError() == ERROR_FILE_EXISTS; // another writer's probe
    }
    CloseHandle(file);
    return true;
}

} // namespace

// A symbolic link, a FIFO and the like hardly occur where Windows programs keep settings; a
// folder of that name is refused by CreateFileW itself.
std::unique_ptr<LockFile> openLockFile(const std::filesystem::path& lockFile,
                                       const std::filesystem::path&) {
    HANDLE handle = CreateFileW(lockFile.c_str(), GENERIC_READ | GENERIC_WRITE, shareAll, nullptr,
                                OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    DWORD error = GetLastError();
    // A lock file marked read-only, or one that only grants reading, still takes a lock.
    if (handle == INVALID_HANDLE_VALUE && error == ERROR_ACCESS_DENIED) {
        handle = CreateFileW(lockFile.c_str(), GENERIC_READ, shareAll, nullptr, OPEN_EXISTING,
                             FILE_ATTRIBUTE_NORMAL, nullptr);
    }
    if (handle == INVALID_HANDLE_VALUE) {
        return nullptr;
    }
    return std::make_unique<Win32LockFile>(handle, lockFileByte);
}

// Windows cannot replace a file that any handle holds open, and every writer that waits for
// the lock holds one, so the file carries a lock only where it is rewritten in place: where its
// folder takes no new file. Elsewhere a writer without a lock file goes on unlocked.
std::unique_ptr<LockFile> openFileAsLock(const std::filesystem::path& file) {
    std::filesystem::path folder = file.parent_path().empty() ? L"." : file.parent_path();
    if (takesNewFiles(folder)) {
        return nullptr;
    }
    HANDLE handle = CreateFileW(file.c_str(), GENERIC_READ, shareAll, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        return nullptr;
    }
    if (!identityOf(handle)) {
        CloseHandle(handle);
        return nullptr;
    }
    return std::make_unique<Win32LockFile>(handle, settingsFileByte);
}

std::optional<FileIdentity> fileIdentity(const std::filesystem::path& file) {
    HANDLE handle = CreateFileW(file.c_str(), FILE_READ_ATTRIBUTES, shareAll, nullptr,
                                OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        return std::nullopt;
    }
    std::optional<FileIdentity> identity = identityOf(handle);
    CloseHandle(handle);
    return identity;
}

namespace {

// The size and the times by the file's name, without opening it: ntdll's attribute query,
// which GetFileAttributesExW calls too but without the change time.
class NameQuery {
public:
    NameQuery()
        : toNtName(
              systemFunction<ToNtName>(L"ntdll.dll", "RtlDosPathNameToNtPathName_U_WithStatus")),
          freeName(systemFunction<FreeName>(L"ntdll.dll", "RtlFreeUnicodeString")),
          query(systemFunction<Query>(L"ntdll.dll", "NtQueryFullAttributesFile")) {}

    bool usable() const { return toNtName != nullptr && freeName != nullptr && query != nullptr; }

    std::optional<FileIdentity> stamp(const std::filesystem::path& file) const {
        UNICODE_STRING name{};
        if (toNtName(file.c_str(), &name, nullptr, nullptr) < 0) {
            return std::nullopt;
        }
        OBJECT_ATTRIBUTES attributes;
        InitializeObjectAttributes(&attributes, &name, OBJ_CASE_INSENSITIVE, nullptr, nullptr);
        FILE_NETWORK_OPEN_INFORMATION info{};
        NTSTATUS status = query(&attributes, &info);
        freeName(&name);
        if (status < 0 || (info.FileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
            return std::nullopt;
        }
        return FileIdentity{0, 0, static_cast<uint64_t>(info.EndOfFile.QuadPart),
                            nanosecondsSince1970(info.LastWriteTime.QuadPart),
                            nanosecondsSince1970(info.ChangeTime.QuadPart)};
    }

private:
    using ToNtName = NTSTATUS(NTAPI*)(PCWSTR, PUNICODE_STRING, PWSTR*, void*);
    using FreeName = void(NTAPI*)(PUNICODE_STRING);
    using Query = NTSTATUS(NTAPI*)(POBJECT_ATTRIBUTES, FILE_NETWORK_OPEN_INFORMATION*);
    ToNtName toNtName;
    FreeName freeName;
    Query query;
};

} // namespace

std::optional<FileIdentity> fileStamp(const std::filesystem::path& file) {
    static const NameQuery names;
    if (!names.usable()) {
        std::optional<FileIdentity> identity = fileIdentity(file);
        if (identity) {
            identity->volume = 0;
            identity->number = 0;
        }
        return identity;
    }
    return names.stamp(file);
}

// A virus scanner or a sync client that holds the file open without sharing its deletion keeps
// it from being replaced until it lets go; so does a reader of this program, for a moment.
Replaced renameOver(const std::filesystem::path& from, const std::filesystem::path& to) {
    if (MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING) != 0) {
        return Replaced::done;
    }
    DWORD error = GetLastError();
    bool held = error == ERROR_SHARING_VIOLATION || error == ERROR_ACCESS_DENIED ||
                error == ERROR_LOCK_VIOLATION;
    return held ? Replaced::heldOpen : Replaced::failed;
}

// Making a symbolic link takes a privilege on Windows (or developer mode, for one's own
// account), and a settings folder beside the program or in the user's profile is not one that
// another user writes into.
bool trustedLink(const std::filesystem::path&) {
    return true;
}

// A new file takes its owner and access rights from its folder, as the old one did unless
// someone changed them by hand. The attributes the user or the system gave the old file are
// not the folder's to give: they are carried over, as ReplaceFile carries them.
NewFileResult createNewFile(const std::filesystem::path& file, const std::filesystem::path* model) {
    constexpr DWORD carried = FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN |
                              FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE |
                              FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;
    DWORD attributes = FILE_ATTRIBUTE_NORMAL;
    if (model != nullptr) {
        DWORD old = GetFileAttributesW(model->c_str());
        if (old != INVALID_FILE_ATTRIBUTES && (old & carried) != 0) {
            attributes = old & carried;
        }
    }
    HANDLE handle = CreateFileW(file.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_NEW,
                                attributes, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        return {nullptr, GetLastError() == ERROR_ACCESS_DENIED};
    }
    return {std::make_unique<Win32NewFile>(handle), false};
}

} // namespace dorvinex
