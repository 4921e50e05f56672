#include "settings/WriteLock.h"

#include <thread>

namespace dorvinex {

namespace {

std::filesystem::path lockFileOf(const std::filesystem::path& file) {
    std::filesystem::path lock = file;
    lock += ".lock";
    return lock;
}

} // namespace

WriteLock::WriteLock(const std::filesystem::path& file, std::chrono::milliseconds patience)
    : lockFile(openLockFile(lockFileOf(file))) {
    if (!lockFile) {
        return;
    }
    // A write holds the lock for a few milliseconds, so polling at a short step costs little
    // and needs no wait call that each system spells its own way.
    auto deadline = std::chrono::steady_clock::now() + patience;
    while (!(locked = lockFile->tryLock()) && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

} // namespace dorvinex
