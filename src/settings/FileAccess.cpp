#include "settings/FileAccess.h"

#include <chrono>
#include <cstdint>
#include <fstream>
#include <random>
#include <system_error>

namespace dorvinex {

namespace {

namespace fs = std::filesystem;

// A name no other writer picks, so two instances writing at once never share a temporary file.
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
    for (int shift = 60; shift >= 0; shift -= 4) {
        suffix += hex[(token >> shift) & 0xF];
    }
    suffix += ".tmp";
    fs::path temporary = target;
    temporary += suffix;
    return temporary;
}

bool writeWhole(const fs::path& file, std::string_view bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.flush();
    out.close();
    return !out.fail();
}

} // namespace

FileContents readFile(const fs::path& file) {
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
    if (size < 0) {
        return {FileContents::State::unreadable, {}};
    }
    std::string bytes(static_cast<std::size_t>(size), '\0');
    in.seekg(0);
    in.read(bytes.data(), size);
    if (in.gcount() != size) {
        return {FileContents::State::unreadable, {}};
    }
    return {FileContents::State::read, std::move(bytes)};
}

bool replaceFile(const fs::path& target, std::string_view bytes) {
    std::error_code error;
    fs::path file = target;
    if (fs::is_symlink(target, error)) {
        file = fs::weakly_canonical(target, error);
        if (error) {
            return false;
        }
    }
    fs::path temporary = temporaryBeside(file);
    if (!writeWhole(temporary, bytes)) {
        fs::remove(temporary, error);
        return false;
    }
    fs::file_status old = fs::status(file, error);
    if (!error && fs::exists(old)) {
        fs::permissions(temporary, old.permissions(), error);
    }
    fs::rename(temporary, file, error);
    if (error) {
        fs::remove(temporary, error);
        return false;
    }
    return true;
}

bool isWritable(const fs::path& file) {
    // A file marked read-only for everyone (on Windows, the read-only attribute) stays as it is
    // even for a user whom the system would let write, such as root, or Wine run by root.
    std::error_code error;
    fs::perms permissions = fs::status(file, error).permissions();
    constexpr fs::perms anyWrite =
        fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
    if (error || (permissions & anyWrite) == fs::perms::none) {
        return false;
    }
    // Opening for appending writes nothing and leaves the file's time alone.
    std::ofstream probe(file, std::ios::binary | std::ios::app);
    return probe.is_open();
}

} // namespace dorvinex
