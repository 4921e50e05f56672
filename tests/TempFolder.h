#pragma once

#include <filesystem>
#include <random>
#include <string>
#include <string_view>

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

} // namespace dorvinex::test
