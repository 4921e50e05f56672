#pragma once

#include "settings/PlatformFiles.h"

#include <chrono>
#include <filesystem>
#include <memory>

namespace dorvinex {

// The advisory lock that one write of a settings file holds across its read, change and
// replace, so that two writers never work from the same old file. It lies on "<file>.lock"
// beside the file: a lock on the file itself would go with the file that the write replaces.
class WriteLock {
public:
    // Waits up to patience for the lock. Without it (no lock file can be made, or the holder
    // kept it all that time) the write goes on unlocked rather than being lost.
    WriteLock(const std::filesystem::path& file, std::chrono::milliseconds patience);

    bool held() const { return locked; }

private:
    std::unique_ptr<LockFile> lockFile;
    bool locked = false;
};

} // namespace dorvinex
