#include "face/WindowShape.h"

#include <gtest/gtest.h>

#include <optional>

namespace dorvinex {
namespace {

TEST(RegionFor, GivesEachStateItsRectangle) {
    struct Case {
        bool resizeMode;
        bool noFrame;
        int sx;
        int sy;
        Rect expected;
    };
    const Case cases[] = {
        {false, false, 126, 52, {4, 4, 131, 57}},  // default body, framed
        {true, false, 126, 52, {0, 0, 134, 60}},   // resize mode
        {true, true, 126, 52, {0, 0, 134, 60}},    // resize mode wins over no frame
        {false, true, 126, 52, {22, 14, 112, 46}}, // kx = 17, ky = 9
        {false, true, 20, 14, {7, 7, 21, 15}},     // smallest body: kx = ky = 2
        {false, false, 20, 14, {4, 4, 25, 19}},
        {false, true, 213, 146, {34, 31, 187, 123}}, // largest body: kx = 29, ky = 26
    };
    for (const Case& c : cases) {
        EXPECT_EQ(regionFor(c.resizeMode, c.noFrame, c.sx, c.sy), c.expected)
            << "resize " << c.resizeMode << " noFrame " << c.noFrame << " body " << c.sx << "x"
            << c.sy;
    }
}

// The first limit a body breaks, in the order the resize handling tests them.
std::optional<size_t> firstBroken(double bodyWidthTwips, double bodyHeightTwips) {
    for (size_t i = 0; i < sizeLimits.size(); ++i) {
        if (sizeLimits[i].brokenBy(bodyWidthTwips, bodyHeightTwips)) {
            return i;
        }
    }
    return std::nullopt;
}

TEST(SizeLimits, EachBoundaryPairAtFifteenTwipsPerPixel) {
    constexpr double t = 15;
    struct Case {
        int windowWidth;
        int windowHeight;
        std::optional<size_t> broken;
    };
    const Case cases[] = {
        {29, 61, std::nullopt},
        {28, 61, 0}, // bw 300 accepted, 285 too narrow
        {135, 23, std::nullopt},
        {135, 22, 1}, // bh 210 accepted, 195 too low
        {222, 61, std::nullopt},
        {223, 61, 2}, // bw 3195 accepted, 3210 too wide
        {135, 155, std::nullopt},
        {135, 156, 3}, // bh 2190 accepted, 2205 too high
        {28, 22, 0},   // both too small: width tested first
    };
    for (const Case& c : cases) {
        EXPECT_EQ(firstBroken(t * (c.windowWidth - 9), t * (c.windowHeight - 9)), c.broken)
            << c.windowWidth << "x" << c.windowHeight;
    }
}

TEST(SizeLimits, FallbacksLieInsideEveryLimitOfTheirDimension) {
    constexpr double t = 15;
    for (const SizeLimit& limit : sizeLimits) {
        double body = limit.fallbackTwips - 9 * t;
        double width = limit.dimension == Dimension::width ? body : 1000;
        double height = limit.dimension == Dimension::height ? body : 1000;
        EXPECT_EQ(firstBroken(width, height), std::nullopt) << limit.fallbackTwips;
    }
    EXPECT_EQ(sizeLimits[0].message, "minimum size");
    EXPECT_EQ(sizeLimits[3].message, "maximum size");
}

} // namespace
} // namespace dorvinex
