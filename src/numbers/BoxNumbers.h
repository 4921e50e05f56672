#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace dorvinex {

// Numbers in the text of a box, which may hold anything the user typed. A number is an
// optional sign, decimal digits and an optional fraction after a point.

// numberIn: the number that the whole text is, blanks around it allowed; none otherwise.
std::optional<double> numberIn(std::string_view text);

// leadingNumber: the number at the start of the text after leading blanks; 0 when the text
// does not start with one.
double leadingNumber(std::string_view text);

// wholeNumber: the whole text's number rounded to a whole number, a half to the even neighbour
// (7.5 gives 8, 6.5 gives 6); none when the text is not a number or the result lies beyond a
// signed 32-bit integer.
std::optional<int32_t> wholeNumber(std::string_view text);

// The largest font size a line takes, in points: far more than the largest body can show.
inline constexpr double maxFontSize = 1000;

// fontSizeIn: the size a size box asks for, when a line can take it: the whole text is a
// number above 0 and at most maxFontSize. Otherwise the line keeps its size.
std::optional<float> fontSizeIn(std::string_view text);

// The decimal text of a number as the settings file keeps it: 12, 10.5, -3, 100000.
std::string decimalText(double value);

// The decimal text of the leading number: "0" when the text starts with none. A number too
// large for a double keeps its own digits, without a plus sign, leading zeros or a bare point.
std::string leadingNumberText(std::string_view text);

// A box as a dialog's snapshot keeps it: a whole number where the box holds one, otherwise
// the text itself, so that a revert gives such a box back what it held.
struct BoxSnapshot {
    std::optional<int32_t> number;
    std::string text;

    // The text a revert writes into the box.
    std::string restored() const { return number ? std::to_string(*number) : text; }
};

// A box whose whole text is the number (an hour or minute box).
BoxSnapshot snapshotOf(std::string_view text);
// A size box: the whole number of a size its line takes, when that number is one too (10.5
// gives 10, 11.5 gives 12). Any other text (empty, 0, 0.4, 5000, 12pt, 1e999) gave the line no
// size and is kept as it is, so that a revert gives the box back what it held and no later
// re-application of the box changes the line's size.
BoxSnapshot sizeSnapshotOf(std::string_view text);

} // namespace dorvinex
