#pragma once

#include "settings/SettingChange.h"

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace dorvinex {

// Writes that could not land in the settings file yet, because another program (a virus
// scanner, a sync client) held it open against replacing: kept in the order they came and tried
// again from a thread of their own, so that the interface never waits for them. The pauses grow
// from 25 ms to a second, for eight seconds after the last write came; writes still waiting
// then are tried again when the next one comes, and for up to a second more when the store
// goes away. They are never dropped before, unless land says they can never land.
class LateWrites {
public:
    // Writes the changes, in their order, in one replace of the file: true when they landed or
    // never can (the file was made read-only meanwhile), false to try again later. Runs on the
    // thread, one call at a time.
    using Land = std::function<bool(const std::vector<SettingChange>& changes)>;

    explicit LateWrites(Land land);
    ~LateWrites();
    LateWrites(const LateWrites&) = delete;
    LateWrites& operator=(const LateWrites&) = delete;

    // Keeps the change after those waiting, and tries them all again soon.
    void add(SettingChange change);

    // The changes waiting, in the order they came; those of a try under way among them until it
    // has landed them.
    std::vector<SettingChange> waiting() const;
    bool empty() const;

private:
    void tryUntilLandedOrTimeIsUp();
    bool tryOnce(std::unique_lock<std::mutex>& held);

    Land land;
    mutable std::mutex mutex;
    std::condition_variable stopped;
    std::vector<SettingChange> changes;
    std::chrono::steady_clock::time_point giveUpAt;
    bool trying = false;   // the thread runs
    bool stopping = false; // the store goes away
    std::thread thread;
};

} // namespace dorvinex
