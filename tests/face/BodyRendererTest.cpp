#include "face/BodyRenderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <set>

namespace dorvinex {
namespace {

constexpr Rgb defaultBody{79, 79, 79};
constexpr Rgb defaultBack{247, 160, 2};
// A body colour that paints every relief value unchanged.
constexpr Rgb neutralBody{128, 128, 128};

uint32_t rgb(uint32_t r, uint32_t g, uint32_t b) {
    return r << 16 | g << 8 | b;
}

template <typename CellOf>
BodyMap mapOf(CellOf cellOf) {
    BodyMap map{};
    for (int r = 0; r < templateRows; ++r) {
        for (int c = 0; c < templateColumns; ++c) {
            map[r][c] = cellOf(r, c);
        }
    }
    return map;
}

// Fixtures whose cells encode where they are, so that a neutral body shows the sampled
// position in the pixel: columns 157..411 as 0..254, rows as themselves.
constexpr int firstEncodedColumn = 157;
const BodyMap& columnMap() {
    static const BodyMap map =
        mapOf([](int, int c) { return std::max(0, c - firstEncodedColumn); });
    return map;
}
const BodyMap& rowMap() {
    static const BodyMap map = mapOf([](int r, int) { return r; });
    return map;
}

BodyImage render(const BodyMap& map, int sx, int sy, Rgb body = neutralBody,
                 Rgb back = defaultBack) {
    BodyImage image;
    renderBody(map, sx, sy, body, back, image);
    return image;
}

int sampledColumn(const BodyImage& image, int x) {
    return firstEncodedColumn + static_cast<int>(image.at(x, 0).value & 0xFF);
}

int sampledRow(const BodyImage& image, int y) {
    return static_cast<int>(image.at(0, y).value & 0xFF);
}

TEST(RenderBody, LastSampleFallsOneShortForTheListedSizes) {
    const std::set<int> shortWidths = {35,  41,  43,  70,  82,  86,  93, 95,
                                       140, 153, 164, 172, 186, 189, 190};
    const std::set<int> shortHeights = {21, 29, 42, 58, 84, 87, 89, 97, 99, 101, 107, 116, 137};
    for (int sx = 20; sx <= 213; ++sx) {
        const int expected = shortWidths.count(sx) != 0 ? 410 : 411;
        EXPECT_EQ(sampledColumn(render(columnMap(), sx, 14), sx), expected) << "width " << sx;
    }
    for (int sy = 14; sy <= 146; ++sy) {
        const int expected = shortHeights.count(sy) != 0 ? 235 : 236;
        EXPECT_EQ(sampledRow(render(rowMap(), 20, sy), sy), expected) << "height " << sy;
    }
}

TEST(RenderBody, SamplesNearestCellsFromTheFirst) {
    const BodyImage rows = render(rowMap(), 20, 42);
    EXPECT_EQ(sampledRow(rows, 0), 0);
    EXPECT_EQ(sampledRow(rows, 21), 117) << "(236 / 42) * 21 lies just below 118";
    EXPECT_EQ(sampledRow(rows, 1), 5);
    const BodyImage columns = render(columnMap(), 411, 14);
    for (int x = firstEncodedColumn; x <= 411; ++x) {
        ASSERT_EQ(sampledColumn(columns, x), x) << "one pixel per column";
    }
}

TEST(RenderBody, TintsReliefAndPaintsTheFace) {
    struct Case {
        int32_t value;
        Rgb body;
        uint32_t expected;
    };
    const Case cases[] = {
        {128, defaultBody, rgb(79, 79, 79)},
        {200, defaultBody, rgb(151, 151, 151)},
        {254, defaultBody, rgb(205, 205, 205)},
        {16, defaultBody, rgb(0, 0, 0)}, // 16 + 79 - 128 = -33
        {255, defaultBody, rgb(247, 160, 2)},
        {200, {200, 100, 0}, rgb(255, 172, 72)}, // red limited to 255
    };
    for (const Case& c : cases) {
        const BodyImage image = render(mapOf([&](int, int) { return c.value; }), 20, 14, c.body);
        EXPECT_EQ(image.at(0, 0).value, c.expected) << "value " << c.value;
        EXPECT_EQ(image.at(20, 14).value, c.expected) << "value " << c.value;
    }
}

TEST(RenderBody, ChannelsAtNeutralNoneAndFull) {
    // One pixel per cell, the cells running through every relief value 0..254.
    const BodyImage image =
        render(mapOf([](int, int c) { return c % 255; }), 411, 236, Rgb{128, 0, 255});
    for (uint32_t v = 0; v <= 254; ++v) {
        const uint32_t p = image.at(static_cast<int>(v), 0).value;
        EXPECT_EQ(p >> 16, v) << "channel 128 keeps the relief value";
        if (v <= 128) {
            EXPECT_EQ((p >> 8) & 0xFF, 0u) << "channel 0 paints " << v << " as 0";
        }
        if (v >= 128) {
            EXPECT_EQ(p & 0xFF, 255u) << "channel 255 paints " << v << " as 255";
        }
    }
}

TEST(RenderBody, BodyColourNeverChangesTheFace) {
    const BodyMap skin = parseBodyMap();
    const Rgb back{1, 2, 3}; // no grey tint of the relief can match it
    const BodyImage grey = render(skin, 126, 52, defaultBody, back);
    const BodyImage tinted = render(skin, 126, 52, Rgb{200, 50, 120}, back);
    const BodyImage otherBack = render(skin, 126, 52, defaultBody, Rgb{10, 20, 30});
    int facePixels = 0;
    for (int y = 0; y < grey.height; ++y) {
        for (int x = 0; x < grey.width; ++x) {
            const bool face = grey.at(x, y).value == rgb(1, 2, 3);
            facePixels += face ? 1 : 0;
            EXPECT_EQ(tinted.at(x, y).value == rgb(1, 2, 3), face) << x << ", " << y;
            EXPECT_EQ(otherBack.at(x, y).value, face ? rgb(10, 20, 30) : grey.at(x, y).value)
                << x << ", " << y;
        }
    }
    EXPECT_GT(facePixels, 127 * 53 * 2 / 5) << "the face is about 46% of the body";
}

TEST(RenderBody, ChannelsBeyondTheirRangeStayInTheirOwnByte) {
    constexpr int32_t huge = std::numeric_limits<int32_t>::max();
    constexpr int32_t tiny = std::numeric_limits<int32_t>::min();
    struct Case {
        const char* what;
        int32_t value;
        Rgb body;
        Rgb back;
        uint32_t expected;
    };
    const Case cases[] = {
        {"face channels limited one by one", 255, defaultBody, {300, -5, 256}, rgb(255, 0, 255)},
        {"face at the 32-bit limits", 255, defaultBody, {huge, tiny, 128}, rgb(255, 0, 128)},
        {"body at the 32-bit limits", 16, {huge, tiny, 300}, defaultBack, rgb(255, 0, 188)},
        {"body channel below 0", 254, {-100, 0, 0}, defaultBack, rgb(26, 126, 126)},
    };
    for (const Case& c : cases) {
        const BodyImage image =
            render(mapOf([&](int, int) { return c.value; }), 20, 14, c.body, c.back);
        EXPECT_EQ(image.at(0, 0).value, c.expected) << c.what;
    }
}

TEST(PackColour, PacksForTheHostAndKeepsEachChannelInItsByte) {
    constexpr int32_t huge = std::numeric_limits<int32_t>::max();
    constexpr int32_t tiny = std::numeric_limits<int32_t>::min();
    struct Case {
        Rgb colour;
        int32_t expected;
    };
    const Case cases[] = {
        {{247, 160, 2}, 247 + 160 * 256 + 2 * 65536},
        {{255, 128, 0}, 255 + 128 * 256},
        {{0, 0, 255}, 255 * 65536},
        {{300, -5, 256}, 255 + 255 * 65536},
        {{huge, tiny, huge}, 255 + 255 * 65536},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(packColour(c.colour), c.expected)
            << c.colour.r << "," << c.colour.g << "," << c.colour.b;
    }
}

TEST(RenderBody, SmallestBodyPaintsTwentyOneByFifteen) {
    const BodyMap skin = parseBodyMap();
    BodyImage image;
    renderBody(skin, 213, 146, defaultBody, defaultBack, image);
    renderBody(skin, 20, 14, defaultBody, defaultBack, image);
    ASSERT_EQ(image.width, 21);
    ASSERT_EQ(image.height, 15);
    ASSERT_EQ(image.pixels.size(), 21u * 15u);
    auto tinted = [](int32_t v) {
        const auto c = static_cast<uint32_t>(std::clamp(v + 79 - 128, 0, 255));
        return rgb(c, c, c);
    };
    EXPECT_EQ(image.at(0, 0).value, tinted(skin[0][0]));
    EXPECT_EQ(image.at(20, 0).value, tinted(skin[0][411]));
    EXPECT_EQ(image.at(0, 14).value, tinted(skin[236][0]));
    EXPECT_EQ(image.at(20, 14).value, tinted(skin[236][411]));
    EXPECT_EQ(image.at(10, 7).value, rgb(247, 160, 2)) << "the middle is face";
}

} // namespace
} // namespace dorvinex
