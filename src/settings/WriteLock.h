#pragma once

#include "settings/PlatformFiles.h"

#include <chrono>
#include <filesystem>
#include <memory>

namespace dorvinex {

// The advisory lock that one write of a settings file holds across its read, change and
// replace, so that two writers never work from the same old file. It lies on "<file>.lock"
// beside the file: a lock on the file itself would go with the file that the write replaces.
// Where no lock file can be used (a folder that cannot be written, a lock file that is no
// regular file or cannot be opened), the lock lies on the settings file itself, taken again
// whenever a writer replaced the file meanwhile (on Windows only where the file is rewritten in
// place: see openFileAsLock).
class WriteLock {
public:
    // Waits up to patience for the lock. Without it (nothing to lock, or the holder kept it all
    // that time) the write goes on unlocked rather than being lost.
    WriteLock(const std::filesystem::path& file, std::chrono::milliseconds patience);

    bool held() const { return locked; }

    // Lets go of a lock that would keep the file from being replaced, right before it is (a lock
    // on the settings file itself, on Windows). Another writer may then start from the old
    // file in the moment before the new one takes its place.
    void makeWayForReplacing();

private:
    bool lockTheFileItself(const std::filesystem::path& file,
                           std::chrono::steady_clock::time_point deadline);

    std::unique_ptr<LockFile> lockFile;
    bool locked = false;
};

} // namespace dorvinex
