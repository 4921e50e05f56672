#pragma once

#include "settings/PlatformFiles.h"

#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace dorvinex {

// Whole-file reads and whole-file replacement, reporting failure as values.

struct FileContents {
    enum class State {
        missing,    // nothing at the path (or a folder on the way is missing)
        read,       // bytes holds the whole file
        unreadable, // something is there but cannot be read: a folder, no permission, an I/O
                    // error, more than the reader takes
    };
    State state = State::missing;
    std::string bytes;
};

// Reads at most mostBytes; a larger file is unreadable. The bytes come with some room to grow,
// so that an edit of them need not copy them all.
FileContents readFile(const std::filesystem::path& file, std::size_t mostBytes);

// Whether the file holds exactly bytes, read a piece at a time.
bool fileHolds(const std::filesystem::path& file, std::string_view bytes);

// Where a path leads through its symbolic links, whether the last target exists or not (a link
// made before the file, by a dotfile manager say), as the system resolves it.
struct LinkEnd {
    std::filesystem::path file; // empty for a loop of links and for a link not to be followed
    // A link on the way, of the file or of its folder, that is not to be followed (trustedLink):
    // what another user planted must not choose the file a privileged process reads and writes.
    bool untrusted = false;
};
LinkEnd followLinks(std::filesystem::path file);

// Writes bytes to a new temporary file beside file, then renames it over file, so file holds
// either its old bytes or the new ones at every moment. The old file's owner (as far as this
// process may give it) and permissions carry over; until the new file is whole no one can read
// it who could not read the old one. file must not be a symbolic link
// (followLinks). Where no temporary file can be made beside an existing file (a folder that
// cannot be written), file is rewritten in place instead, which a kill can leave half written.
// Anything but done means nothing was written, and no temporary file is left behind. heldOpen:
// the old file was held open against replacing for longer than a few milliseconds of waiting.
// beforeRename runs once the new file is whole, right before it takes the old one's place.
Replaced replaceFile(const std::filesystem::path& file, std::string_view bytes,
                     const std::function<void()>& beforeRename);

// Removes the temporary files that replaceFile names for file, and nothing else: left by a
// writer killed between its temporary write and its rename. Only a holder of the write lock
// may call it, so that no temporary file of a write under way goes.
void removeStaleTemporaries(const std::filesystem::path& file);

// Whether there is any such temporary file beside file.
bool hasStaleTemporaries(const std::filesystem::path& file);

// Whether what the path names can take no write, by its look alone, without opening it: a
// folder or anything else that is no file, or a file marked read-only for everyone. Nothing at
// the path, or a path that cannot be looked at just now, does not count.
bool plainlyUnwritable(const std::filesystem::path& file);

// Whether an existing file may be written: it is not marked read-only for everyone (the
// read-only attribute on Windows) and this process can open it for writing.
bool isWritable(const std::filesystem::path& file);

} // namespace dorvinex
