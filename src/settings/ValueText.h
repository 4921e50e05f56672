#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace dorvinex {

// The text forms of stored values: blanks, escaping of line breaks, integers, the length cut.

// The text without the blanks (spaces and tabs) at its start and end.
std::string_view trimBlanks(std::string_view text);

// Marks a value stored escaped: the DLE control character ("data link escape"), which no text
// box produces, so no value an earlier version stored plain is ever taken for an escaped one.
inline constexpr char escapedValueMark = '\x10';

// The form in which a value is stored on its line. A value that can stand on a line as it is
// (no line break, no NUL, not starting with the mark) is stored plain, byte for byte, so files
// stay readable by earlier versions and backslashes in paths and patterns are never touched.
// Any other value is stored as the mark followed by the value with "\" doubled and line feed,
// carriage return and NUL written as "\n", "\r" and "\0".
std::string encodeValue(std::string_view value);

// The value from its stored text (already without the blanks around it on its line). For every
// value v, decodeValue(trimBlanks(encodeValue(v))) == trimBlanks(v).
std::string decodeValue(std::string_view stored);

// An optional "+" or "-" and decimal digits at the start of text, stopping at the first other
// character. Empty when no digit follows or the number does not fit 32 signed bits.
std::optional<int32_t> leadingInteger(std::string_view text);

// The first count characters of UTF-8 text; a multi-byte character is kept whole or not at all.
std::string cutToCharacters(std::string_view text, std::size_t count);

} // namespace dorvinex
