#include "settings/FileAccess.h"

#include "settings/PlatformFiles.h"

#include <chrono>
#include <cstdint>
#include <fstream>
#include <random>
#include <system_error>
#include <thread>
#include <vector>

namespace dorvinex {

namespace {

namespace fs = std::filesystem;

constexpr std::size_t tokenDigits = 16;

// The name of a temporary file for target: "<target's name>.<16 hex digits>.tmp". The digits
// are random, so writers that go on without the lock never share a temporary file.
fs::path temporaryBeside(const fs::path& target) {
    uint64_t token = 0;
    try {
        std::random_device random;
        token = (uint64_t{random()} << 32) ^ random();
    } catch (const std::exception&) {
        // No random source: the clock still gives a name that differs from moment to moment.
        token = static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    }
    static constexpr char hex[] = "0123456789abcdef";
    std::string suffix = ".";
    for (int shift = 4 * (tokenDigits - 1); shift >= 0; shift -= 4) {
        suffix += hex[(token >> shift) & 0xF];
    }
    suffix += ".tmp";
    fs::path temporary = target;
    temporary += suffix;
    return temporary;
}

bool isTemporaryOf(const fs::path& candidate, const fs::path& target) {
    using Text = fs::path::string_type;
    const Text name = candidate.filename().native();
    const Text prefix = target.filename().native() + fs::path::value_type('.');
    const Text suffix = fs::path(".tmp").native();
    if (name.size() != prefix.size() + tokenDigits + suffix.size() || !name.starts_with(prefix) ||
        !name.ends_with(suffix)) {
        return false;
    }
    for (std::size_t i = prefix.size(); i < prefix.size() + tokenDigits; ++i) {
        auto c = name[i];
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) {
            return false;
        }
    }
    return true;
}

// The regular files beside target that bear a temporary name of target's.
std::vector<fs::path> temporariesOf(const fs::path& target) {
    std::vector<fs::path> found;
    std::error_code error;
    fs::path folder = target.parent_path().empty() ? fs::path(".") : target.parent_path();
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        std::error_code typeError;
        if (isTemporaryOf(it->path(), target) && it->is_regular_file(typeError) &&
            !it->is_symlink(typeError)) {
            found.push_back(it->path());
        }
    }
    return found;
}

// Not atomic: a kill on the way leaves the file half written. The new bytes go over the old
// ones before the file is cut to their length, so it is never found empty. A longer file first
// gets its new end, written after the old bytes: on a full disk that write fails, the file is
// cut back, and no old byte has been touched.
bool rewriteInPlace(const fs::path& file, std::string_view bytes) {
    std::error_code error;
    uintmax_t oldSize = fs::file_size(file, error);
    if (error) {
        return false;
    }
    std::fstream out(file, std::ios::binary | std::ios::in | std::ios::out);
    if (bytes.size() > oldSize) {
        std::string_view end = bytes.substr(static_cast<std::size_t>(oldSize));
        out.seekp(static_cast<std::streamoff>(oldSize));
        out.write(end.data(), static_cast<std::streamsize>(end.size()));
        out.flush();
        if (!out.is_open() || out.fail()) {
            out.close();
            fs::resize_file(file, oldSize, error);
            return false;
        }
        out.seekp(0);
    }
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.flush();
    if (!out.is_open() || out.fail()) {
        return false;
    }
    out.close();
    fs::resize_file(file, bytes.size(), error);
    return !error;
}

// A file held open against replacing, by a reader of this program for a moment (another clock
// starting up) or a virus scanner for longer, is waited for a few milliseconds here; what takes
// longer is the caller's to try again, without holding up the interface.
Replaced renameRetrying(const fs::path& from, const fs::path& to) {
    constexpr int tries = 7; // after pauses of 1, 2, 4 ... 32 ms: 63 ms in all
    Replaced result = renameOver(from, to);
    for (int pause = 1, tried = 1; result == Replaced::heldOpen && tried < tries;
         pause *= 2, ++tried) {
        std::this_thread::sleep_for(std::chrono::milliseconds(pause));
        result = renameOver(from, to);
    }
    return result;
}

} // namespace

FileContents readFile(const fs::path& file, std::size_t mostBytes) {
    std::error_code error;
    fs::file_status status = fs::status(file, error);
    if (status.type() == fs::file_type::not_found) {
        return {};
    }
    // Only a regular file is read: a folder or a device opens on some systems but is no file.
    if (error || status.type() != fs::file_type::regular) {
        return {FileContents::State::unreadable, {}};
    }
    // The size of the file that was opened, not of whatever the path names a moment later.
    std::ifstream in(file, std::ios::binary | std::ios::ate);
    std::streamoff size = in.is_open() ? std::streamoff{in.tellg()} : -1;
    if (size < 0 || static_cast<uint64_t>(size) > mostBytes) {
        return {FileContents::State::unreadable, {}};
    }
    auto length = static_cast<std::size_t>(size);
    std::string bytes;
    bytes.reserve(length + length / 64);
    bytes.resize(length);
    in.seekg(0);
    in.read(bytes.data(), size);
    if (in.gcount() != size) {
        return {FileContents::State::unreadable, {}};
    }
    return {FileContents::State::read, std::move(bytes)};
}

bool fileHolds(const fs::path& file, std::string_view bytes) {
    std::ifstream in(file, std::ios::binary);
    std::vector<char> piece(std::size_t{1} << 16);
    while (in.is_open()) {
        in.read(piece.data(), static_cast<std::streamsize>(piece.size()));
        auto got = static_cast<std::size_t>(in.gcount());
        if (got > bytes.size() || std::string_view(piece.data(), got) != bytes.substr(0, got)) {
            return false;
        }
        bytes.remove_prefix(got);
        if (got < piece.size()) {
            return bytes.empty() && in.eof();
        }
    }
    return false;
}

namespace {

// The next step along a link: its target, where a relative one starts from the real folder
// that holds the link, as the kernel takes it (".." there leaves that folder, not the folder a
// linked path passed through). The rest stays as it is, since a link inside it can change what
// a ".." after it means. Empty when the link cannot be read.
fs::path linkTarget(const fs::path& link) {
    std::error_code error;
    fs::path target = fs::read_symlink(link, error);
    if (error || target.is_absolute()) {
        return target;
    }
    fs::path parent = link.parent_path().empty() ? fs::path(".") : link.parent_path();
    fs::path folder = fs::canonical(parent, error);
    return error ? fs::path() : folder / target;
}

// As many links in a row as Linux follows before it calls it a loop.
constexpr int mostLinks = 40;

// Whether every link that the folder itself is, one after the other, may be followed.
bool trustedFolder(fs::path folder) {
    for (int links = 0; links <= mostLinks; ++links) {
        std::error_code error;
        if (folder.empty() || !fs::is_symlink(folder, error)) {
            return true;
        }
        if (!trustedLink(folder)) {
            return false;
        }
        folder = linkTarget(folder);
    }
    return true; // a loop: nothing is found there to read or write
}

} // namespace

LinkEnd followLinks(fs::path file) {
    if (!trustedFolder(file.parent_path())) {
        return {{}, true};
    }
    for (int links = 0; links <= mostLinks; ++links) {
        std::error_code error;
        if (!fs::is_symlink(file, error)) {
            return {file};
        }
        if (!trustedLink(file)) {
            return {{}, true};
        }
        file = linkTarget(file);
        if (file.empty()) {
            return {};
        }
        if (!trustedFolder(file.parent_path())) {
            return {{}, true};
        }
    }
    return {};
}

Replaced replaceFile(const fs::path& file, std::string_view bytes,
                     const std::function<void()>& beforeRename) {
    std::error_code error;
    bool replacing = fs::is_regular_file(file, error);
    fs::path temporary = temporaryBeside(file);
    NewFileResult made = createNewFile(temporary, replacing ? &file : nullptr);
    if (!made.file) {
        // A folder that cannot be written (a program folder where only the file was granted
        // write access): the file itself is all that can take the change.
        return made.denied && replacing && rewriteInPlace(file, bytes) ? Replaced::done
                                                                       : Replaced::failed;
    }
    bool written = made.file->write(bytes) && made.file->finish();
    made.file.reset();
    if (!written) {
        fs::remove(temporary, error);
        return Replaced::failed;
    }
    beforeRename();
    Replaced result = renameRetrying(temporary, file);
    if (result != Replaced::done) {
        fs::remove(temporary, error);
    }
    return result;
}

void removeStaleTemporaries(const fs::path& file) {
    for (const fs::path& temporary : temporariesOf(file)) {
        std::error_code error;
        fs::remove(temporary, error);
    }
}

bool hasStaleTemporaries(const fs::path& file) {
    return !temporariesOf(file).empty();
}

bool plainlyUnwritable(const fs::path& file) {
    std::error_code error;
    fs::file_status status = fs::status(file, error);
    if (error || status.type() == fs::file_type::not_found) {
        return false;
    }
    // A file marked read-only for everyone (on Windows, the read-only attribute) stays as it is
    // even for a user whom the system would let write, such as root, or Wine run by root.
    constexpr fs::perms anyWrite =
        fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
    return status.type() != fs::file_type::regular ||
           (status.permissions() & anyWrite) == fs::perms::none;
}

bool isWritable(const fs::path& file) {
    std::error_code error;
    if (!fs::is_regular_file(file, error) || plainlyUnwritable(file)) {
        return false;
    }
    // Opening for appending writes nothing and leaves the file's time alone.
    std::ofstream probe(file, std::ios::binary | std::ios::app);
    return probe.is_open();
}

} // namespace dorvinex
