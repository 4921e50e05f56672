#pragma once

#include <cstdint>
#include <optional>

namespace dorvinex {

// A number rounded to the nearest whole number, a half to the even neighbour; none when it is
// not a number or lies beyond a signed 32-bit integer.
std::optional<int32_t> roundedToInt32(double value);

// The same, held at the nearest end of the 32-bit range (0 for not a number), for pixel counts
// that must always have a value.
int32_t roundedClamped(double value);

// a + b held at the nearest end of the 32-bit range, for screen edges computed from places a
// hand-edited settings file may put near the end of that range.
int32_t saturatedSum(int32_t a, int32_t b);

// A settings value narrowed to the 16 bits a check box holds, kept at the nearest end of that
// range so that a non-zero value stays non-zero.
int16_t clampedTo16(int32_t value);

} // namespace dorvinex
