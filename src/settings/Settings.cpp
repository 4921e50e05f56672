#include "settings/Settings.h"

#include "settings/FileAccess.h"
#include "settings/IniDocument.h"
#include "settings/ValueText.h"

#include <optional>
#include <utility>

namespace dorvinex {

namespace {

// The longest text rinis gives: the 98-character buffer of the profile read, less its NUL.
constexpr std::size_t longestReadText = 97;

std::optional<std::string> storedText(const std::filesystem::path& file, const TextCodec& codec,
                                      std::string_view section, std::string_view key) {
    if (file.empty()) {
        return std::nullopt;
    }
    FileContents contents = readFile(file);
    if (contents.state != FileContents::State::read) {
        return std::nullopt;
    }
    std::optional<std::string> stored = IniDocument(contents.bytes, codec).value(section, key);
    if (!stored) {
        return std::nullopt;
    }
    return decodeValue(*stored);
}

} // namespace

Settings::Settings(std::filesystem::path settingsFile, TextCodec fileCodec)
    : file(std::move(settingsFile)), codec(std::move(fileCodec)) {}

int32_t Settings::rini(std::string_view sSection, std::string_view sKey, int32_t sDefault) const {
    std::optional<std::string> text = storedText(file, codec, sSection, sKey);
    if (!text) {
        return sDefault;
    }
    return leadingInteger(*text).value_or(sDefault);
}

std::string Settings::rinis(std::string_view sSection, std::string_view sKey,
                            std::string_view sDefault) const {
    std::optional<std::string> text = storedText(file, codec, sSection, sKey);
    if (!text) {
        return std::string(sDefault);
    }
    return cutToCharacters(*text, longestReadText);
}

void Settings::wini(std::string_view sSection, std::string_view sKey, std::string_view sSet) const {
    if (file.empty() || !IniDocument::canHold(sSection, sKey)) {
        return;
    }
    FileContents contents = readFile(file);
    switch (contents.state) {
    case FileContents::State::unreadable:
        // Rewriting a file that cannot be read would lose what it holds.
        return;
    case FileContents::State::read:
        if (!isWritable(file)) {
            return;
        }
        break;
    case FileContents::State::missing: {
        std::error_code error;
        std::filesystem::create_directories(file.parent_path(), error);
        break;
    }
    }
    IniDocument document(contents.bytes, codec);
    document.setValue(sSection, sKey, encodeValue(sSet));
    std::string bytes = document.bytes();
    if (contents.state == FileContents::State::read && bytes == contents.bytes) {
        return;
    }
    replaceFile(file, bytes);
}

} // namespace dorvinex
