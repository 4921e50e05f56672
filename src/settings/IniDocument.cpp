#include "settings/IniDocument.h"

#include "settings/ValueText.h"

#include <algorithm>
#include <cassert>
#include <utility>

namespace dorvinex {

namespace {

constexpr std::string_view byteOrderMarkBytes = "\xEF\xBB\xBF";

char asciiLower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool equalIgnoringAsciiCase(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](char x, char y) { return asciiLower(x) == asciiLower(y); });
}

bool isAscii(std::string_view text) {
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// The length of the line break that text starts with. LF and CRLF end a line, and so does a
// lone CR, as in old-style files. Stray CRs before a CRLF belong to its break, so they are no
// part of a value, and a line added after it still starts on a line of its own.
std::size_t lineBreakAt(std::string_view text) {
    std::size_t returns = text.find_first_not_of('\r');
    if (returns == 0) {
        return 1; // LF
    }
    return returns != std::string_view::npos && text[returns] == '\n' ? returns + 1 : 1;
}

} // namespace

IniDocument::IniDocument(std::string_view bytes, TextCodec fileCodec)
    : codec(std::move(fileCodec)) {
    // A UTF-8 byte order mark says how the file is encoded, whatever the codec assumes.
    byteOrderMark = bytes.starts_with(byteOrderMarkBytes);
    while (!bytes.empty()) {
        Line line;
        // Not find_first_of, which looks each byte up in the set of two with a call of its own.
        auto breakAt =
            std::find_if(bytes.begin(), bytes.end(), [](char c) { return c == '\r' || c == '\n'; });
        std::size_t end = static_cast<std::size_t>(breakAt - bytes.begin());
        if (breakAt == bytes.end()) {
            line.text = std::string(bytes);
            bytes = {};
        } else {
            std::size_t breakSize = lineBreakAt(bytes.substr(end));
            line.text = std::string(bytes.substr(0, end));
            line.lineBreak = std::string(bytes.substr(end, breakSize));
            bytes.remove_prefix(end + breakSize);
        }
        lines.push_back(std::move(line));
    }
    classifyAll();
    // Added lines take the file's own break: its first that holds an LF, else its first lone CR.
    for (const Line& line : lines) {
        if (line.lineBreak.ends_with('\n')) {
            newLineBreak = line.lineBreak.ends_with("\r\n") ? "\r\n" : "\n";
            break;
        }
        if (newLineBreak.empty()) {
            newLineBreak = line.lineBreak;
        }
    }
    if (newLineBreak.empty()) {
        newLineBreak = codec.lineBreak;
    }
}

void IniDocument::classifyAll() {
    bool inSection = false;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        Line& line = lines[i];
        line.kind = Kind::other;
        classify(line, inSection, i == 0);
        inSection = inSection || line.kind == Kind::section;
    }
}

void IniDocument::classify(Line& line, bool inSection, bool first) const {
    std::string_view text = line.text;
    std::size_t at = first && byteOrderMark ? byteOrderMarkBytes.size() : 0;
    at = text.find_first_not_of(" \t", at);
    if (at == std::string_view::npos) {
        return;
    }
    auto setName = [&](std::string_view name) {
        line.nameBegin = static_cast<std::size_t>(name.data() - text.data());
        line.nameSize = name.size();
    };
    if (text[at] == '[') {
        std::size_t close = text.rfind(']');
        if (close != std::string_view::npos && close > at) {
            line.kind = Kind::section;
            setName(trimBlanks(text.substr(at + 1, close - at - 1)));
            return;
        }
    }
    std::size_t equals = text.find('=', at);
    if (!inSection || text[at] == ';' || equals == std::string_view::npos) {
        return;
    }
    line.kind = Kind::entry;
    setName(trimBlanks(text.substr(at, equals - at)));
    line.valueBegin = equals + 1;
}

bool IniDocument::named(const Line& line, std::string_view name) const {
    std::string_view stored = std::string_view(line.text).substr(line.nameBegin, line.nameSize);
    // ASCII reads the same in every code page; other names are compared as the program's text,
    // so that no byte of a multi-byte character is folded as if it were a letter.
    if (isAscii(stored)) {
        return equalIgnoringAsciiCase(stored, name);
    }
    return equalIgnoringAsciiCase(fromFile(stored), name);
}

std::string IniDocument::toFile(std::string_view text) const {
    return codec.toFile && !byteOrderMark ? codec.toFile(text) : std::string(text);
}

std::string IniDocument::fromFile(std::string_view bytes) const {
    return codec.fromFile && !byteOrderMark ? codec.fromFile(bytes) : std::string(bytes);
}

std::optional<std::string> IniDocument::value(std::string_view section,
                                              std::string_view key) const {
    section = trimBlanks(section);
    key = trimBlanks(key);
    bool inNamedSection = false;
    for (const Line& line : lines) {
        if (line.kind == Kind::section) {
            inNamedSection = named(line, section);
        } else if (inNamedSection && line.kind == Kind::entry && named(line, key)) {
            return fromFile(trimBlanks(std::string_view(line.text).substr(line.valueBegin)));
        }
    }
    return std::nullopt;
}

bool IniDocument::canHold(std::string_view section, std::string_view key) {
    section = trimBlanks(section);
    key = trimBlanks(key);
    auto holdsAny = [](std::string_view name, std::string_view chars) {
        return name.find_first_of(chars) != std::string_view::npos;
    };
    constexpr std::string_view breaks("\r\n\0", 3);
    return !section.empty() && !key.empty() && !holdsAny(section, breaks) &&
           !holdsAny(key, breaks) && !holdsAny(section, "]") && !holdsAny(key, "=") &&
           key.front() != '[' && key.front() != ';';
}

void IniDocument::setValue(std::string_view section, std::string_view key, std::string_view value) {
    assert(canHold(section, key));
    assert(value.find_first_of("\r\n") == std::string_view::npos);
    section = trimBlanks(section);
    key = trimBlanks(key);
    if (!fitsCodec(section) || !fitsCodec(key) || !fitsCodec(value)) {
        becomeUtf8();
    }
    std::optional<std::size_t> lastOfFirstSection;
    bool inNamedSection = false;
    bool inFirstNamedSection = false;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        Line& line = lines[i];
        if (line.kind == Kind::section) {
            inNamedSection = named(line, section);
            inFirstNamedSection = inNamedSection && !lastOfFirstSection;
            if (inFirstNamedSection) {
                lastOfFirstSection = i;
            }
        } else if (inNamedSection && line.kind == Kind::entry && named(line, key)) {
            line.text = line.text.substr(0, line.valueBegin) + toFile(value);
            return;
        } else if (inFirstNamedSection && !trimBlanks(line.text).empty()) {
            lastOfFirstSection = i;
        }
    }
    std::string entry = toFile(key) + "=" + toFile(value);
    if (lastOfFirstSection) {
        insertLine(*lastOfFirstSection + 1, std::move(entry));
        return;
    }
    insertLine(lines.size(), "[" + toFile(section) + "]");
    insertLine(lines.size(), std::move(entry));
}

bool IniDocument::fitsCodec(std::string_view text) const {
    return byteOrderMark || !codec.toFile || isAscii(text) ||
           codec.fromFile(codec.toFile(text)) == text;
}

void IniDocument::becomeUtf8() {
    for (Line& line : lines) {
        line.text = fromFile(line.text);
    }
    byteOrderMark = true;
    if (!lines.empty()) {
        lines.front().text.insert(0, byteOrderMarkBytes);
    }
    // The names and values moved with the change of encoding.
    classifyAll();
}

void IniDocument::insertLine(std::size_t at, std::string text) {
    if (at > 0 && lines[at - 1].lineBreak.empty()) {
        lines[at - 1].lineBreak = newLineBreak;
    }
    bool first = lines.empty();
    if (first && byteOrderMark) {
        text.insert(0, byteOrderMarkBytes);
    }
    Line line{std::move(text), newLineBreak};
    classify(line, true, first);
    lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(at), std::move(line));
}

std::string IniDocument::bytes() const {
    std::string all;
    for (const Line& line : lines) {
        all += line.text;
        all += line.lineBreak;
    }
    return all;
}

} // namespace dorvinex
