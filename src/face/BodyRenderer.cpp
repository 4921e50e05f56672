#include "face/BodyRenderer.h"

#include <algorithm>
#include <array>
#include <cassert>

namespace dorvinex {

namespace {

uint8_t limitChannel(int64_t value) {
    return static_cast<uint8_t>(std::clamp<int64_t>(value, 0, 255));
}

Colour pixelOf(int64_t r, int64_t g, int64_t b) {
    return Colour::rgb(limitChannel(r), limitChannel(g), limitChannel(b));
}

// The colour of every template value: relief values tinted, 255 the face.
std::array<Colour, 256> palette(Rgb body, Rgb back) {
    std::array<Colour, 256> colours{};
    for (int32_t v = 0; v < faceCell; ++v) {
        // 64 bits, so that no channel read from a settings file can overflow the sum.
        const int64_t shift = int64_t{v} - 128;
        colours[v] = pixelOf(shift + body.r, shift + body.g, shift + body.b);
    }
    colours[faceCell] = pixelOf(back.r, back.g, back.b);
    return colours;
}

} // namespace

// Nearest-cell stretching, independent in the two directions. The sample position is
// (411 / sx) * x in double precision, the quotient first, then truncated. That order is part of
// the look: for some sizes the last sample falls one cell short ((411 / 35) * 35 lies just below
// 411), and the body is painted exactly so. The image is filled row by row; each pixel depends
// only on its own position, so the order of the passes does not show.
void renderBody(const BodyMap& map, int logicalSx, int logicalSy, Rgb body, Rgb back,
                BodyImage& out, double scale) {
    assert(logicalSx > 0 && logicalSy > 0 && scale > 0);
    const int sx = std::max(1, deviceExtent(logicalSx + 1, scale) - 1);
    const int sy = std::max(1, deviceExtent(logicalSy + 1, scale) - 1);
    out.scale = scale;
    const std::array<Colour, 256> colours = palette(body, back);

    const double columnStep = static_cast<double>(templateColumns - 1) / sx;
    const double rowStep = static_cast<double>(templateRows - 1) / sy;
    std::vector<int> columnOf(static_cast<size_t>(sx) + 1);
    for (int x = 0; x <= sx; ++x) {
        columnOf[x] = static_cast<int>(columnStep * x);
    }

    out.width = sx + 1;
    out.height = sy + 1;
    out.pixels.resize(static_cast<size_t>(out.width) * out.height);
    Colour* pixel = out.pixels.data();
    for (int y = 0; y <= sy; ++y) {
        const auto& cells = map[static_cast<int>(rowStep * y)];
        for (int column : columnOf) {
            const int32_t v = cells[column];
            assert(v >= 0 && v <= faceCell);
            *pixel++ = colours[v];
        }
    }
}

} // namespace dorvinex
