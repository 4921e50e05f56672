#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>

namespace dorvinex {

// What the settings store needs of the file system beyond the standard library: advisory
// locks, the identity of a file, and its owner. Declared here and defined once for each kind of
// system; the build links the one for its target (settings/posix, or settings/win32 on Windows).

// An open lock file. Its lock goes when it is closed (destroyed) and when the process that
// holds it ends, however it ends, so a dead writer never blocks a live one.
class LockFile {
public:
    virtual ~LockFile() = default;
    // Takes the exclusive advisory lock without waiting: false while another open of the file,
    // in this process or another one, holds it.
    virtual bool tryLock() = 0;
};

// Opens the lock file, creating it when it is missing. Null when it can be neither opened nor
// made (a folder that cannot be written, for one).
std::unique_ptr<LockFile> openLockFile(const std::filesystem::path& file);

// What tells one version of a file from another without reading it.
struct FileIdentity {
    uint64_t volume = 0; // the file itself: its volume (device) and its number there (inode)
    uint64_t number = 0;
    uint64_t size = 0;
    int64_t modifiedNanoseconds = 0; // last change of the contents, since 1970 UTC
    bool operator==(const FileIdentity&) const = default;
};

// The identity of the regular file the path names, through any symbolic links; empty when
// there is none.
std::optional<FileIdentity> fileIdentity(const std::filesystem::path& file);

// Gives file the owner and group of model, as far as this process may: a privileged process
// can give any owner, others at most a group of their own. Failure leaves file as it was.
void copyOwner(const std::filesystem::path& model, const std::filesystem::path& file);

} // namespace dorvinex
