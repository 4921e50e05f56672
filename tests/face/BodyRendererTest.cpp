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

// Every pixel against the rule worked out here pixel by pixel, where a neutral body paints
// value v as grey v: the real skin at sizes from the smallest to twice the largest, and at one
// pixel per cell a map of runs of every length from 1 to 20, some going on into the next row.
TEST(RenderBody, EveryPixelFollowsTheRule) {
    const BodyMap skin = parseBodyMap();
    const BodyMap runs = mapOf([](int r, int c) {
        const int length = r % 20 + 1;
        return (c / length + r) % 3 == 0 ? faceCell : (c / length + r) % 3 * 100;
    });
    struct Case {
        const BodyMap* map;
        int sx;
        int sy;
    };
    const Case cases[] = {{&skin, 20, 14},   {&skin, 126, 52},  {&skin, 35, 21},
                          {&skin, 213, 146}, {&skin, 427, 293}, {&runs, 411, 236}};
    for (const Case& c : cases) {
        const BodyImage image = render(*c.map, c.sx, c.sy);
        ASSERT_EQ(image.width, c.sx + 1);
        ASSERT_EQ(image.height, c.sy + 1);
        int wrong = 0;
        for (int y = 0; y <= c.sy; ++y) {
            for (int x = 0; x <= c.sx; ++x) {
                const int32_t v = (*c.map)[static_cast<int>((236.0 / c.sy) * y)]
                                          [static_cast<int>((411.0 / c.sx) * x)];
                const auto grey = static_cast<uint32_t>(v);
                const uint32_t expected = v == faceCell ? rgb(247, 160, 2) : rgb(grey, grey, grey);
                wrong += image.at(x, y).value == expected ? 0 : 1;
            }
        }
        EXPECT_EQ(wrong, 0) << c.sx << " x " << c.sy;
    }
}

TEST(RenderBody, ScaledBodyIsTheUnscaledRenderOfItsDeviceSize) {
    const BodyMap skin = parseBodyMap();
    struct Case {
        int sx;
        int sy;
        double scale;
        int width; // deviceExtent(sx + 1, scale)
        int height;
    };
    const Case cases[] = {
        {126, 52, 1.25, 159, 66}, // 158.75 and 66.25 rounded
        {126, 52, 1.5, 191, 80},  // 190.5 and 79.5, halves rounded up
        {213, 146, 2, 428, 294},
        {20, 14, 1.75, 37, 26},
    };
    for (const Case& c : cases) {
        BodyImage scaled;
        renderBody(skin, c.sx, c.sy, defaultBody, defaultBack, scaled, c.scale);
        EXPECT_EQ(scaled.scale, c.scale);
        ASSERT_EQ(scaled.width, c.width) << c.sx << " at " << c.scale;
        ASSERT_EQ(scaled.height, c.height) << c.sy << " at " << c.scale;
        BodyImage device;
        renderBody(skin, c.width - 1, c.height - 1, defaultBody, defaultBack, device);
        EXPECT_TRUE(scaled.pixels == device.pixels) << c.sx << " x " << c.sy << " at " << c.scale;
    }
}

// One renderer through a run of renders, each changing one thing the kept tables depend on:
// every image must be the one a fresh render gives.
TEST(BodyRenderer, RendersAsAFreshRenderWhateverCameBefore) {
    const BodyMap skin = parseBodyMap();
    struct Step {
        const char* what;
        int sx;
        int sy;
        Rgb body;
        Rgb back;
        double scale;
    };
    const Step steps[] = {
        {"first render", 126, 52, defaultBody, defaultBack, 1},
        {"height only", 126, 53, defaultBody, defaultBack, 1},
        {"width only", 127, 53, defaultBody, defaultBack, 1},
        {"body colour only", 127, 53, {200, 50, 120}, defaultBack, 1},
        {"back colour only", 127, 53, {200, 50, 120}, {1, 2, 3}, 1},
        {"scale only", 127, 53, {200, 50, 120}, {1, 2, 3}, 2},
        {"same device size, other scale", 255, 107, {200, 50, 120}, {1, 2, 3}, 1},
        {"nothing", 255, 107, {200, 50, 120}, {1, 2, 3}, 1},
        {"back to the first", 126, 52, defaultBody, defaultBack, 1},
    };
    BodyRenderer renderer(skin);
    BodyImage image;
    for (const Step& s : steps) {
        renderer.render(s.sx, s.sy, s.body, s.back, image, s.scale);
        BodyImage fresh;
        renderBody(skin, s.sx, s.sy, s.body, s.back, fresh, s.scale);
        EXPECT_EQ(image.width, fresh.width) << s.what;
        EXPECT_EQ(image.height, fresh.height) << s.what;
        EXPECT_EQ(image.scale, fresh.scale) << s.what;
        EXPECT_TRUE(image.pixels == fresh.pixels) << s.what;
    }
}

} // namespace
} // namespace dorvinex
