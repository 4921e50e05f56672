#pragma once

#include "face/BodyRenderer.h"

#include <cstdint>
#include <vector>

namespace dorvinex {

// The program's icon at one size: the clock's body in the default colours of a clock with no
// settings, as wide as the square and in the default body's proportions, centred upright in
// it. Rows from the top, each pixel 0xAARRGGBB: the body opaque, the rows above and below it
// transparent (0).
struct IconPicture {
    int side = 0;
    std::vector<uint32_t> pixels;

    uint32_t at(int x, int y) const { return pixels[static_cast<size_t>(y) * side + x]; }
};

IconPicture drawIcon(const BodyMap& map, int side);

} // namespace dorvinex
