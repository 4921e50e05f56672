#include "settings/IniDocument.h"

#include "base/Check.h"
#include "settings/ValueText.h"

#include <algorithm>
#include <cstring>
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

// Where c next occurs in text at or after from, or text's size. memchr rather than a search
// for either break character at once, which looks each byte up in a set.
std::size_t next(std::string_view text, char c, std::size_t from) {
    if (from >= text.size()) {
        return text.size();
    }
    const void* at = std::memchr(text.data() + from, c, text.size() - from);
    return at == nullptr ? text.size()
                         : static_cast<std::size_t>(static_cast<const char*>(at) - text.data());
}

// The line break at end, a CR or an LF of text: its length, and where the next line that can
// hold anything starts. LF and CRLF end a line, and so does a lone CR, as in old-style files.
// Stray CRs before a CRLF belong to its break, so they are no part of a value, and a line added
// after it still starts on a line of its own. A run of lone CRs ends empty lines, all passed at
// once: taking them one by one would scan the run again for each.
struct Break {
    std::size_t size;
    std::size_t next;
};

Break breakAt(std::string_view text, std::size_t end) {
    if (text[end] == '\n') {
        return {1, end + 1};
    }
    std::size_t after = std::min(text.find_first_not_of('\r', end), text.size());
    if (after < text.size() && text[after] == '\n') {
        return {after + 1 - end, after + 1};
    }
    return {1, after};
}

// The offset of a part of text, which a file of at most mostBytes keeps in 32 bits.
uint32_t offsetIn(std::string_view text, std::string_view part) {
    return static_cast<uint32_t>(part.data() - text.data());
}

} // namespace

IniDocument::IniDocument(std::string bytes, TextCodec fileCodec)
    : text(std::move(bytes)), codec(std::move(fileCodec)) {
    STOP_IF(text.size() > mostBytes);
    // A UTF-8 byte order mark says how the file is encoded, whatever the codec assumes.
    byteOrderMark = text.starts_with(byteOrderMarkBytes);
    scan();
}

void IniDocument::scan() {
    marks.clear();
    newLineBreak.clear();
    std::string_view all = text;
    // Room for a mark on every line at once: growing step by step would leave the smaller
    // arrays behind in the heap, as large as the last one together. Room that no mark takes is
    // never touched, and so costs no memory.
    std::size_t lines = 1 + static_cast<std::size_t>(std::count(all.begin(), all.end(), '\n') +
                                                     std::count(all.begin(), all.end(), '\r'));
    marks.reserve(lines);
    bool inSection = false;
    bool feedFound = false;
    std::size_t feed = next(all, '\n', 0);
    std::size_t carriageReturn = next(all, '\r', 0);
    for (std::size_t begin = 0; begin < all.size();) {
        if (feed < begin) {
            feed = next(all, '\n', begin);
        }
        if (carriageReturn < begin) {
            carriageReturn = next(all, '\r', begin);
        }
        std::size_t end = std::min(feed, carriageReturn);
        if (std::optional<Mark> mark = classify(begin, end, inSection)) {
            marks.push_back(*mark);
            inSection = inSection || mark->isSection();
        }
        if (end == all.size()) {
            break;
        }
        Break lineBreak = breakAt(all, end);
        // Added lines take the file's own break: its first that holds an LF, else its first
        // lone CR.
        if (!feedFound) {
            std::string_view found = all.substr(end, lineBreak.size);
            feedFound = found.ends_with('\n');
            if (feedFound) {
                newLineBreak = found.ends_with("\r\n") ? "\r\n" : "\n";
            } else if (newLineBreak.empty()) {
                newLineBreak = found;
            }
        }
        begin = lineBreak.next;
    }
    if (newLineBreak.empty()) {
        newLineBreak = codec.lineBreak;
    }
}

std::optional<IniDocument::Mark> IniDocument::classify(std::size_t begin, std::size_t end,
                                                       bool inSection) const {
    std::string_view all = text;
    std::string_view line = all.substr(begin, end - begin);
    std::size_t at = begin == 0 && byteOrderMark ? byteOrderMarkBytes.size() : 0;
    at = line.find_first_not_of(" \t", at);
    if (at == std::string_view::npos) {
        return std::nullopt;
    }
    if (line[at] == '[') {
        std::size_t close = line.rfind(']');
        if (close != std::string_view::npos && close > at) {
            std::string_view name = trimBlanks(line.substr(at + 1, close - at - 1));
            return Mark{static_cast<uint32_t>(begin), offsetIn(all, name),
                        offsetIn(all, name) + static_cast<uint32_t>(name.size()), 0};
        }
    }
    std::size_t equals = line.find('=', at);
    if (!inSection || line[at] == ';' || equals == std::string_view::npos) {
        return std::nullopt;
    }
    std::string_view name = trimBlanks(line.substr(at, equals - at));
    return Mark{static_cast<uint32_t>(begin), offsetIn(all, name),
                offsetIn(all, name) + static_cast<uint32_t>(name.size()),
                static_cast<uint32_t>(begin + equals + 1)};
}

std::size_t IniDocument::lineEnd(std::size_t from) const {
    return std::min(text.find_first_of("\r\n", from), text.size());
}

bool IniDocument::named(const Mark& mark, std::string_view name) const {
    std::string_view stored =
        std::string_view(text).substr(mark.nameBegin, mark.nameEnd - mark.nameBegin);
    // ASCII reads the same in every code page; other names are compared as the program's text,
    // so that no byte of a multi-byte character is folded as if it were a letter.
    if (isAscii(stored)) {
        return equalIgnoringAsciiCase(stored, name);
    }
    return equalIgnoringAsciiCase(fromFile(stored), name);
}

std::string IniDocument::toFile(std::string_view plain) const {
    return codec.toFile && !byteOrderMark ? codec.toFile(plain) : std::string(plain);
}

std::string IniDocument::fromFile(std::string_view bytes) const {
    return codec.fromFile && !byteOrderMark ? codec.fromFile(bytes) : std::string(bytes);
}

std::optional<std::string> IniDocument::value(std::string_view section,
                                              std::string_view key) const {
    section = trimBlanks(section);
    key = trimBlanks(key);
    bool inNamedSection = false;
    for (const Mark& mark : marks) {
        if (mark.isSection()) {
            inNamedSection = named(mark, section);
        } else if (inNamedSection && named(mark, key)) {
            std::string_view stored = std::string_view(text).substr(
                mark.valueBegin, lineEnd(mark.valueBegin) - mark.valueBegin);
            return fromFile(trimBlanks(stored));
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

bool IniDocument::setValue(std::string_view section, std::string_view key, std::string_view value) {
    STOP_IF(!canHold(section, key));
    STOP_IF(value.find_first_of("\r\n") != std::string_view::npos);
    section = trimBlanks(section);
    key = trimBlanks(key);
    bool converted = false;
    if (!fitsCodec(section) || !fitsCodec(key) || !fitsCodec(value)) {
        if (!becomeUtf8()) {
            return false;
        }
        converted = true;
    }
    std::optional<std::size_t> firstSection;
    std::optional<std::size_t> nextSection;
    bool inNamedSection = false;
    for (std::size_t i = 0; i < marks.size(); ++i) {
        const Mark& mark = marks[i];
        if (mark.isSection()) {
            if (firstSection && !nextSection) {
                nextSection = i;
            }
            inNamedSection = named(mark, section);
            if (inNamedSection && !firstSection) {
                firstSection = i;
            }
        } else if (inNamedSection && named(mark, key)) {
            std::size_t end = lineEnd(mark.valueBegin);
            std::string stored = toFile(value);
            std::size_t size = end - mark.valueBegin;
            if (std::string_view(text).substr(mark.valueBegin, size) == stored) {
                return converted;
            }
            if (text.size() - size + stored.size() > mostBytes) {
                return converted;
            }
            replace(mark.valueBegin, size, stored);
            return true;
        }
    }
    std::string entry = toFile(key) + "=" + toFile(value);
    bool brokenAtEnd = !text.empty() && (text.back() == '\n' || text.back() == '\r');
    if (firstSection) {
        std::size_t end = nextSection ? marks[*nextSection].lineBegin : text.size();
        std::size_t at = afterLastFilledLine(marks[*firstSection].lineBegin, end);
        // The last line of the file may have no break of its own yet.
        std::string lead = at == text.size() && !brokenAtEnd ? newLineBreak : "";
        std::string added = lead + entry + newLineBreak;
        if (text.size() + added.size() > mostBytes) {
            return false;
        }
        replace(at, 0, added);
        std::size_t begin = at + lead.size();
        auto place = std::lower_bound(marks.begin(), marks.end(), begin,
                                      [](const Mark& m, std::size_t b) { return m.lineBegin < b; });
        marks.insert(place, *classify(begin, begin + entry.size(), true));
        return true;
    }
    std::string sectionLine = "[" + toFile(section) + "]";
    std::string lead = text.empty() ? (byteOrderMark ? std::string(byteOrderMarkBytes) : "")
                                    : (brokenAtEnd ? "" : newLineBreak);
    std::string added = lead + sectionLine + newLineBreak + entry + newLineBreak;
    if (text.size() + added.size() > mostBytes) {
        return false;
    }
    std::size_t sectionBegin = text.empty() ? 0 : text.size() + lead.size();
    std::size_t entryBegin = text.size() + lead.size() + sectionLine.size() + newLineBreak.size();
    replace(text.size(), 0, added);
    marks.push_back(*classify(sectionBegin, entryBegin - newLineBreak.size(), true));
    marks.push_back(*classify(entryBegin, entryBegin + entry.size(), true));
    return true;
}

std::size_t IniDocument::afterLastFilledLine(std::size_t sectionBegin,
                                             std::size_t sectionEnd) const {
    std::string_view all = text;
    std::size_t after = sectionBegin;
    for (std::size_t begin = sectionBegin; begin < sectionEnd;) {
        std::size_t end = lineEnd(begin);
        Break lineBreak = end < all.size() ? breakAt(all, end) : Break{0, end};
        if (!trimBlanks(all.substr(begin, end - begin)).empty()) {
            after = end + lineBreak.size;
        }
        if (end == all.size()) {
            break;
        }
        begin = lineBreak.next;
    }
    return after;
}

bool IniDocument::fitsCodec(std::string_view plain) const {
    return byteOrderMark || !codec.toFile || isAscii(plain) ||
           codec.fromFile(codec.toFile(plain)) == plain;
}

bool IniDocument::becomeUtf8() {
    std::string_view all = text;
    std::string converted;
    for (std::size_t begin = 0; begin < all.size();) {
        std::size_t end = lineEnd(begin);
        converted += fromFile(all.substr(begin, end - begin));
        if (end == all.size()) {
            break;
        }
        begin = breakAt(all, end).next;
        converted += all.substr(end, begin - end);
    }
    if (!converted.empty()) {
        converted.insert(0, byteOrderMarkBytes);
    }
    if (converted.size() > mostBytes) {
        return false;
    }
    text = std::move(converted);
    byteOrderMark = true;
    // The names and values moved with the change of encoding.
    scan();
    return true;
}

void IniDocument::replace(std::size_t at, std::size_t size, std::string_view with) {
    std::size_t newSize = text.size() - size + with.size();
    // Room for a few more edits, so that each one does not copy the whole file.
    if (newSize > text.capacity()) {
        text.reserve(newSize + newSize / 64);
    }
    text.replace(at, size, with);
    auto shift = static_cast<uint32_t>(with.size() - size); // wraps for a shorter text
    auto first = std::lower_bound(marks.begin(), marks.end(), at,
                                  [](const Mark& m, std::size_t a) { return m.lineBegin < a; });
    for (auto mark = first; mark != marks.end(); ++mark) {
        mark->lineBegin += shift;
        mark->nameBegin += shift;
        mark->nameEnd += shift;
        if (!mark->isSection()) {
            mark->valueBegin += shift;
        }
    }
}

} // namespace dorvinex
