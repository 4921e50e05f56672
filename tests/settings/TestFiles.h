#pragma once

#include "../TempFolder.h"

#include <gtest/gtest.h>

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

// The names in a folder, to see that no temporary file was left behind.
inline std::vector<std::string> namesIn(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        std::u8string name = entry.path().filename().u8string();
        names.emplace_back(name.begin(), name.end());
    }
    return names;
}

// What a kill left in the folder: the settings file must hold the old or the new text whole. A
// temporary file beside it means the kill landed while a write was under way; it is counted and
// removed for the next round.
inline ::testing::AssertionResult survivedKill(const TempFolder& temp, const std::string& oldFile,
                                               const std::string& newFile, int& killedMidWrite) {
    std::string after = readBytes(temp / "dorvinex.ini");
    for (const std::string& name : namesIn(temp.path())) {
        if (name != "dorvinex.ini") {
            ++killedMidWrite;
            std::filesystem::remove(temp / name);
        }
    }
    if (after != oldFile && after != newFile) {
        return ::testing::AssertionFailure() << "torn file of " << after.size() << " bytes";
    }
    return ::testing::AssertionSuccess();
}

} // namespace dorvinex::test
