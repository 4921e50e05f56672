#include "face/BodyRenderer.h"

#include "base/Check.h"

#include <algorithm>
#include <cstring>

namespace dorvinex {

namespace {

// Runs of one value at least this long are filled rather than looked up pixel by pixel. The
// face is one long run per row; the relief mostly changes value every pixel or few, where a
// fill's set-up would cost more than it saves.
constexpr size_t shortestRun = 16;
constexpr size_t blockSize = 8;

// Whether the block of values starting there holds only that one value.
bool allEqual(const uint8_t* block, uint8_t value) {
    uint64_t word = 0;
    std::memcpy(&word, block, blockSize);
    return word == value * uint64_t{0x0101010101010101};
}

uint8_t limitChannel(int64_t value) {
    return static_cast<uint8_t>(std::clamp<int64_t>(value, 0, 255));
}

Colour pixelOf(int64_t r, int64_t g, int64_t b) {
    return Colour::rgb(limitChannel(r), limitChannel(g), limitChannel(b));
}

// Both loops below write eight pixels per round, spelled out, so that the compiler joins their
// stores into vector stores: written one at a time, the stores alone take several times as
// long as a copy of the image.
void lookUp(Colour* pixel, const uint8_t* value, size_t count,
            const std::array<Colour, 256>& colours) {
    for (; count >= 8; count -= 8, pixel += 8, value += 8) {
        pixel[0] = colours[value[0]];
        pixel[1] = colours[value[1]];
        pixel[2] = colours[value[2]];
        pixel[3] = colours[value[3]];
        pixel[4] = colours[value[4]];
        pixel[5] = colours[value[5]];
        pixel[6] = colours[value[6]];
        pixel[7] = colours[value[7]];
    }
    for (size_t i = 0; i < count; ++i) {
        pixel[i] = colours[value[i]];
    }
}

void fillRun(Colour* pixel, size_t count, Colour colour) {
    for (; count >= 8; count -= 8, pixel += 8) {
        pixel[0] = colour;
        pixel[1] = colour;
        pixel[2] = colour;
        pixel[3] = colour;
        pixel[4] = colour;
        pixel[5] = colour;
        pixel[6] = colour;
        pixel[7] = colour;
    }
    for (size_t i = 0; i < count; ++i) {
        pixel[i] = colour;
    }
}

} // namespace

void renderBody(const BodyMap& map, int sx, int sy, Rgb body, Rgb back, BodyImage& out,
                double scale) {
    BodyRenderer(map).render(sx, sy, body, back, out, scale);
}

// The map stays unchanged, so its cells are checked once here: a check per sampled pixel would
// cost a new size a fifth more.
BodyRenderer::BodyRenderer(const BodyMap& skin) : map(&skin) {
    for (const auto& row : skin) {
        for (int32_t v : row) {
            STOP_IF(v < 0 || v > faceCell);
        }
    }
}

void BodyRenderer::render(int logicalSx, int logicalSy, Rgb body, Rgb back, BodyImage& out,
                          double scale) {
    STOP_IF(logicalSx <= 0 || logicalSy <= 0 || !(scale > 0));
    const int sx = std::max(1, deviceExtent(logicalSx + 1, scale) - 1);
    const int sy = std::max(1, deviceExtent(logicalSy + 1, scale) - 1);
    if (sx + 1 != sampledWidth || sy + 1 != sampledHeight) {
        sample(sx + 1, sy + 1);
    }
    if (!tinted || body != tintBody || back != tintBack) {
        tint(body, back);
    }

    out.scale = scale;
    out.width = sampledWidth;
    out.height = sampledHeight;
    out.pixels.resize(values.size());
    Colour* pixel = out.pixels.data();
    const uint8_t* value = values.data();
    for (const Span& span : spans) {
        if (span.run) {
            fillRun(pixel, span.length, colours[*value]);
        } else {
            lookUp(pixel, value, span.length, colours);
        }
        pixel += span.length;
        value += span.length;
    }
}

// Nearest-cell stretching, independent in the two directions. The sample position is
// (411 / sx) * x in double precision, the quotient first, then truncated. That order is part of
// the look: for some sizes the last sample falls one cell short ((411 / 35) * 35 lies just below
// 411), and the body is painted exactly so. The template column of each image column is worked
// out once, the template row once per image row.
void BodyRenderer::sample(int width, int height) {
    const int sx = width - 1;
    const int sy = height - 1;
    const double columnStep = static_cast<double>(templateColumns - 1) / sx;
    const double rowStep = static_cast<double>(templateRows - 1) / sy;
    std::vector<int> columnOf(static_cast<size_t>(width));
    for (int x = 0; x <= sx; ++x) {
        columnOf[x] = static_cast<int>(columnStep * x);
    }

    values.resize(static_cast<size_t>(width) * height);
    uint8_t* value = values.data();
    for (int y = 0; y <= sy; ++y) {
        const auto& cells = (*map)[static_cast<int>(rowStep * y)];
        for (int column : columnOf) {
            *value++ = static_cast<uint8_t>(cells[column]);
        }
    }

    cutIntoSpans();
    sampledWidth = width;
    sampledHeight = height;
}

// Cuts the values into runs of at least shortestRun equal values and the stretches between
// them. The image is one array, so a run may go on from the end of one row into the next.
//
// The relief changes value every few pixels, so a scan that compared neighbours one by one
// would mispredict a branch at nearly every pixel. Any run of 16 or more covers at least one
// whole aligned block of 8 values, so the scan tests blocks instead and looks at single values
// only around a block of one value.
void BodyRenderer::cutIntoSpans() {
    static_assert(shortestRun >= 2 * blockSize - 1, "a long run must cover a whole block");
    spans.clear();
    const uint8_t* value = values.data();
    const size_t count = values.size();
    size_t lookedUpFrom = 0;
    for (size_t block = 0; block + blockSize <= count;) {
        const uint8_t first = value[block];
        if (!allEqual(value + block, first)) {
            block += blockSize;
            continue;
        }
        size_t start = block;
        while (start > lookedUpFrom && value[start - 1] == first) {
            --start;
        }
        size_t end = block + blockSize;
        while (end + blockSize <= count && allEqual(value + end, first)) {
            end += blockSize;
        }
        while (end < count && value[end] == first) {
            ++end;
        }
        if (end - start >= shortestRun) {
            if (lookedUpFrom < start) {
                spans.push_back({static_cast<uint32_t>(start - lookedUpFrom), false});
            }
            spans.push_back({static_cast<uint32_t>(end - start), true});
            lookedUpFrom = end;
        }
        block = (end + blockSize - 1) / blockSize * blockSize;
    }
    if (lookedUpFrom < count) {
        spans.push_back({static_cast<uint32_t>(count - lookedUpFrom), false});
    }
}

// The colour of every template value: relief values tinted, 255 the face.
void BodyRenderer::tint(Rgb body, Rgb back) {
    for (int32_t v = 0; v < faceCell; ++v) {
        // 64 bits, so that no channel read from a settings file can overflow the sum.
        const int64_t shift = int64_t{v} - 128;
        colours[v] = pixelOf(shift + body.r, shift + body.g, shift + body.b);
    }
    colours[faceCell] = pixelOf(back.r, back.g, back.b);
    tinted = true;
    tintBody = body;
    tintBack = back;
}

} // namespace dorvinex
