#pragma once

#include "settings/TextCodec.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace dorvinex {

// The INI settings store. Holds no cache: every read opens the file, every write rewrites it.
//
// Section and key names match without regard to ASCII letter case and surrounding blanks; the
// first matching entry in the file wins, also across repeated sections. A file that starts with
// a UTF-8 byte order mark is read and written as UTF-8 whatever the codec says.
//
// An empty path stands for "no settings file": every read gives its default, writes do nothing.
class Settings {
public:
    explicit Settings(std::filesystem::path settingsFile, TextCodec fileCodec = {});

    // rini: the integer stored under section and key, or sDefault when there is none. The value
    // is read as an optional sign and decimal digits, stopping at the first other character
    // ("10.5" gives 10, "07" gives 7). A value with no digits there ("", "abc", "-") and one
    // beyond the signed 32-bit range also give sDefault.
    int32_t rini(std::string_view sSection, std::string_view sKey, int32_t sDefault) const;

    // wini: stores sSet under section and key: replaces the entry's value in place, else adds the
    // entry at the end of its section, else adds the section at the end of the file, else creates
    // the file (and its folder). Every other line is kept byte for byte. The file is replaced
    // atomically, so a kill at any moment leaves the old file or the new one.
    // A value holding a line break is stored escaped and reads back whole (see ValueText.h).
    // Failures are silent and lose nothing: an unreadable or read-only file, a read-only folder,
    // a full disk leave the old file as it was and no temporary file behind. Names that a file
    // cannot hold (empty, a line break, "=" in a key, "]" in a section) store nothing.
    void wini(std::string_view sSection, std::string_view sKey, std::string_view sSet) const;

    // rinis: the text stored under section and key, cut to its first 97 characters (Unicode code
    // points, so a multi-byte character is never split), or sDefault unchanged when there is none.
    std::string rinis(std::string_view sSection, std::string_view sKey,
                      std::string_view sDefault) const;

    const std::filesystem::path& path() const { return file; }

private:
    std::filesystem::path file;
    TextCodec codec;
};

} // namespace dorvinex
