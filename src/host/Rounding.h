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

} // namespace dorvinex
