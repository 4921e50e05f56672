#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace dorvinex {

// A local date and time as the host reports it.
struct Moment {
    int year = 2000;
    int month = 1;   // 1..12
    int day = 1;     // 1..31
    int weekday = 6; // 0 = Sunday .. 6 = Saturday
    int hour = 0;    // 0..23
    int minute = 0;  // 0..59
    int second = 0;  // 0..59
};

// The locale's separators that "/" and ":" in a pattern stand for.
struct DateTimeSeparators {
    std::string date = "/";
    std::string time = ":";
};

// formatDateTime: the moment written through a user pattern; any text is a valid pattern. The
// result holds at most max(3, longer separator's length) bytes for each byte of the pattern.
std::string formatDateTime(const Moment& moment, std::string_view pattern,
                           const DateTimeSeparators& separators = {});

// formatNumber: value in decimal with at least as many digits as the pattern has zeros.
std::string formatNumber(int64_t value, std::string_view pattern);

} // namespace dorvinex
