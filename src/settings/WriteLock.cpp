#include "settings/WriteLock.h"

#include <thread>

namespace dorvinex {

namespace {

std::filesystem::path lockFileOf(const std::filesystem::path& file) {
    std::filesystem::path lock = file;
    lock += ".lock";
    return lock;
}

// A write holds the lock for a few milliseconds, so polling at a short step costs little and
// needs no wait call that each system spells its own way.
void waitAMoment() {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

} // namespace

WriteLock::WriteLock(const std::filesystem::path& file, std::chrono::milliseconds patience) {
    auto deadline = std::chrono::steady_clock::now() + patience;
    lockFile = openLockFile(lockFileOf(file), file);
    if (!lockFile) {
        locked = lockTheFileItself(file, deadline);
        return;
    }
    while (!(locked = lockFile->tryLock()) && std::chrono::steady_clock::now() < deadline) {
        waitAMoment();
    }
}

void WriteLock::makeWayForReplacing() {
    if (lockFile && lockFile->blocksReplacing()) {
        lockFile.reset();
    }
}

bool WriteLock::lockTheFileItself(const std::filesystem::path& file,
                                  std::chrono::steady_clock::time_point deadline) {
    for (;;) {
        lockFile = openFileAsLock(file);
        if (!lockFile) {
            return false; // nothing it can lock (no file yet, say)
        }
        bool taken = false;
        while (!(taken = lockFile->tryLock()) && std::chrono::steady_clock::now() < deadline) {
            waitAMoment();
        }
        // A writer that replaced the file while this one waited left the lock on the old one.
        if (!taken || lockFile->isAt(file)) {
            return taken;
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            return false;
        }
    }
}

} // namespace dorvinex
