#include "settings/PlatformFiles.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace dorvinex {

namespace {

// flock rather than fcntl locks: an fcntl lock belongs to the process, so a second open in the
// same process would share it and any close would drop it.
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

private:
    int fd;
};

} // namespace

std::unique_ptr<LockFile> openLockFile(const std::filesystem::path& file) {
    int fd = open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    // A lock file another user made (root, say) may be readable only; a lock needs no more.
    if (fd < 0 && errno == EACCES) {
        fd = open(file.c_str(), O_RDONLY | O_CLOEXEC);
    }
    if (fd < 0) {
        return nullptr;
    }
    return std::make_unique<PosixLockFile>(fd);
}

std::optional<FileIdentity> fileIdentity(const std::filesystem::path& file) {
    struct stat status {};
    if (stat(file.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) {
        return std::nullopt;
    }
    return FileIdentity{
        static_cast<uint64_t>(status.st_dev),
        static_cast<uint64_t>(status.st_ino),
        static_cast<uint64_t>(status.st_size),
        int64_t{status.st_mtim.tv_sec} * 1'000'000'000 + status.st_mtim.tv_nsec,
    };
}

void copyOwner(const std::filesystem::path& model, const std::filesystem::path& file) {
    struct stat status {};
    if (stat(model.c_str(), &status) == 0) {
        (void)!chown(file.c_str(), status.st_uid, status.st_gid);
    }
}

} // namespace dorvinex
