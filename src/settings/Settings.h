#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace dorvinex {

// Converts text between the program's UTF-8 and the settings file's own encoding. An empty
// function leaves the text as it is (the file is UTF-8).
struct TextCodec {
    std::function<std::string(std::string_view)> toFile;
    std::function<std::string(std::string_view)> fromFile;
};

// The INI settings store. Holds no cache: every read opens the file, every write rewrites it.
class Settings {
public:
    explicit Settings(std::filesystem::path file, TextCodec codec = {});

    // rini: the integer stored under section and key, or sDefault when there is none.
    int32_t rini(std::string_view sSection, std::string_view sKey, int32_t sDefault) const;
    // wini: stores sSet under section and key; failures are silent and lose nothing.
    void wini(std::string_view sSection, std::string_view sKey, std::string_view sSet) const;
    // rinis: the text stored under section and key (at most 97 characters), or sDefault.
    std::string rinis(std::string_view sSection, std::string_view sKey,
                      std::string_view sDefault) const;

    const std::filesystem::path& path() const { return file; }

private:
    std::filesystem::path file;
    TextCodec codec;
};

} // namespace dorvinex
