#pragma once

#include "settings/TextCodec.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dorvinex {

// An INI file in memory: its bytes as they are, each line with its own line break (LF, CRLF, a
// lone CR as old-style files end lines, or none on a last line), and where its section lines
// and entries lie. Names and values cross the codec; the lines' structure ("[", "]", "=", ";",
// blanks, line breaks) is ASCII, which every ANSI code page shares.
//
// A section line is "[" name "]" (the last "]" on the line; anything after it is ignored). An
// entry is a line of a section holding "=": the key before the first "=", the value after it,
// both without surrounding blanks. Lines starting with ";", lines without "=", and entries
// before the first section are kept and otherwise ignored.
//
// Only section lines and entries take room beyond the bytes (16 bytes each), so a large file
// costs little more than its size. A file holds at most mostBytes bytes.
class IniDocument {
public:
    static constexpr std::size_t mostBytes = UINT32_MAX;

    // bytes must hold at most mostBytes.
    IniDocument(std::string bytes, TextCodec fileCodec);

    // The value of the first entry named key in any section named section, or nothing. Names
    // match without regard to ASCII letter case and the blanks around them.
    std::optional<std::string> value(std::string_view section, std::string_view key) const;

    // Whether a section line and an entry can hold these names and read back as them: not empty
    // without their blanks, no line break or NUL, no "]" in the section, no "=" in the key, and a
    // key that does not start like a section line or a comment.
    static bool canHold(std::string_view section, std::string_view key);

    // Replaces the value found by value() in place (what stands before the "=" stays as it is,
    // blanks after it go with the old value); else adds the entry after the last non-blank
    // line of the first section so named; else adds the section at the end. Names are written
    // without their surrounding blanks. The names must pass canHold, the value must hold no
    // line break. Where the codec cannot carry a name or the value both ways (a character the
    // ANSI code page lacks), the whole file becomes UTF-8 with a byte order mark first, every
    // other line keeping its meaning, rather than storing a character it would lose. Returns
    // whether the bytes changed: not when the entry holds the value already, nor when the file
    // would grow beyond mostBytes, which stores nothing.
    bool setValue(std::string_view section, std::string_view key, std::string_view value);

    const std::string& bytes() const { return text; }

private:
    // A section line or an entry, by its offsets in text. valueBegin is 0 for a section line
    // (an entry's value starts after its "=", so never at 0).
    struct Mark {
        uint32_t lineBegin;
        uint32_t nameBegin; // the name without its blanks
        uint32_t nameEnd;
        uint32_t valueBegin; // entries: just after the "="
        bool isSection() const { return valueBegin == 0; }
    };

    void scan();
    std::optional<Mark> classify(std::size_t begin, std::size_t end, bool inSection) const;
    std::size_t lineEnd(std::size_t from) const;
    std::size_t afterLastFilledLine(std::size_t sectionBegin, std::size_t sectionEnd) const;
    bool fitsCodec(std::string_view plain) const;
    bool becomeUtf8();
    bool named(const Mark& mark, std::string_view name) const;
    std::string toFile(std::string_view plain) const;
    std::string fromFile(std::string_view bytes) const;
    void replace(std::size_t at, std::size_t size, std::string_view with);

    std::string text;
    std::vector<Mark> marks;
    TextCodec codec;
    bool byteOrderMark = false;
    std::string newLineBreak; // the break of the file's first broken line, for added lines
};

} // namespace dorvinex
