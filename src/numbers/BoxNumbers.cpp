#include "numbers/BoxNumbers.h"

#include "base/Check.h"
#include "numbers/Rounding.h"

#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace dorvinex {

namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

std::string_view withoutLeadingBlanks(std::string_view text) {
    size_t start = 0;
    while (start < text.size() && isBlank(text[start])) {
        ++start;
    }
    return text.substr(start);
}

// The length of the number that text starts with, 0 when it starts with none.
size_t numberLength(std::string_view text) {
    size_t i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        ++i;
    }
    size_t digits = 0;
    while (i < text.size() && isDigit(text[i])) {
        ++i;
        ++digits;
    }
    if (i < text.size() && text[i] == '.') {
        size_t point = i++;
        size_t fraction = 0;
        while (i < text.size() && isDigit(text[i])) {
            ++i;
            ++fraction;
        }
        if (fraction == 0) {
            i = point + (digits > 0 ? 1 : 0); // "7." is 7; a lone point is nothing
        }
        digits += fraction;
    }
    return digits > 0 ? i : 0;
}

double valueOf(std::string_view number) {
    // from_chars takes no plus sign, and only the digits are parsed; the sign is applied after.
    bool negative = number.front() == '-';
    if (number.front() == '+' || negative) {
        number.remove_prefix(1);
    }
    double value = 0;
    auto result = std::from_chars(number.data(), number.data() + number.size(), value,
                                  std::chars_format::fixed);
    if (result.ec == std::errc::result_out_of_range) {
        // Hundreds of digits before the point are too large; hundreds of zeros after it, with
        // nothing but zeros before, too small.
        std::string_view whole = number.substr(0, number.find('.'));
        bool large = whole.find_first_not_of('0') != std::string_view::npos;
        value = large ? std::numeric_limits<double>::infinity() : 0;
    }
    return negative ? -value : value;
}

} // namespace

std::optional<double> numberIn(std::string_view text) {
    text = withoutLeadingBlanks(text);
    size_t length = numberLength(text);
    if (length == 0) {
        return std::nullopt;
    }
    for (char c : text.substr(length)) {
        if (!isBlank(c)) {
            return std::nullopt;
        }
    }
    return valueOf(text.substr(0, length));
}

double leadingNumber(std::string_view text) {
    text = withoutLeadingBlanks(text);
    size_t length = numberLength(text);
    return length == 0 ? 0 : valueOf(text.substr(0, length));
}

std::optional<int32_t> wholeNumber(std::string_view text) {
    std::optional<double> value = numberIn(text);
    return value ? roundedToInt32(*value) : std::nullopt;
}

std::optional<float> fontSizeIn(std::string_view text) {
    std::optional<double> size = numberIn(text);
    if (!size || !(*size > 0 && *size <= maxFontSize)) {
        return std::nullopt;
    }
    return static_cast<float>(*size);
}

std::string decimalText(double value) {
    // The shortest digits that read back as the same number, never with an exponent: the
    // settings file's integer read stops at the "e" of 1e+05. A zero carries no sign.
    if (value == 0) {
        value = 0;
    }
    // Room for the longest double in fixed notation: a point, 323 zeros and 17 digits, a sign.
    std::array<char, 350> buffer{};
    char* const first = buffer.data();
    char* const last = first + buffer.size();
    // From 2^53 on every double is whole, and the shortest fixed text may be the exact
    // expansion (1e23 as 99999999999999991611392, one character shorter than the typed
    // digits): the shortest digits that read back, then zeros up to the point.
    if (std::fabs(value) >= 0x1p53 && std::isfinite(value)) {
        auto result = std::to_chars(first, last, value, std::chars_format::scientific);
        STOP_IF(result.ec != std::errc());
        std::string_view shortest(first, static_cast<size_t>(result.ptr - first));
        size_t e = shortest.find('e');
        std::string digits;
        for (char c : shortest.substr(0, e)) {
            if (c != '.') {
                digits += c;
            }
        }
        int exponent = 0;
        // The exponent is positive here, written with its "+", which from_chars does not take.
        std::from_chars(shortest.data() + e + 2, shortest.data() + shortest.size(), exponent);
        size_t sign = digits.front() == '-' ? 1 : 0;
        digits.resize(sign + static_cast<size_t>(exponent) + 1, '0');
        return digits;
    }
    auto result = std::to_chars(first, last, value, std::chars_format::fixed);
    STOP_IF(result.ec != std::errc());
    return std::string(first, result.ptr);
}

std::string leadingNumberText(std::string_view text) {
    double value = leadingNumber(text);
    if (std::isfinite(value)) {
        return decimalText(value);
    }
    text = withoutLeadingBlanks(text);
    std::string_view digits = text.substr(0, numberLength(text));
    bool negative = digits.front() == '-';
    if (digits.front() == '+' || negative) {
        digits.remove_prefix(1);
    }
    // Too large means a digit other than 0 before the point.
    digits.remove_prefix(digits.find_first_not_of('0'));
    if (digits.back() == '.') {
        digits.remove_suffix(1);
    }
    return (negative ? "-" : "") + std::string(digits);
}

BoxSnapshot snapshotOf(std::string_view text) {
    return {wholeNumber(text), std::string(text)};
}

BoxSnapshot sizeSnapshotOf(std::string_view text) {
    std::optional<int32_t> whole = fontSizeIn(text) ? wholeNumber(text) : std::nullopt;
    if (whole && *whole <= 0) {
        whole.reset();
    }
    return {whole, std::string(text)};
}

} // namespace dorvinex
