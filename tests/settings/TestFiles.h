#pragma once

#include "../TempFolder.h"
#include "settings/Settings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

namespace dorvinex::test {

// Makes another folder the current one for the guard's lifetime.
class CurrentFolderGuard {
public:
    explicit CurrentFolderGuard(const std::filesystem::path& folder)
        : previous(std::filesystem::current_path()) {
        std::filesystem::current_path(folder);
    }
    ~CurrentFolderGuard() {
        std::error_code error;
        std::filesystem::current_path(previous, error);
    }
    CurrentFolderGuard(const CurrentFolderGuard&) = delete;
    CurrentFolderGuard& operator=(const CurrentFolderGuard&) = delete;

private:
    std::filesystem::path previous;
};

inline void writeBytes(const std::filesystem::path& file, std::string_view bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline std::string readBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The file a kill test rewrites: one entry whose value switches, and enough lines it does not
// know that a write takes a while.
inline std::string killTestFile(std::string_view value) {
    std::string file = "[a]\nk=" + std::string(value) + "\n[other]\n";
    for (int i = 0; i < 500; ++i) {
        file += "key" + std::to_string(i) + "=unknown line kept byte for byte\n";
    }
    return file;
}

// The names in a folder in order, to see that no temporary file was left behind.
inline std::vector<std::string> namesIn(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        std::u8string name = entry.path().filename().u8string();
        names.emplace_back(name.begin(), name.end());
    }
    std::sort(names.begin(), names.end());
    return names;
}

// What a folder holds after writes: the settings file and the lock file that writes take.
inline const std::vector<std::string> fileAndLock{"dorvinex.ini", "dorvinex.ini.lock"};

// The store's temporary files beside the settings file: "dorvinex.ini." 16 hex digits ".tmp".
inline std::vector<std::string> temporariesIn(const std::filesystem::path& folder) {
    std::vector<std::string> temporaries;
    for (const std::string& name : namesIn(folder)) {
        if (name.starts_with("dorvinex.ini.") && name.ends_with(".tmp")) {
            temporaries.push_back(name);
        }
    }
    return temporaries;
}

// What the kills of a kill test left behind.
struct KillCounts {
    int midWrite = 0;     // kills that left a temporary file: they landed while one was written
    int mostLeftOver = 0; // the most temporary files there were at once
};

// What a kill left in the folder: the settings file must hold the old or the new text whole.
// A kill while a new file is written leaves its temporary file; it stays there for the next
// writer to remove, so there is never more than one.
inline ::testing::AssertionResult survivedKill(const TempFolder& temp, const std::string& oldFile,
                                               const std::string& newFile, KillCounts& counts) {
    std::string after = readBytes(temp / "dorvinex.ini");
    int leftOver = static_cast<int>(temporariesIn(temp.path()).size());
    counts.midWrite += leftOver > 0 ? 1 : 0;
    counts.mostLeftOver = std::max(counts.mostLeftOver, leftOver);
    if (after != oldFile && after != newFile) {
        return ::testing::AssertionFailure() << "torn file of " << after.size() << " bytes";
    }
    if (leftOver > 1) {
        return ::testing::AssertionFailure() << leftOver << " temporary files";
    }
    return ::testing::AssertionSuccess();
}

// The end of a kill test: a later write removes what the last kill left, and the figures.
inline void expectALaterWriteLeavesNoTemporaryFile(const Settings& settings, const TempFolder& temp,
                                                   int kills, const KillCounts& counts) {
    settings.wini("a", "k", "later");
    std::size_t left = temporariesIn(temp.path()).size();
    std::printf("%d kills: %d mid-write, at most %d temporary file(s) at once, %zu left after a "
                "later write\n",
                kills, counts.midWrite, counts.mostLeftOver, left);
    EXPECT_EQ(left, 0u);
}

// The writes that the writers of a two-writer trial made and the file does not hold. Writer w
// writes its own keys w0, w1, ... of section "w", each its own number.
struct LostWrites {
    int writes = 0;
    int trials = 0; // trials that lost any

    void count(const Settings& settings, const std::vector<std::string>& writers, int writesEach) {
        int lostNow = 0;
        for (const std::string& writer : writers) {
            for (int i = 0; i < writesEach; ++i) {
                lostNow += settings.rini("w", writer + std::to_string(i), -1) != i ? 1 : 0;
            }
        }
        writes += lostNow;
        trials += lostNow > 0 ? 1 : 0;
    }
};

} // namespace dorvinex::test
