#include "settings/PlatformFiles.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace dorvinex {

namespace {

// Never waits on a FIFO, never becomes the controlling terminal, never reaches an exec'd
// child.
constexpr int safeOpen = O_NONBLOCK | O_NOCTTY | O_CLOEXEC;

int openRetrying(const char* path, int flags, mode_t mode = 0) {
    int fd = -1;
    do {
        fd = open(path, flags, mode);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

bool sameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// flock rather than fcntl locks: an fcntl lock belongs to the process, so a second open in the
// same process would share it and any close would drop it. flock takes no part in reads and
// writes, so the settings file itself can carry it too.
class PosixLockFile final : public LockFile {
public:
    explicit PosixLockFile(int descriptor) : fd(descriptor) {}
    ~PosixLockFile() override { close(fd); }
    PosixLockFile(const PosixLockFile&) = delete;
    PosixLockFile& operator=(const PosixLockFile&) = delete;

    bool tryLock() override {
        int result = 0;
        do {
            result = flock(fd, LOCK_EX | LOCK_NB);
        } while (result != 0 && errno == EINTR);
        return result == 0;
    }

    bool isAt(const std::filesystem::path& file) const override {
        struct stat open {};
        struct stat named {};
        return fstat(fd, &open) == 0 && stat(file.c_str(), &named) == 0 && sameFile(open, named);
    }

private:
    int fd;
};

// fd, when it is a regular file; otherwise it is closed.
std::unique_ptr<LockFile> regularOnly(int fd, struct stat& status) {
    if (fd < 0) {
        return nullptr;
    }
    if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        close(fd);
        return nullptr;
    }
    return std::make_unique<PosixLockFile>(fd);
}

int64_t nanoseconds(const timespec& time) {
    return int64_t{time.tv_sec} * 1'000'000'000 + time.tv_nsec;
}

class PosixNewFile final : public NewFile {
public:
    PosixNewFile(int descriptor, std::optional<mode_t> finalMode)
        : fd(descriptor), mode(finalMode) {}
    ~PosixNewFile() override {
        if (fd >= 0) {
            close(fd);
        }
    }
    PosixNewFile(const PosixNewFile&) = delete;
    PosixNewFile& operator=(const PosixNewFile&) = delete;

    bool write(std::string_view bytes) override {
        while (!bytes.empty()) {
            ssize_t written = ::write(fd, bytes.data(), bytes.size());
            if (written < 0 && errno == EINTR) {
                continue;
            }
            if (written <= 0) {
                return false;
            }
            bytes.remove_prefix(static_cast<std::size_t>(written));
        }
        return true;
    }

    // The data reaches the disk before the file is renamed over the old one: a power cut
    // right after must not leave the settings file empty.
    bool finish() override {
        bool done = fdatasync(fd) == 0;
        done = (!mode || fchmod(fd, *mode) == 0) && done;
        done = close(fd) == 0 && done;
        fd = -1;
        return done;
    }

private:
    int fd;
    std::optional<mode_t> mode;
};

} // namespace

std::unique_ptr<LockFile> openLockFile(const std::filesystem::path& lockFile,
                                       const std::filesystem::path& settingsFile) {
    const char* path = lockFile.c_str();
    struct stat status {};
    int fd = openRetrying(path, O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | safeOpen, 0600);
    if (fd >= 0) {
        // A clock run by root on a user's settings must not lock that user out of them.
        struct stat settings {};
        if (stat(settingsFile.c_str(), &settings) == 0) {
            (void)!fchown(fd, settings.st_uid, settings.st_gid);
        }
        return regularOnly(fd, status);
    }
    if (errno != EEXIST) {
        return nullptr;
    }
    fd = openRetrying(path, O_RDWR | O_NOFOLLOW | safeOpen);
    // A lock file another user made (root, say) may be readable only; a lock needs no more.
    if (fd < 0 && errno == EACCES) {
        fd = openRetrying(path, O_RDONLY | O_NOFOLLOW | safeOpen);
    }
    std::unique_ptr<LockFile> lock = regularOnly(fd, status);
    // Anyone who can open the lock file can hold its lock, so one that an earlier version made
    // readable for all becomes private. Only an empty file with no other name, as a lock file
    // is: a file linked in under that name keeps its permissions.
    if (lock && status.st_uid == geteuid() && (status.st_mode & 077) != 0 && status.st_nlink == 1 &&
        status.st_size == 0) {
        (void)!fchmod(fd, 0600);
    }
    return lock;
}

std::unique_ptr<LockFile> openFileAsLock(const std::filesystem::path& file) {
    struct stat status {};
    return regularOnly(openRetrying(file.c_str(), O_RDONLY | safeOpen), status);
}

std::optional<FileIdentity> fileIdentity(const std::filesystem::path& file) {
    struct stat status {};
    if (stat(file.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) {
        return std::nullopt;
    }
    return FileIdentity{
        static_cast<uint64_t>(status.st_dev),  static_cast<uint64_t>(status.st_ino),
        static_cast<uint64_t>(status.st_size), nanoseconds(status.st_mtim),
        nanoseconds(status.st_ctim),
    };
}

// stat gives the volume and the number with the rest.
std::optional<FileIdentity> fileStamp(const std::filesystem::path& file) {
    return fileIdentity(file);
}

// A file held open never keeps a POSIX system from replacing it.
Replaced renameOver(const std::filesystem::path& from, const std::filesystem::path& to) {
    return std::rename(from.c_str(), to.c_str()) == 0 ? Replaced::done : Replaced::failed;
}

bool trustedLink(const std::filesystem::path& link) {
    struct stat status {};
    return lstat(link.c_str(), &status) == 0 && (status.st_uid == geteuid() || status.st_uid == 0);
}

NewFileResult createNewFile(const std::filesystem::path& file, const std::filesystem::path* model) {
    struct stat old {};
    bool replacing = model != nullptr && stat(model->c_str(), &old) == 0;
    // What the old file may hold must not be readable by anyone it was not readable by, not even
    // for the moment between the first byte and the last.
    mode_t startMode = replacing ? (old.st_mode & 0600) : 0666;
    int fd =
        openRetrying(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, startMode);
    if (fd < 0) {
        return {nullptr, errno == EACCES || errno == EPERM};
    }
    std::optional<mode_t> finalMode;
    if (replacing) {
        // The owner first: a change of owner may clear permission bits.
        (void)!fchown(fd, old.st_uid, old.st_gid);
        finalMode = old.st_mode & 07777;
    }
    return {std::make_unique<PosixNewFile>(fd, finalMode), false};
}

} // namespace dorvinex
