#pragma once

#include "face/Values.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace dorvinex {

// formatDateTime: the moment written through a user pattern; any text is a valid pattern. The
// result holds at most max(3, longer separator's length) bytes for each byte of the pattern.
std::string formatDateTime(const Moment& moment, std::string_view pattern,
                           const DateTimeSeparators& separators = {});

// formatNumber: value in decimal with at least as many digits as the pattern has zeros.
std::string formatNumber(int64_t value, std::string_view pattern);

} // namespace dorvinex
