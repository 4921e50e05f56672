#pragma once

#include <array>
#include <cstdint>

namespace dorvinex {

inline constexpr int templateRows = 237;
inline constexpr int templateColumns = 412;
// A template value that marks a face cell, painted in the back colour and never tinted.
inline constexpr int32_t faceCell = 255;

// bodyHex: the stored skin template, one row of 824 upper-case hex digits per template row.
extern const char* const bodyHex[templateRows];

// bodyMap: the parsed template, indexed [row][column].
using BodyMap = std::array<std::array<int32_t, templateColumns>, templateRows>;

// Parses rows of two hex digits per cell into a grid.
BodyMap parseBodyMap(const char* const (&rows)[templateRows]);

// The built-in template, parsed.
inline BodyMap parseBodyMap() {
    return parseBodyMap(bodyHex);
}

} // namespace dorvinex
