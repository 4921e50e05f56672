#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string_view>

namespace dorvinex {

// What the settings store needs of the file system beyond the standard library: advisory
// locks, the identity of a file, and new files that no one else can read while they fill.
// Declared here and defined once for each kind of system; the build links the one for its
// target (settings/posix, or settings/win32 on Windows).

// An open file that carries a lock. Its lock goes when it is closed (destroyed) and when the
// process that holds it ends, however it ends, so a dead writer never blocks a live one.
class LockFile {
public:
    virtual ~LockFile() = default;
    // Takes the exclusive advisory lock without waiting: false while another open of the file,
    // in this process or another one, holds it.
    virtual bool tryLock() = 0;
    // Whether the path still names the file that is open here, and not one put in its place.
    virtual bool isAt(const std::filesystem::path& file) const = 0;
    // Whether holding this open keeps the file from being replaced (renamed over), as on
    // Windows, where a file that is open cannot be replaced.
    virtual bool blocksReplacing() const { return false; }
};

// Opens the lock file of a settings file, creating it when it is missing: readable and
// writable by its owner only and, when a privileged process makes it, owned by the settings
// file's owner. A lock file of this process's user that others can open is made private to
// it. Null when what the path names is no regular file (a symbolic link, which is never
// followed; a FIFO, which is never waited on; a folder) or can be neither opened nor made.
std::unique_ptr<LockFile> openLockFile(const std::filesystem::path& lockFile,
                                       const std::filesystem::path& settingsFile);

// The settings file itself as a lock, for writers that find no lock file they can use. Its
// lock does not get in the way of any read or write of the file. Null when the path names no
// regular file (links are followed here), and on Windows, where a file held open cannot be
// replaced, unless the file is rewritten in place there (its folder takes no new file).
std::unique_ptr<LockFile> openFileAsLock(const std::filesystem::path& file);

// What tells one version of a file from another without reading it.
struct FileIdentity {
    uint64_t volume = 0; // the file itself: its volume (device) and its number there (inode)
    uint64_t number = 0;
    uint64_t size = 0;
    int64_t modifiedNanoseconds = 0; // last change of the contents, since 1970 UTC
    // Last change of the file or of what the system keeps about it (its times among them),
    // which no program can set back: an edit that puts the old modification time back shows.
    int64_t changedNanoseconds = 0;
    bool operator==(const FileIdentity&) const = default;
};

// The identity of the regular file the path names, through any symbolic links; empty when
// there is none.
std::optional<FileIdentity> fileIdentity(const std::filesystem::path& file);

// The same, but for the volume and the number wherever they cost much more than the rest: zero
// on Windows, where the volume's serial number takes a handle and (under Wine) a hundred times
// as long as the size and the times. A file put in another's place shows in its change time.
std::optional<FileIdentity> fileStamp(const std::filesystem::path& file);

// Whether a symbolic link may be followed: one of this process's user's or of the system's
// (root's). A link that another user made in a folder of theirs leads where they chose, which
// a clock run with privileges must not read or write.
bool trustedLink(const std::filesystem::path& link);

// A new file being filled.
class NewFile {
public:
    virtual ~NewFile() = default; // closes the file, finished or not
    virtual bool write(std::string_view bytes) = 0;
    // Gives the file its final permissions and closes it; false when anything written so far
    // may not have reached it.
    virtual bool finish() = 0;
};

struct NewFileResult {
    std::unique_ptr<NewFile> file; // null when the file could not be made
    bool denied = false;           // then: the system refused (no right to write the folder)
};

// How putting a file in another's place went.
enum class Replaced {
    done,
    heldOpen, // the old file is held open in a way that keeps it from being replaced (on
              // Windows, by a handle that does not share its deletion): it may work later
    failed,
};

// Renames from over to, in one step: at every moment to names the old file or the new one.
Replaced renameOver(const std::filesystem::path& from, const std::filesystem::path& to);

// Makes file, where nothing may be yet (not even a link, which is not followed), to be filled.
// With model, the file it is to replace: the new file starts readable and writable by its
// owner only (or less, as model allows), with model's owner and group as far as this process
// may give them (a privileged process any, others at most a group of their own), all before
// its first byte; finish gives it model's permissions. On Windows it takes model's attributes
// (read-only, hidden, system, archive, not indexed) as it is made, as ReplaceFile keeps them.
// Without model it gets what a new file gets by default.
NewFileResult createNewFile(const std::filesystem::path& file, const std::filesystem::path* model);

} // namespace dorvinex
