#include "settings/Settings.h"

#include "settings/FileAccess.h"
#include "settings/IniDocument.h"
#include "settings/LateWrites.h"
#include "settings/PlatformFiles.h"
#include "settings/ValueText.h"
#include "settings/WriteLock.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <optional>
#include <utility>

namespace dorvinex {

namespace {

// The longest text rinis gives: the 98-character buffer of the profile read, less its NUL.
constexpr std::size_t longestReadText = 97;

// How long a write waits for another writer's lock: a write holds it for milliseconds, even
// for a large file on a slow system, and a wait this long is hardly felt.
constexpr std::chrono::milliseconds lockPatience{500};

// After a wait in vain, how long the following writes try the lock once only: long enough to
// cover one burst of writes (a dialog's OK writes a dozen values), short enough that a writer
// beside the clock that only held the lock for a moment under load is waited for again soon.
constexpr std::chrono::seconds impatience{1};

// A file changed this recently may change again without a new modification time, on file
// systems that keep the time coarsely (to two seconds, the coarsest in use).
constexpr int64_t timeGrainNanoseconds = 2'000'000'000;

int64_t nowNanoseconds() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// Sets the changes' values in the document, in their order; whether any of them changed it.
bool applyChanges(IniDocument& document, const std::vector<SettingChange>& changes) {
    bool changed = false;
    for (const SettingChange& change : changes) {
        changed =
            document.setValue(change.section, change.key, encodeValue(change.value)) || changed;
    }
    return changed;
}

// Writes the changes, in their order, in one replace of the file, as a write of each would: true
// when they landed or never can, false while the file is held open against replacing or cannot
// be read. Runs on the late writes' thread and touches nothing of the store itself.
bool landChanges(const std::filesystem::path& file, const TextCodec& codec,
                 const std::vector<SettingChange>& changes) {
    // A link not to be followed leads nowhere, as for every write.
    std::filesystem::path target = followLinks(file).file;
    if (target.empty() || plainlyUnwritable(target)) {
        return true;
    }
    WriteLock lock(target, lockPatience);
    if (lock.held()) {
        removeStaleTemporaries(target);
    }
    FileContents contents = readFile(target, IniDocument::mostBytes);
    if (contents.state == FileContents::State::unreadable ||
        (contents.state == FileContents::State::read && !isWritable(target))) {
        return false;
    }
    IniDocument document(std::move(contents.bytes), codec);
    if (!applyChanges(document, changes)) {
        return true;
    }
    // A write that fails for another reason (a full disk) is given up, as wini gives it up.
    Replaced replaced = replaceFile(target, document.bytes(), [&] { lock.makeWayForReplacing(); });
    return replaced != Replaced::heldOpen;
}

// Whether a file that looked so when it was checked at that time, and looks the same now, has
// had no change since: it had not changed for a while before, so any later change shows in its
// times. One that had changed just before may have changed again within the same grain.
bool settled(const FileIdentity& look, int64_t checkedNanoseconds) {
    int64_t lastChange = std::max(look.modifiedNanoseconds, look.changedNanoseconds);
    return checkedNanoseconds > lastChange + timeGrainNanoseconds;
}

} // namespace

struct Settings::Parse {
    FileIdentity identity;
    IniDocument document;
    int64_t checkedNanoseconds;        // when the file last proved to hold the document's bytes
    std::optional<FileIdentity> stamp; // the file's stamp, taken before its identity then

    // Whether the file, as its stamp shows it now, has stayed as it was at the last check: the
    // identity need not be asked for.
    bool unchangedAt(const FileIdentity& nowStamp) const {
        return stamp == nowStamp && settled(*stamp, checkedNanoseconds);
    }

    // Whether the file, as the identity shows it now, still holds the document's bytes. A file
    // that has settled shows any later change in its identity; one that has not is compared
    // byte for byte, which costs much less than a parse, and takes no memory.
    bool standsFor(const std::filesystem::path& settingsFile, const FileIdentity& now,
                   const std::optional<FileIdentity>& nowStamp) {
        if (identity == now && settled(identity, checkedNanoseconds)) {
            stamp = nowStamp;
            return true;
        }
        int64_t checking = nowNanoseconds();
        if (now.size != document.bytes().size() || !fileHolds(settingsFile, document.bytes())) {
            return false;
        }
        identity = now;
        checkedNanoseconds = checking;
        stamp = nowStamp;
        return true;
    }
};

Settings::Settings(const Settings& other)
    : file(other.file), codec(other.codec), linkRefused(other.linkRefused) {}

Settings& Settings::operator=(const Settings& other) {
    if (this != &other) {
        flush();
        file = other.file;
        codec = other.codec;
        lastParse.reset();
        linkRefused = other.linkRefused;
        impatientUntil = {};
    }
    return *this;
}

Settings::Settings(Settings&&) noexcept = default;

Settings& Settings::operator=(Settings&& other) noexcept {
    if (this != &other) {
        flush();
        file = std::move(other.file);
        codec = std::move(other.codec);
        lastParse = std::move(other.lastParse);
        linkRefused = other.linkRefused;
        impatientUntil = other.impatientUntil;
        late = std::move(other.late);
        gathering = other.gathering;
        gathered = std::move(other.gathered);
    }
    return *this;
}

Settings::~Settings() {
    flush();
}

Settings::Settings(std::filesystem::path settingsFile, TextCodec fileCodec)
    : file(std::move(settingsFile)), codec(std::move(fileCodec)) {
    // A writer killed between writing its temporary file and renaming it left that file
    // behind; a start removes it, unless a write of another instance is under way.
    if (file.empty()) {
        return;
    }
    std::filesystem::path found = followedFile();
    if (!found.empty() && hasStaleTemporaries(found)) {
        WriteLock lock(found, std::chrono::milliseconds(0));
        if (lock.held()) {
            removeStaleTemporaries(found);
        }
    }
}

std::filesystem::path Settings::followedFile() const {
    if (file.empty() || linkRefused) {
        return {};
    }
    LinkEnd end = followLinks(file);
    if (end.untrusted) {
        linkRefused = true;
        std::fprintf(stderr,
                     "dorvinex: %s: a symbolic link on the way belongs to another user; the "
                     "settings are neither read nor written\n",
                     file.string().c_str());
    }
    return end.file;
}

const IniDocument* Settings::document() const {
    // The file is read through its links, which must be fit to follow.
    if (followedFile().empty()) {
        lastParse.reset();
        return nullptr;
    }
    // The stamp comes before the identity and the identity before the bytes: should the file
    // change between them, the parse is kept under the older ones, and the next read parses
    // again.
    std::optional<FileIdentity> stamp = fileStamp(file);
    if (lastParse && stamp && lastParse->unchangedAt(*stamp)) {
        return &lastParse->document;
    }
    std::optional<FileIdentity> identity = fileIdentity(file);
    if (!identity) {
        lastParse.reset();
        return nullptr;
    }
    if (lastParse && lastParse->standsFor(file, *identity, stamp)) {
        return &lastParse->document;
    }
    lastParse.reset();
    int64_t reading = nowNanoseconds();
    FileContents contents = readFile(file, IniDocument::mostBytes);
    if (contents.state != FileContents::State::read) {
        return nullptr;
    }
    lastParse = std::make_unique<Parse>(
        Parse{*identity, IniDocument(std::move(contents.bytes), codec), reading, stamp});
    return &lastParse->document;
}

std::optional<std::string> Settings::storedText(std::string_view section,
                                                std::string_view key) const {
    const IniDocument* parsed = document();
    std::optional<std::string> stored;
    if ((late && !late->empty()) || !gathered.empty()) {
        // The file as it will be once the writes waiting and those gathered have landed.
        IniDocument landed = parsed != nullptr ? *parsed : IniDocument({}, codec);
        if (late) {
            applyChanges(landed, late->waiting());
        }
        applyChanges(landed, gathered);
        stored = landed.value(section, key);
    } else if (parsed != nullptr) {
        stored = parsed->value(section, key);
    }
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

void Settings::writeLater(const SettingChange& change) const {
    if (!late) {
        late = std::make_unique<LateWrites>(
            [target = file, fileCodec = codec](const std::vector<SettingChange>& changes) {
                return landChanges(target, fileCodec, changes);
            });
    }
    late->add(change);
}

void Settings::wini(std::string_view sSection, std::string_view sKey, std::string_view sSet) const {
    if (!IniDocument::canHold(sSection, sKey)) {
        return;
    }
    SettingChange change{std::string(sSection), std::string(sKey), std::string(sSet)};
    if (gathering) {
        gathered.push_back(std::move(change));
        return;
    }
    write({change});
}

void Settings::flush() const {
    if (gathered.empty()) {
        return;
    }
    std::vector<SettingChange> changes = std::move(gathered);
    gathered.clear();
    write(changes);
}

void Settings::write(const std::vector<SettingChange>& changes) const {
    // A write never overtakes one that is waiting.
    if (late && !late->empty()) {
        for (const SettingChange& change : changes) {
            writeLater(change);
        }
        return;
    }
    // A symbolic link stays a link: the write goes to the file it leads to, made if missing.
    std::filesystem::path target = followedFile();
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
    // A holder that keeps the lock past the wait would hold up each write of a burst as long
    // again; a single try that fails within the burst does not stretch it, one that gets the
    // lock ends it.
    auto now = std::chrono::steady_clock::now();
    bool impatient = now < impatientUntil;
    WriteLock lock(target, impatient ? std::chrono::milliseconds(0) : lockPatience);
    if (lock.held()) {
        impatientUntil = {};
    } else if (!impatient) {
        impatientUntil = std::chrono::steady_clock::now() + impatience;
    }
    if (lock.held()) {
        removeStaleTemporaries(target);
    }
    // The last parse serves when it stands for the file as it is now, which under the lock no
    // other writer changes; otherwise the file is read again. The identity comes before the
    // bytes, as for a read.
    std::optional<FileIdentity> beforeStamp = fileStamp(target);
    std::optional<FileIdentity> before = fileIdentity(target);
    std::unique_ptr<Parse> parse = std::move(lastParse);
    if (!parse || !before || !parse->standsFor(target, *before, beforeStamp)) {
        parse.reset();
        int64_t reading = nowNanoseconds();
        FileContents contents = readFile(target, IniDocument::mostBytes);
        if (contents.state == FileContents::State::unreadable) {
            // Rewriting a file that cannot be read would lose what it holds.
            return;
        }
        bool read = contents.state == FileContents::State::read;
        parse = std::make_unique<Parse>(Parse{before.value_or(FileIdentity{}),
                                              IniDocument(std::move(contents.bytes), codec),
                                              reading, before ? beforeStamp : std::nullopt});
        if (read && !isWritable(target)) {
            lastParse = std::move(parse);
            return;
        }
    } else if (!isWritable(target)) {
        lastParse = std::move(parse);
        return;
    }
    if (!applyChanges(parse->document, changes)) {
        // Nothing to write: the file holds the values already.
        if (before) {
            lastParse = std::move(parse);
        }
        return;
    }
    int64_t writing = nowNanoseconds();
    Replaced replaced =
        replaceFile(target, parse->document.bytes(), [&] { lock.makeWayForReplacing(); });
    if (replaced == Replaced::heldOpen) {
        for (const SettingChange& change : changes) {
            writeLater(change);
        }
        return;
    }
    if (replaced != Replaced::done) {
        return;
    }
    // The file is what this write made of it; the next read needs no parse of its own.
    std::optional<FileIdentity> afterStamp = fileStamp(target);
    if (std::optional<FileIdentity> after = fileIdentity(target)) {
        parse->identity = *after;
        parse->checkedNanoseconds = writing;
        parse->stamp = afterStamp;
        lastParse = std::move(parse);
    }
}

} // namespace dorvinex
