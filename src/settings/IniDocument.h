#pragma once

#include "settings/TextCodec.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dorvinex {

// An INI file in memory, line by line, each line kept byte for byte with its own line break
// (LF, CRLF, a lone CR as old-style files end lines, or none on a last line). Names and values
// cross the codec; the lines' structure
// ("[", "]", "=", ";", blanks, line breaks) is ASCII, which every ANSI code page shares.
//
// A section line is "[" name "]" (the last "]" on the line; anything after it is ignored). An
// entry is a line of a section holding "=": the key before the first "=", the value after it,
// both without surrounding blanks. Lines starting with ";", lines without "=", and entries
// before the first section are kept and otherwise ignored.
class IniDocument {
public:
    IniDocument(std::string_view bytes, TextCodec fileCodec);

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
    // other line keeping its meaning, rather than storing a character it would lose.
    void setValue(std::string_view section, std::string_view key, std::string_view value);

    std::string bytes() const;

private:
    enum class Kind { other, section, entry };
    struct Line {
        std::string text; // without its line break
        std::string lineBreak;
        Kind kind = Kind::other;
        std::size_t nameBegin = 0; // the trimmed section name or key
        std::size_t nameSize = 0;
        std::size_t valueBegin = 0; // entries: just after the "="
    };

    void classify(Line& line, bool inSection, bool first) const;
    void classifyAll();
    bool fitsCodec(std::string_view text) const;
    void becomeUtf8();
    bool named(const Line& line, std::string_view name) const;
    std::string toFile(std::string_view text) const;
    std::string fromFile(std::string_view bytes) const;
    void insertLine(std::size_t at, std::string text);

    std::vector<Line> lines;
    TextCodec codec;
    bool byteOrderMark = false;
    std::string newLineBreak; // the break of the file's first broken line, for added lines
};

} // namespace dorvinex
