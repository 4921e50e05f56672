#include "settings/ValueText.h"

#include <limits>

namespace dorvinex {

namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

bool mustEscape(std::string_view value) {
    // Blanks around a value are not part of it on its line, so a plain value that starts with
    // the mark after its blanks would be read as an escaped one.
    std::string_view trimmed = trimBlanks(value);
    return value.find_first_of(std::string_view("\n\r\0", 3)) != std::string_view::npos ||
           (!trimmed.empty() && trimmed.front() == escapedValueMark);
}

} // namespace

std::string_view trimBlanks(std::string_view text) {
    while (!text.empty() && isBlank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && isBlank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

std::string encodeValue(std::string_view value) {
    if (!mustEscape(value)) {
        return std::string(value);
    }
    std::string stored(1, escapedValueMark);
    for (char c : value) {
        switch (c) {
        case '\\':
            stored += "\\\\";
            break;
        case '\n':
            stored += "\\n";
            break;
        case '\r':
            stored += "\\r";
            break;
        case '\0':
            stored += "\\0";
            break;
        default:
            stored += c;
        }
    }
    return stored;
}

std::string decodeValue(std::string_view stored) {
    if (stored.empty() || stored.front() != escapedValueMark) {
        return std::string(stored);
    }
    std::string value;
    for (std::size_t i = 1; i < stored.size(); ++i) {
        char c = stored[i];
        if (c != '\\' || i + 1 == stored.size()) {
            value += c;
            continue;
        }
        // A backslash before any other character (a hand edit) stays as it is.
        switch (stored[++i]) {
        case '\\':
            value += '\\';
            break;
        case 'n':
            value += '\n';
            break;
        case 'r':
            value += '\r';
            break;
        case '0':
            value += '\0';
            break;
        default:
            value += '\\';
            value += stored[i];
        }
    }
    // Blanks around a value are never part of it, escaped or not.
    return std::string(trimBlanks(value));
}

std::optional<int32_t> leadingInteger(std::string_view text) {
    std::size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    auto isDigit = [&](std::size_t at) {
        return at < text.size() && text[at] >= '0' && text[at] <= '9';
    };
    if (!isDigit(i)) {
        return std::nullopt;
    }
    // One past the largest magnitude, so the running value can never overflow.
    constexpr int64_t limit = int64_t{std::numeric_limits<int32_t>::max()} + 2;
    int64_t magnitude = 0;
    for (; isDigit(i); ++i) {
        magnitude = magnitude * 10 + (text[i] - '0');
        if (magnitude >= limit) {
            return std::nullopt;
        }
    }
    int64_t number = negative ? -magnitude : magnitude;
    if (number < std::numeric_limits<int32_t>::min() ||
        number > std::numeric_limits<int32_t>::max()) {
        return std::nullopt;
    }
    return static_cast<int32_t>(number);
}

std::string cutToCharacters(std::string_view text, std::size_t count) {
    std::size_t characters = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Every byte but a continuation byte (10xxxxxx) starts a character.
        bool starts = (static_cast<unsigned char>(text[i]) & 0xC0) != 0x80;
        if (starts && characters++ == count) {
            return std::string(text.substr(0, i));
        }
    }
    return std::string(text);
}

} // namespace dorvinex
