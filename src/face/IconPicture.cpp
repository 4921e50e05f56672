#include "face/IconPicture.h"

#include <algorithm>

namespace dorvinex {
namespace {

// The default body and face colours.
constexpr Rgb defaultBody{79, 79, 79};
constexpr Rgb defaultBack{247, 160, 2};

// The default body's proportions, 127 by 53 pixels.
constexpr int defaultBodyWidth = 127;
constexpr int defaultBodyHeight = 53;

constexpr uint32_t opaque = 0xFF000000u;

} // namespace

IconPicture drawIcon(const BodyMap& map, int side) {
    const int height = std::max(1, side * defaultBodyHeight / defaultBodyWidth);
    BodyImage body;
    renderBody(map, side - 1, height - 1, defaultBody, defaultBack, body);
    const int top = (side - height) / 2;

    IconPicture icon;
    icon.side = side;
    icon.pixels.assign(static_cast<size_t>(side) * side, 0);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < side; ++x) {
            icon.pixels[static_cast<size_t>(top + y) * side + x] = body.at(x, y).value | opaque;
        }
    }
    return icon;
}

} // namespace dorvinex
