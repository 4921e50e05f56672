/*
 * Brings doubles and 32-bit integers into a smaller integer range by comparing in a wider type
 * first and casting only what fits.
 */
#include "numbers/Rounding.h"

#include <cmath>
#include <limits>

namespace dorvinex {

namespace {

// A double holds both limits exactly, so the comparisons have no rounding error.
constexpr double lowest = std::numeric_limits<int32_t>::min();
constexpr double highest = std::numeric_limits<int32_t>::max();

} // namespace

std::optional<int32_t> roundedToInt32(double value) {
    // nearbyint rounds halves to even under the default rounding mode.
    double whole = std::nearbyint(value);
    // Negated so that NaN, which fails both comparisons, also gives none; 2147483647.5 rounds to
    // 2147483648 and is refused.
    if (!(whole >= lowest && whole <= highest)) {
        return std::nullopt;
    }
    return static_cast<int32_t>(whole);
}

int32_t roundedClamped(double value) {
    // NaN would slip past both limit checks below and reach the cast, which is undefined for it.
    if (std::isnan(value)) {
        return 0;
    }
    double whole = std::nearbyint(value);
    if (whole < lowest) {
        return std::numeric_limits<int32_t>::min();
    }
    if (whole > highest) {
        return std::numeric_limits<int32_t>::max();
    }
    return static_cast<int32_t>(whole);
}

int32_t saturatedSum(int32_t a, int32_t b) {
    // Widening one operand makes the addition 64-bit, so it cannot overflow.
    int64_t sum = int64_t{a} + b;
    if (sum < std::numeric_limits<int32_t>::min()) {
        return std::numeric_limits<int32_t>::min();
    }
    if (sum > std::numeric_limits<int32_t>::max()) {
        return std::numeric_limits<int32_t>::max();
    }
    return static_cast<int32_t>(sum);
}

// A bare cast would turn 65536 into 0; this gives 32767.
int16_t clampedTo16(int32_t value) {
    if (value < std::numeric_limits<int16_t>::min()) {
        return std::numeric_limits<int16_t>::min();
    }
    if (value > std::numeric_limits<int16_t>::max()) {
        return std::numeric_limits<int16_t>::max();
    }
    return static_cast<int16_t>(value);
}

} // namespace dorvinex
