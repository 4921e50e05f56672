#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace dorvinex {

// Whole-file reads and atomic whole-file replacement, reporting failure as values.

struct FileContents {
    enum class State {
        missing,    // nothing at the path (or a folder on the way is missing)
        read,       // bytes holds the whole file
        unreadable, // something is there but cannot be read: a folder, no permission, an I/O error
    };
    State state = State::missing;
    std::string bytes;
};

FileContents readFile(const std::filesystem::path& file);

// Writes bytes to a new temporary file beside target, then renames it over target, so target
// holds either its old bytes or the new ones at every moment. A symbolic link is followed and
// its target replaced; the old file's permissions carry over. Returns false when nothing was
// replaced; no temporary file is left behind then.
bool replaceFile(const std::filesystem::path& target, std::string_view bytes);

// Whether an existing file may be written: it is not marked read-only for everyone (the
// read-only attribute on Windows) and this process can open it for writing.
bool isWritable(const std::filesystem::path& file);

} // namespace dorvinex
