#include "settings/Settings.h"

#include "settings/FileAccess.h"
#include "settings/IniDocument.h"
#include "settings/PlatformFiles.h"
#include "settings/ValueText.h"
#include "settings/WriteLock.h"

#include <chrono>
#include <optional>
#include <utility>

namespace dorvinex {

namespace {

// The longest text rinis gives: the 98-character buffer of the profile read, less its NUL.
constexpr std::size_t longestReadText = 97;

// How long a write waits for another writer's lock; a write holds it for milliseconds, even
// for a large file on a slow system.
constexpr std::chrono::milliseconds lockPatience{2000};

// A file changed this recently may change again without a new modification time, on file
// systems that keep the time coarsely (to two seconds, the coarsest in use).
constexpr int64_t timeGrainNanoseconds = 2'000'000'000;

int64_t nowNanoseconds() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

} // namespace

struct Settings::Parse {
    FileIdentity identity;
    IniDocument document;
    // Only a file that has not changed for a while is known to show its next change in its
    // modification time; one changed just now is parsed again at every read.
    bool reusable;
};

Settings::Settings(std::filesystem::path settingsFile, TextCodec fileCodec)
    : file(std::move(settingsFile)), codec(std::move(fileCodec)) {
    // A writer killed between writing its temporary file and renaming it left that file
    // behind; a start removes it, unless a write of another instance is under way.
    if (file.empty()) {
        return;
    }
    std::filesystem::path target = followLinks(file);
    if (!target.empty() && hasStaleTemporaries(target)) {
        WriteLock lock(target, std::chrono::milliseconds(0));
        if (lock.held()) {
            removeStaleTemporaries(target);
        }
    }
}

const IniDocument* Settings::document() const {
    if (file.empty()) {
        return nullptr;
    }
    // The identity comes before the bytes: should the file change between the two, the parse
    // is kept under the older identity, and the next read parses again.
    std::optional<FileIdentity> identity = fileIdentity(file);
    if (!identity) {
        lastParse.reset();
        return nullptr;
    }
    if (lastParse && lastParse->reusable && lastParse->identity == *identity) {
        return &lastParse->document;
    }
    lastParse.reset();
    FileContents contents = readFile(file);
    if (contents.state != FileContents::State::read) {
        return nullptr;
    }
    bool settled = identity->modifiedNanoseconds < nowNanoseconds() - timeGrainNanoseconds;
    lastParse = std::make_shared<const Parse>(
        Parse{*identity, IniDocument(contents.bytes, codec), settled});
    return &lastParse->document;
}

std::optional<std::string> Settings::storedText(std::string_view section,
                                                std::string_view key) const {
    const IniDocument* parsed = document();
    if (parsed == nullptr) {
        return std::nullopt;
    }
    std::optional<std::string> stored = parsed->value(section, key);
    if (!stored) {
        return std::nullopt;
    }
    return decodeValue(*stored);
}

int32_t Settings::rini(std::string_view sSection, std::string_view sKey, int32_t sDefault) const {
    std::optional<std::string> text = storedText(sSection, sKey);
    if (!text) {
        return sDefault;
    }
    return leadingInteger(*text).value_or(sDefault);
}

std::string Settings::rinis(std::string_view sSection, std::string_view sKey,
                            std::string_view sDefault) const {
    std::optional<std::string> text = storedText(sSection, sKey);
    if (!text) {
        return std::string(sDefault);
    }
    return cutToCharacters(*text, longestReadText);
}

void Settings::wini(std::string_view sSection, std::string_view sKey, std::string_view sSet) const {
    if (file.empty() || !IniDocument::canHold(sSection, sKey)) {
        return;
    }
    // A symbolic link stays a link: the write goes to the file it leads to, made if missing.
    std::filesystem::path target = followLinks(file);
    if (target.empty()) {
        return;
    }
    // What plainly cannot be written gets no lock file either. The file itself is opened only
    // under the lock, where no other writer is replacing it at that moment.
    if (plainlyUnwritable(target)) {
        return;
    }
    std::error_code error;
    if (!std::filesystem::exists(target.parent_path(), error)) {
        std::filesystem::create_directories(target.parent_path(), error);
    }
    WriteLock lock(target, lockPatience);
    if (lock.held()) {
        removeStaleTemporaries(target);
    }
    FileContents contents = readFile(target);
    switch (contents.state) {
    case FileContents::State::unreadable:
        // Rewriting a file that cannot be read would lose what it holds.
        return;
    case FileContents::State::read:
        if (!isWritable(target)) {
            return;
        }
        break;
    case FileContents::State::missing:
        break;
    }
    IniDocument changed(contents.bytes, codec);
    changed.setValue(sSection, sKey, encodeValue(sSet));
    std::string bytes = changed.bytes();
    if (contents.state == FileContents::State::read && bytes == contents.bytes) {
        return;
    }
    replaceFile(target, bytes);
}

} // namespace dorvinex
