#pragma once

#include "face/Values.h"

#include <string>
#include <vector>

namespace dorvinex::skin {

// A PNG file (8-bit RGB, no compression) of a top-down image of colours.
std::string encodePng(int width, int height, const std::vector<Colour>& pixels);

} // namespace dorvinex::skin
