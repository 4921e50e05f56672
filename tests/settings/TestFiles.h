#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace dorvinex::test {

// A fresh folder under the system's temporary folder, removed with everything in it at the end
// of the test. Tests never touch a real settings folder.
class TempFolder {
public:
    TempFolder() {
        std::random_device random;
        do {
            folder = std::filesystem::temp_directory_path() /
                     ("dorvinex-test-" + std::to_string(random()) + std::to_string(random()));
        } while (!std::filesystem::create_directory(folder));
    }
    ~TempFolder() {
        std::error_code error;
        // A test may have taken write permission away; give it back so everything goes.
        for (auto it = std::filesystem::recursive_directory_iterator(folder, error);
             !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
            std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                         std::filesystem::perm_options::add, error);
        }
        std::filesystem::permissions(folder, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, error);
        std::filesystem::remove_all(folder, error);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return folder; }
    std::filesystem::path operator/(std::string_view name) const { return folder / name; }

private:
    std::filesystem::path folder;
};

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
