#include "settings/LateWrites.h"

#include <algorithm>
#include <cstddef>

namespace dorvinex {

namespace {

constexpr std::chrono::milliseconds firstPause{25};
constexpr std::chrono::milliseconds longestPause{1000};
// How long after the last write its file is tried again: longer than a virus scanner or a
// sync client holds a file it looks at.
constexpr std::chrono::seconds patience{8};
// How long the last tries may hold up the store's end, the program's exit.
constexpr std::chrono::seconds lastTries{1};

} // namespace

LateWrites::LateWrites(Land landChanges) : land(std::move(landChanges)) {}

LateWrites::~LateWrites() {
    {
        std::lock_guard<std::mutex> lock(mutex);
        stopping = true;
    }
    stopped.notify_all();
    if (thread.joinable()) {
        thread.join();
    }
    std::unique_lock<std::mutex> lock(mutex);
    auto end = std::chrono::steady_clock::now() + lastTries;
    for (auto pause = firstPause; !changes.empty() && !tryOnce(lock);
         pause = std::min(pause * 2, longestPause)) {
        if (std::chrono::steady_clock::now() + pause > end) {
            break;
        }
        lock.unlock();
        std::this_thread::sleep_for(pause);
        lock.lock();
    }
}

void LateWrites::add(SettingChange change) {
    std::lock_guard<std::mutex> lock(mutex);
    changes.push_back(std::move(change));
    giveUpAt = std::chrono::steady_clock::now() + patience;
    if (trying || stopping) {
        return;
    }
    // A thread that gave up has ended, or is about to: it touches nothing of this any more.
    if (thread.joinable()) {
        thread.join();
    }
    trying = true;
    thread = std::thread([this] { tryUntilLandedOrTimeIsUp(); });
}

std::vector<SettingChange> LateWrites::waiting() const {
    std::lock_guard<std::mutex> lock(mutex);
    return changes;
}

bool LateWrites::empty() const {
    std::lock_guard<std::mutex> lock(mutex);
    return changes.empty();
}

// Lands the changes waiting now, with the lock let go meanwhile; the ones that come during the
// try stay for the next.
bool LateWrites::tryOnce(std::unique_lock<std::mutex>& held) {
    std::vector<SettingChange> batch = changes;
    held.unlock();
    bool landed = land(batch);
    held.lock();
    if (landed) {
        changes.erase(changes.begin(), changes.begin() + static_cast<std::ptrdiff_t>(batch.size()));
    }
    return landed;
}

void LateWrites::tryUntilLandedOrTimeIsUp() {
    std::unique_lock<std::mutex> lock(mutex);
    auto pause = firstPause;
    while (!changes.empty() && !stopping) {
        if (stopped.wait_for(lock, pause, [this] { return stopping; })) {
            break;
        }
        if (tryOnce(lock)) {
            pause = firstPause;
        } else if (std::chrono::steady_clock::now() >= giveUpAt) {
            break;
        } else {
            pause = std::min(pause * 2, longestPause);
        }
    }
    trying = false;
}

} // namespace dorvinex
