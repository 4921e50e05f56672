#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace dorvinex::skin {

// A PNG file (8-bit RGB, no compression) of a top-down image of 0x00RRGGBB pixels.
std::string encodePng(int width, int height, const std::vector<uint32_t>& pixels);

} // namespace dorvinex::skin
