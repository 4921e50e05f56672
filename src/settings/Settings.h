#pragma once

#include "settings/SettingChange.h"
#include "settings/TextCodec.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dorvinex {

class IniDocument;
class LateWrites;

// The INI settings store. Every read sees the file as it is now, and every write reaches the
// file before it returns.
//
// A read parses the file again only when it is another file than at the last read: a change of
// size, modification or change time, or file identity (a file replaced) shows it. A file that
// had changed within two seconds of the last read may change again without a sign in its
// times, so it is compared with the last parse byte for byte instead. A write keeps the parse
// of the file it made, so a read after it parses nothing.
//
// Section and key names match without regard to ASCII letter case and surrounding blanks; the
// first matching entry in the file wins, also across repeated sections. A file that starts with
// a UTF-8 byte order mark is read and written as UTF-8 whatever the codec says.
//
// A symbolic link is followed, dangling or not: the file it leads to is read, written, made. The
// link stays a link; a hard link does not stay one, since a write replaces the file. A link of
// the file or of its folder that is neither this process's user's nor root's is not followed:
// the file is then unreadable and unwritable for the store's life, which says so once on
// stderr.
//
// An empty path stands for "no settings file": every read gives its default, writes do nothing.
// Constructing a store for a file removes any temporary file that a killed writer left beside it.
class Settings {
public:
    explicit Settings(std::filesystem::path settingsFile, TextCodec fileCodec = {});
    // A copy is a store of the same file that starts with no parse and no waiting writes of its
    // own.
    Settings(const Settings& other);
    Settings& operator=(const Settings& other);
    Settings(Settings&&) noexcept;
    Settings& operator=(Settings&&) noexcept;
    ~Settings();

    // rini: the integer stored under section and key, or sDefault when there is none. The value
    // is read as an optional sign and decimal digits, stopping at the first other character
    // ("10.5" gives 10, "07" gives 7). A value with no digits there ("", "abc", "-") and one
    // beyond the signed 32-bit range also give sDefault.
    int32_t rini(std::string_view sSection, std::string_view sKey, int32_t sDefault) const;

    // wini: stores sSet under section and key: replaces the entry's value in place, else adds the
    // entry at the end of its section, else adds the section at the end of the file, else creates
    // the file (and its folder). Every other line is kept byte for byte. The file is replaced
    // atomically, so a kill at any moment leaves the old file or the new one, and the old file's
    // owner and permissions carry over. Where the folder cannot be written but the file can, the
    // file is rewritten in place, which is not atomic.
    // Two writers never lose each other's writes: each write holds an advisory lock on
    // "<file>.lock" from its read to its replace, or on the file itself where there is no lock
    // file it can use. It waits up to half a second for the lock and then goes on unlocked, still
    // atomically; after such a wait in vain the writes of the next second try the lock once only
    // (until one gets it), so that a lock someone keeps never holds up the clock for long. A write
    // also removes any temporary file a killed writer left behind, so there is never more than
    // one beside the file.
    // A value holding a line break is stored escaped and reads back whole (see ValueText.h). A
    // value the codec cannot carry turns the file into UTF-8 with a byte order mark.
    // A file that another program holds open against replacing (on Windows, a virus scanner or
    // a sync client that does not share its deletion) is waited for a few milliseconds; then
    // the write is kept and tried again in the background for some seconds after the last write
    // (LateWrites.h), later writes joining it in order, and reads see it meanwhile. A write that
    // has still not landed then is tried again with the next one, and when the store goes away.
    // Failures are silent and lose nothing: an unreadable or read-only file, a read-only folder
    // that does not hold the file yet, a full disk leave the old file as it was and no temporary
    // file behind. Names that a file
    // cannot hold (empty, a line break, "=" in a key, "]" in a section) store nothing.
    void wini(std::string_view sSection, std::string_view sKey, std::string_view sSet) const;

    // From here on writes gather, and flush makes them one replace of the file, as the writes
    // one after another would have left it. Until then this store's reads see them, and no
    // other reader does. What has gathered when the store goes away is written then.
    void gatherWrites() { gathering = true; }
    void flush() const;

    // rinis: the text stored under section and key, cut to its first 97 characters (Unicode code
    // points, so a multi-byte character is never split), or sDefault unchanged when there is none.
    std::string rinis(std::string_view sSection, std::string_view sKey,
                      std::string_view sDefault) const;

    const std::filesystem::path& path() const { return file; }

private:
    struct Parse; // the file's identity at a read, and what was read then

    // Where the file's links lead; empty when they lead nowhere or are not to be followed.
    std::filesystem::path followedFile() const;
    const IniDocument* document() const;
    std::optional<std::string> storedText(std::string_view section, std::string_view key) const;
    // The changes, in their order, as one replace of the file.
    void write(const std::vector<SettingChange>& changes) const;
    void writeLater(const SettingChange& change) const;

    std::filesystem::path file;
    TextCodec codec;
    mutable std::unique_ptr<Parse> lastParse; // null when the next read must parse
    mutable bool linkRefused = false;         // a link on the way was not to be followed
    // Until when writes try the lock once only, after a wait in vain.
    mutable std::chrono::steady_clock::time_point impatientUntil{};
    // Writes the file would not take yet; null until the first of them.
    mutable std::unique_ptr<LateWrites> late;
    bool gathering = false;
    mutable std::vector<SettingChange> gathered; // since the last flush
};

} // namespace dorvinex
